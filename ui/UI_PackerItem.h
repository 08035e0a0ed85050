#pragma once
// One backpack slot. Its object's name contains "PackerItem" so that the backpack's drag and drop
// recognises it under the finger; only the slot's own image catches touches.
//
// Children found by name: "bgObject" (the item display, shown only while the slot holds an item) with
// "icon" and "countText" inside it.
#include <cstdint>

#include "data/ItemData.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Image;
class Text;
} // namespace engine
class ItemService;

class UI_PackerItem : public engine::Component {
  public:
    BW_COMPONENT(UI_PackerItem)
    int32_t id = 0;
    engine::GameObject* bgObject = nullptr;
    engine::Image* icon = nullptr;
    engine::Text* countText = nullptr;
    ItemData itemData;
    ItemService* itemService = nullptr;

    void Init(int32_t slotId);
    void OnUpdate(const ItemData& data);
};
