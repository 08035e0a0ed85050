#pragma once
// A lost level: play time, a retry of the same level (nothing paid, the level unchanged) and the way
// back to the menu, which leaves as the pause window's quit does. Both buttons jump into place.
//
// Controls found by object name: reSetButton, menuButton, timeText.
#include "ui/UIResultWindow.h"

class UI_GameLose : public UIResultWindow {
  public:
    BW_CLASS_NAME(UI_GameLose)
    void Init() override;
    void OnOpen() override;
    void OnClose() override;

    engine::Button* reSetButton = nullptr;
    engine::Button* menuButton = nullptr;
    engine::Vec2 reSetButtonPosition{};
    engine::Vec2 menuButtonPosition{};

    void GameReSet();
    void BackToMenu();
};
