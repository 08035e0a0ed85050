#pragma once
// The prize list after a spin of the lucky wheel: one view per prize with its picture, its count from
// 2 on and a caption; views beyond the prizes are hidden. Continue closes it.
//
// Controls found by object name: root (its children, in order, carry the prize views),
// continueButton.
#include <string>
#include <vector>

#include "ui/UIGameWindow.h"

class TurntableService;
class UI_TurntableItem;

class UI_TurntableReward : public UIGameWindow {
  public:
    BW_CLASS_NAME(UI_TurntableReward)
    // Captions: the gold text, then "New recipe" and "New skin" over the item and skin names.
    static constexpr int kGoldText = 36, kRecipeText = 356, kSkinText = 357, kItemNameBase = 1000,
                         kSkinNameBase = 2000;

    void Init() override;
    void OnOpen() override;
    void OnClose() override;

    engine::GameObject* root = nullptr;
    engine::Button* continueButton = nullptr;
    std::vector<std::string> showRewards;  // set by the opener before the opening step
    TurntableService* turntableService = nullptr;
    std::vector<UI_TurntableItem*> turntableItems;

    void UpdateRewardItems();
    void CloseSelf();

  private:
    std::string Caption(const std::string& prize) const;
};
