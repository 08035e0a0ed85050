#pragma once
// The small item view of the lucky wheel's slots and the treasure and prize lists: the item's
// picture at its own size and its count as "x" + number from 2 on.
//
// Children found by name: "icon" (Image), "countText" (Text); optionally "nameText" (Text), a caption
// under the picture that the prize list fills. A prize without a picture hides the icon.
#include <cstdint>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// What the item tooltip says over a reward: an item's name and description (item >= 0), each replaced
// by the given line when that is not empty. Gold, skins and recipes are not items and bring their own
// name line (a recipe keeps its item's description).
struct RewardTip {
    int32_t item = -1;
    std::string name;
    std::string desc;
    bool Empty() const { return item < 0 && name.empty(); }
    bool operator==(const RewardTip& o) const { return item == o.item && name == o.name && desc == o.desc; }
};

class UI_TurntableItem : public engine::Component {
public:
    BW_COMPONENT(UI_TurntableItem)
    void Awake() override;

    int32_t itemID = 0;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> countText;
    engine::Ref<engine::Text> nameText;

    // The tooltip over this view (ui/UI_ItemTooltip.h); none until a reward is shown.
    RewardTip tip;

    // Shows item `id`: the tooltip names it.
    void Init(int32_t id) {
        itemID = id;
        tip = RewardTip{id, {}, {}};
    }
    void OnUpdateItem(const std::string& sprite, int32_t count, bool showCount);
    // The caption, when the view has one.
    void SetName(const std::string& text);

    // "x" + count from 2 on, nothing below or when the count is not shown.
    static std::string CountLabel(int32_t count, bool showCount);
};
