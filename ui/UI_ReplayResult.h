#pragma once
// The result of a replayed level, won or lost: the play time and the ways on — the same level again,
// the level map, or the menu. Nothing is paid and the record's level stays as it is.
//
// Controls found by object name: titleText, timeText, againButton, levelsButton, menuButton.
#include "ui/UIResultWindow.h"

class UI_ReplayResult : public UIResultWindow {
  public:
    BW_CLASS_NAME(UI_ReplayResult)
    void Init() override;
    void OnOpen() override;

    static constexpr int kClearedTextId = 751;
    static constexpr int kFailedTextId = 752;

    engine::Text* titleText = nullptr;
    engine::Button* againButton = nullptr;
    engine::Button* levelsButton = nullptr;
    engine::Button* menuButton = nullptr;

    void Again();
    void ToLevelMap();
    void ToMenu();

  private:
    int level_ = 0;
    engine::Vec2 againPosition_{}, levelsPosition_{}, menuPosition_{};
};
