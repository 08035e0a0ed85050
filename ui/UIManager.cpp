#include "ui/UIManager.h"

#include "engine/util/Log.h"

BW_REGISTER_COMPONENT(UIManager);

void UIManager::OpenWindows(const std::string& className) { engine::Log::Info("UIManager: open {}", className); }
void UIManager::CloseWindows(const std::string& className) { engine::Log::Info("UIManager: close {}", className); }
