#pragma once
// The treasure of the level being played, for a video: every item of it goes into the level inventory
// and the level is marked as claimed. It exists only during a running game: opened outside one it
// closes at once, and any change of the game state closes it without a grant. Claiming and leaving
// both restart the HUD's treasure countdown.
//
// Controls found by object name: watchADButton, backButton, rewardItemGroup (its children carry the
// item views, in order).
#include <vector>

#include "data/LevelRewardConfig.h"
#include "ui/UIRewardWindow.h"

namespace engine {
class GameObject;
}
class UI_TurntableItem;

class UI_LevelTreasureMenu : public UIRewardWindow {
  public:
    BW_CLASS_NAME(UI_LevelTreasureMenu)
    void Init() override;
    void OnOpen() override;
    void OnClose() override;

    engine::Button* watchADButton = nullptr;
    engine::Button* backButton = nullptr;
    engine::GameObject* rewardItemGroup = nullptr;
    std::vector<UI_TurntableItem*> items;
    std::vector<LevelTreasure> curLevelTreasures;

    void CheckRuningEnvironment();
    void GetRewardOnClick();
    void GetReward();
    void CloseOnClick();
    void ClsoeSelf();

    // Seconds after opening at which the item views stop following the layout.
    static constexpr float kLayoutFreezeSeconds = 1.0f;
};
