#pragma once
// A won level (not the last map): play time, the level's gold reward with a toggle to double it by a
// rewarded video, next level and the way into sandbox mode. Both ways pay the reward and advance the
// level.
//
// Controls found by object name: reSetButton, toSandBoxButton, timeText, goldCountText,
// doubleRewardToggle.
#include "ui/UIResultWindow.h"

namespace engine {
class Toggle;
}

class UI_Finished : public UIResultWindow {
public:
    BW_CLASS_NAME(UI_Finished)
    void Init() override;
    void OnOpen() override;
    void OnClose() override;

    engine::Button* reSetButton = nullptr;
    engine::Button* toSandBoxButton = nullptr;
    engine::Text* goldCountText = nullptr;
    engine::Toggle* doubleRewardToggle = nullptr;
    bool isGetDoubleReward = false;
    engine::Vec2 reSetButtonPosition{};
    engine::Vec2 toSandBoxButtonPosition{};

    void GameFinshedOnClick();
    void GameReSet();
    void ToSandBoxOnClick();
    void ToSandBox();
};
