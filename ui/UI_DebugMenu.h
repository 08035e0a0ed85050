#pragma once
// A tester's window, reached from the main menu's debug button when the remote configuration asks for
// it: sets the player's level, adds gold without saving, and has an advertising switch that only
// reports where it stands. Each action's message shows on the message line for 3 seconds.
//
// Controls found by object name: inputLevel, closeButton, selectLevelButton, addGoldButton,
// adsSwitchToggle, menuLog.
#include <string>

#include "engine/core/Stream.h"
#include "ui/UIGameWindow.h"

namespace engine {
class InputField;
class Toggle;
}  // namespace engine

class UI_DebugMenu : public UIGameWindow {
  public:
    BW_CLASS_NAME(UI_DebugMenu)
    void Init() override;
    void OnOpen() override;
    void OnClose() override;
    void OnDestroy() override;

    engine::InputField* inputLevel = nullptr;
    engine::Button* closeButton = nullptr;
    engine::Button* selectLevelButton = nullptr;
    engine::Button* addGoldButton = nullptr;
    engine::Toggle* adsSwitchToggle = nullptr;
    engine::Text* menuLog = nullptr;
    engine::Subscription showLogDB;

    void SelectLevelOnClick();
    void AddGoldOnClick();
    void ADSSwitchValueChanged(bool on);
    void MenuLog(const std::string& message);

    static constexpr float kLogSeconds = 3.0f;
    static constexpr int32_t kGoldStep = 10000;
};
