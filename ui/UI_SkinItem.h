#pragma once
// One cell of the skin shop: tapping it previews its skin; a lock mark while the skin is not owned
// and an in-use mark on the skin being worn.
//
// Children found by name: selectButton (the cell's Button, on the cell itself or a child),
// lockGroup, selectGroup.
#include <cstdint>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine
class UI_SkinMenu;

class UI_SkinItem : public engine::Component {
  public:
    BW_COMPONENT(UI_SkinItem)
    void Awake() override;

    int32_t itemID = 0;
    engine::Button* selectButton = nullptr;
    engine::GameObject* lockGroup = nullptr;
    engine::GameObject* selectGroup = nullptr;
    UI_SkinMenu* skinMenu = nullptr;  // the window this cell belongs to, set by its Init

    void Init(int32_t id, UI_SkinMenu* menu);
    void UpdateItem(bool isSelect, bool isLock);
    void SelectSelf();
};
