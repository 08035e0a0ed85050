#pragma once
// One hotbar slot: the item's picture, its stack count and the selection frame. Tapping the slot
// selects it, unless the template makes it a display-only copy. The backpack window reuses it for its
// copy of the hotbar row.
//
// Template fields: "isReplyClick": bool (true). Children found by name: "frame", "icon", "countText";
// the slot's own object carries its Button and the image that catches the finger.
#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "data/ItemData.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
} // namespace engine
class ItemService;
class UserDataService;

class UI_ItemListItem : public engine::Component {
  public:
    BW_COMPONENT(UI_ItemListItem)
    void Deserialize(const nlohmann::json& j) override;

    int32_t id = 0;
    engine::Button* itemButton = nullptr;
    engine::GameObject* frame = nullptr;
    engine::Image* icon = nullptr;
    engine::Text* countText = nullptr;
    bool isReplyClick = true;
    ItemService* itemService = nullptr;
    UserDataService* userDataService = nullptr;
    ItemData itemData;

    void Init(int32_t slotId);
    void OnUpdate(const ItemData& data);
    void SelectThisItem();

    // The count a stack shows: nothing below 2, the number otherwise.
    static std::string CountLabel(int32_t count);
    // Puts an item's sprite on the icon; false when the item has no sprite.
    static bool ShowItemSprite(engine::Image* icon, const ItemService* items, const ItemData& data);
};
