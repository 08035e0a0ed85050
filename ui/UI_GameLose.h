#pragma once
// A lost level: play time and a retry of the same level (nothing paid, the level unchanged).
//
// Controls found by object name: reSetButton, timeText.
#include "ui/UIResultWindow.h"

class UI_GameLose : public UIResultWindow {
public:
    BW_CLASS_NAME(UI_GameLose)
    void Init() override;
    void OnOpen() override;
    void OnClose() override;

    engine::Button* reSetButton = nullptr;
    engine::Vec2 reSetButtonPosition{};

    void GameReSet();
};
