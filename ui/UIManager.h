#pragma once
// Owns every window: opens, closes and loads them by class name on their layers.
#include <string>

#include "core/ManagerBase.h"
#include "engine/assets/ObjectTemplate.h"

class UIManager : public ManagerBase {
public:
    BW_CLASS_NAME(UIManager)
    void OpenWindows(const std::string& className);
    void CloseWindows(const std::string& className);
};
