#pragma once
// A gift of the backpack in sandbox mode, earned by rewarded videos: the primary one after one video,
// the advanced one after three. The videos watched are kept in the player record, so a count survives
// closing the window and quitting; a gift is earned once per sandbox world.
//
// Controls found by object name: getGiftButton, backButton, adsCountText, tilteText, giftObject_0,
// giftObject_1, giftItems (children with an "icon" Image and a "countText" Text, one per bundle item,
// each a reward view, ui/UI_TurntableItem.h, for the item tooltip),
// giftTrails (children are the trail effects).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Tween.h"
#include "ui/UIRewardWindow.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

class UI_GiftMenu : public UIRewardWindow {
  public:
    BW_CLASS_NAME(UI_GiftMenu)
    void Init() override;
    void OnOpen() override;
    void OnClose() override;
    void OnDestroy() override;

    const std::vector<int32_t> giftContent_0{102, 305, 300, 25};
    const std::vector<int32_t> giftContentCount_0{1, 3, 2, 1};
    const std::vector<int32_t> giftContent_1{103, 306, 304, 25};
    const std::vector<int32_t> giftContentCount_1{1, 3, 3, 2};
    // Set by the backpack before the window opens.
    int32_t giftType = 0;
    engine::GameObject* giftObject_0 = nullptr;
    engine::GameObject* giftObject_1 = nullptr;
    std::vector<engine::Image*> giftItemImages;
    std::vector<engine::Text*> giftItemTexts;
    std::vector<engine::GameObject*> giftTrails;
    engine::Text* adsCountText = nullptr;
    engine::Text* tilteText = nullptr;
    engine::Button* getGiftButton = nullptr;
    engine::Button* backButton = nullptr;

    void CtrlTrail(bool active);
    void UpdateInfo();
    void UpdateADSCount();
    void GetGiftOnClick();
    void GetGift();
    const std::vector<int32_t>& GiftContent() const { return giftType == 0 ? giftContent_0 : giftContent_1; }
    const std::vector<int32_t>& GiftContentCount() const {
        return giftType == 0 ? giftContentCount_0 : giftContentCount_1;
    }
    int32_t GiftADSCount() const { return giftType == 0 ? 1 : 3; }

  private:
    // The gift box's two states: "gift" bobs the box, "idle" rests it.
    void PlayGiftAnim(const std::string& state);
    engine::TweenHandle giftAnim_;
};
