#pragma once
// A sandbox world lost for good: play time and the way back to the menu with an empty sandbox
// inventory. The saved world was already removed when the player died.
//
// Controls found by object name: reSetButton, timeText.
#include "ui/UIResultWindow.h"

class UI_SandBoxLose : public UIResultWindow {
public:
    BW_CLASS_NAME(UI_SandBoxLose)
    void Init() override;
    void OnOpen() override;
    void OnClose() override;

    engine::Button* reSetButton = nullptr;

    void BackToMenu();
};
