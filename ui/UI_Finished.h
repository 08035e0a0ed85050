#pragma once
// A won level (not the last map): play time, the level's gold reward with a toggle to double it by a
// rewarded video, next level, the way into sandbox mode and the way back to the menu. Every way pays
// the reward and advances the level; the menu's way pays exactly as next level does (the doubling
// video included) and then goes to the menu instead of playing on.
//
// Controls found by object name: reSetButton, toSandBoxButton, menuButton, timeText, goldCountText,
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
    engine::Button* menuButton = nullptr;
    engine::Text* goldCountText = nullptr;
    engine::Toggle* doubleRewardToggle = nullptr;
    bool isGetDoubleReward = false;
    engine::Vec2 reSetButtonPosition{};
    engine::Vec2 toSandBoxButtonPosition{};
    engine::Vec2 menuButtonPosition{};

    void GameFinshedOnClick();
    void GameReSet();
    void MenuOnClick();
    // Pays and advances the level, then goes to the menu.
    void PayAndGoToMenu();
    void ToSandBoxOnClick();
    void ToSandBox();

  private:
    // What next level does before it plays on: the doubling video when the toggle is on, the
    // interstitial pacing otherwise; then `playOn`.
    void CompleteLevelThen(std::function<void()> playOn);
};
