#pragma once
// The item tooltip of the desktop: while the mouse rests on a hotbar or backpack slot or on a recipe row,
// a small panel beside the pointer names the item and says in one line what it is for (texts
// 1000 + id and 3000 + id). Over a reward view (ui/UI_TurntableItem.h) it says what the reward is:
// the item, or a name line for gold, a skin or a recipe. A finger, a held button (a drag) or an empty
// slot shows nothing.
//
// Placed once on the main canvas, after the window roots so that it is drawn over every window; its
// graphics never catch the pointer. Controls found by object name: nameText, descText.
#include <cstdint>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "ui/UI_TurntableItem.h"

namespace engine {
class GameObject;
class Text;
} // namespace engine

class UI_ItemTooltip : public engine::Component {
  public:
    BW_COMPONENT(UI_ItemTooltip)
    UI_ItemTooltip() { SetTicks(kUpdate); }
    static constexpr int32_t kNameTextBase = 1000;
    static constexpr int32_t kDescriptionTextBase = 3000;
    // Canvas units between the pointer and the panel's corner.
    static constexpr float kOffset = 24;

    void Start() override;
    void Update() override;

    // The item an interface element shows (a slot's item, a recipe's result, a reward's item), or -1.
    static int32_t ItemUnder(const engine::GameObject* element) { return TipUnder(element).item; }
    // What the tooltip says over an interface element; empty where it shows nothing.
    static RewardTip TipUnder(const engine::GameObject* element);
    // The item shown now, -1 while hidden or showing a reward that is not an item.
    int32_t ShownItem() const { return shown_.item; }
    // The name line shown now, empty while hidden.
    const std::string& ShownName() const { return shownName_; }

  private:
    // The item view under a screen point among the descendants of `root` (a scrolling list's rows).
    static engine::GameObject* ViewAt(engine::GameObject* root, engine::Vec2 screen);
    void Show(const RewardTip& tip, engine::Vec2 screen);
    void Hide();

    engine::Text* nameText_ = nullptr;
    engine::Text* descText_ = nullptr;
    RewardTip shown_;
    std::string shownName_;
};
