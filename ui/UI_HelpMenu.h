#pragma once
// The help page: controls for touch, keyboard and mouse, the goal of each mode, survival and crafting
// (the texts are the window layout's; the keyboard lines follow the key bindings). While the player is at level 1 it also offers the tutorial,
// which starts level 1 with the tutorial switched on. Back draws a new skin offer on the main menu.
//
// Controls found by object name: backButton, tutorialButton.
#include "ui/UIGameWindow.h"

class UI_HelpMenu : public UIGameWindow {
  public:
    BW_CLASS_NAME(UI_HelpMenu)
    void Init() override;
    void OnOpen() override;
    void OnClose() override;

    engine::Button* backButton = nullptr;
    engine::Button* tutorialButton = nullptr;

    void Close();
    void PlayTutorialOnClick();
};
