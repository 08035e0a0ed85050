#pragma once
// Every map played: start over from level 1 with an empty level inventory, or go back to the menu.
//
// Controls found by object name: reStartButton, backButton.
#include "ui/UIGameWindow.h"

class UI_LevelReStartMenu : public UIGameWindow {
public:
    BW_CLASS_NAME(UI_LevelReStartMenu)
    void Init() override;
    void OnOpen() override;
    void OnClose() override;

    engine::Button* reStartButton = nullptr;
    engine::Button* backButton = nullptr;

    void ReStartOnClick();
    void BackOnClick();
};
