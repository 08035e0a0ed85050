#pragma once
// The starting kit before a new sandbox world: up to three items drawn by weight, the middle one
// chosen at every opening and always one chosen. A video starts the world with the chosen item; back
// starts it without.
//
// Controls found by object name: continueButton, backButton, itemToggleGroup (its children each carry
// an item view and a toggle, in order).
#include <vector>

#include "data/SandBoxTreasureConfig.h"
#include "ui/UIRewardWindow.h"

namespace engine {
class GameObject;
class Toggle;
}  // namespace engine
class UI_TurntableItem;

class UI_SandBoxTreasureMenu : public UIRewardWindow {
  public:
    BW_CLASS_NAME(UI_SandBoxTreasureMenu)
    void Init() override;
    void OnOpen() override;
    void OnClose() override;

    engine::Button* continueButton = nullptr;
    engine::Button* backButton = nullptr;
    engine::GameObject* itemToggleGroup = nullptr;
    std::vector<UI_TurntableItem*> items;
    std::vector<engine::Toggle*> toggles;
    std::vector<SandBoxTreasureConfig> treasureConfigs;

    void ContinueOnClick();
    void GetReward();
    void BackOnClick();
    // The chosen entry's index, or -1 when none is chosen.
    int SelectedIndex() const;
};
