/*
 * Draws one slot of the backpack grid from an inventory entry. Init looks up the display children
 * once, and each OnUpdate stores the entry it is given and redraws from it. Init must run first,
 * because OnUpdate draws through the pointers that Init caches.
 */
#include "ui/UI_PackerItem.h"

#include "core/GameLanuncher.h"
#include "data/ItemService.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/util/Log.h"
#include "ui/UI_ItemListItem.h"

BW_REGISTER_COMPONENT(UI_PackerItem);

void UI_PackerItem::Init(int32_t slotId) {
    id = slotId;
    if (auto* l = GameLanuncher::Ins()) itemService = l->GetService<ItemService>();
    engine::GameObject* self = gameObject();
    bgObject = self->FindDeep("bgObject");
    engine::GameObject* iconObject = self->FindDeep("icon");
    icon = iconObject ? iconObject->GetComponent<engine::Image>() : nullptr;
    engine::GameObject* countObject = self->FindDeep("countText");
    countText = countObject ? countObject->GetComponent<engine::Text>() : nullptr;
    if (!bgObject || !icon || !countText)
        engine::Log::Error("UI_PackerItem {}: the slot template lacks bgObject, icon or countText",
                           self->name());
}

void UI_PackerItem::OnUpdate(const ItemData& data) {
    itemData = data;
    if (bgObject) bgObject->SetActive(data.HasData());
    // An empty entry leaves the old icon and count as they were, unseen inside the hidden
    // bgObject; the next filled entry overwrites them.
    if (!data.HasData()) return;
    UI_ItemListItem::ShowItemSprite(icon, itemService, data);
    if (countText) countText->SetText(UI_ItemListItem::CountLabel(data.count));
}
