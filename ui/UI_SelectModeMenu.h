#pragma once
// A small mode choice over the main menu: levels, sandbox (through the starting kit window), back.
//
// Controls found by object name: levelButton, sandBoxButton, backButton.
#include "ui/UIGameWindow.h"

class UI_SelectModeMenu : public UIGameWindow {
public:
    BW_CLASS_NAME(UI_SelectModeMenu)
    void Init() override;
    void OnOpen() override;
    void OnClose() override;

    engine::Button* levelButton = nullptr;
    engine::Button* sandBoxButton = nullptr;
    engine::Button* backButton = nullptr;

    void LevelOnClick();
    void SandBoxOnClick();
    void ToSandBox();
    void BackOnClick();
};
