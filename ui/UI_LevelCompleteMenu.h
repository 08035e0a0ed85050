#pragma once
// The last map won: no doubling and no video, on into sandbox mode or back to the menu. Both ways
// pay the level's reward and advance the level.
//
// Controls found by object name: toSandBoxButton, backButton.
#include "ui/UIGameWindow.h"

class UI_LevelCompleteMenu : public UIGameWindow {
public:
    BW_CLASS_NAME(UI_LevelCompleteMenu)
    void Init() override;
    void OnOpen() override;
    void OnClose() override;

    engine::Button* toSandBoxButton = nullptr;
    engine::Button* backButton = nullptr;

    void ToSandBoxOnClick();
    void BackOnClick();
};
