/*
 * Drives one slot view: Init stores the slot number and finds the services and controls, OnUpdate
 * copies the stack it is given and redraws picture, count and frame, and a tap publishes the slot
 * number as a global event instead of changing the selection itself. Init has to run before
 * OnUpdate, which draws through the pointers Init sets. The two static helpers need no slot, so
 * other views can draw by the same rules.
 */
#include "ui/UI_ItemListItem.h"

#include <nlohmann/json.hpp>

#include "core/GameLanuncher.h"
#include "core/GlobalEvent.h"
#include "data/ItemService.h"
#include "data/UserDataService.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/util/Json.h"

BW_REGISTER_COMPONENT(UI_ItemListItem);

void UI_ItemListItem::Deserialize(const nlohmann::json& j) {
    Component::Deserialize(j);
    engine::ReadField(j, "isReplyClick", isReplyClick);
}

void UI_ItemListItem::Init(int32_t slotId) {
    id = slotId;
    if (auto* l = GameLanuncher::Ins()) {
        itemService = l->GetService<ItemService>();
        userDataService = l->GetService<UserDataService>();
    }
    engine::GameObject* self = gameObject();
    itemButton = self->GetComponent<engine::Button>();
    frame = self->FindDeep("frame");
    engine::GameObject* iconObject = self->FindDeep("icon");
    icon = iconObject ? iconObject->GetComponent<engine::Image>() : nullptr;
    engine::GameObject* countObject = self->FindDeep("countText");
    countText = countObject ? countObject->GetComponent<engine::Text>() : nullptr;
    if (!itemButton || !icon || !countText)
        engine::Log::Error("UI_ItemListItem {}: the slot template lacks its button, icon or countText",
                           self->name());
    if (itemButton) itemButton->onClick.AddListener([this] { SelectThisItem(); }, Life());
}

std::string UI_ItemListItem::CountLabel(int32_t count) {
    return count < 2 ? std::string() : std::to_string(count);
}

bool UI_ItemListItem::ShowItemSprite(engine::Image* image, const ItemService* items, const ItemData& data) {
    if (!image) return false;
    const std::string* sprite = items ? items->GetBlockSprite(data) : nullptr;
    image->SetSprite(sprite ? *sprite : std::string());
    // White undoes the clear tint that an empty slot leaves on its icon.
    image->color = engine::Color::White();
    return sprite != nullptr;
}

void UI_ItemListItem::OnUpdate(const ItemData& data) {
    itemData = data;
    if (data.HasData()) {
        ShowItemSprite(icon, itemService, data);
        if (countText) countText->SetText(CountLabel(data.count));
    } else {
        // The sprite stays assigned; the tint alone hides it until the next item turns it white
        // again.
        if (icon) icon->color = engine::Color::Clear();
        if (countText) countText->SetText("");
    }
    // Slot numbers are compared, not items, so an empty slot can be framed too.
    if (frame) frame->SetActive(userDataService && id == userDataService->GetCurrentSelectID());
}

void UI_ItemListItem::SelectThisItem() {
    if (!isReplyClick) return;
    GlobalEvent::Ins().Publish<eGlobalEvent::UI_GameProcessing_UpdateItem>(id);
    GlobalEvent::Ins().Publish<eGlobalEvent::CheckPlayerWeapon>();
}
