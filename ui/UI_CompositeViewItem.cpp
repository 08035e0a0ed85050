/*
 * Fills one recipe row from a config. Init looks up the item service and the four child widgets,
 * then hands over to OnUpdate. OnUpdate can be called again to show another recipe in the same
 * row, and it uses the pointers Init stored, so Init has to come first.
 */
#include "ui/UI_CompositeViewItem.h"

#include <string>

#include "core/GameLanuncher.h"
#include "data/ItemService.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/util/Log.h"
#include "ui/UI_ItemListItem.h"

BW_REGISTER_COMPONENT(UI_CompositeViewItem);

namespace {
template <class T> T* Child(engine::GameObject* self, const char* name) {
    engine::GameObject* o = self->FindDeep(name);
    T* c = o ? o->GetComponent<T>() : nullptr;
    // A missing object and a missing component end the same way: one error naming the row and the
    // child, then null.
    if (!c) engine::Log::Error("{}: the recipe line has no '{}'", self->name(), name);
    return c;
}
} // namespace

void UI_CompositeViewItem::Init(const ItemCompositeConfig& config) {
    if (auto* l = GameLanuncher::Ins()) itemService = l->GetService<ItemService>();
    resultIcon = Child<engine::Image>(gameObject(), "resultIcon");
    resultCountText = Child<engine::Text>(gameObject(), "resultCountText");
    formulaText = Child<engine::Text>(gameObject(), "formulaText");
    costIcon = Child<engine::Image>(gameObject(), "costIcon");
    OnUpdate(config);
}

void UI_CompositeViewItem::OnUpdate(const ItemCompositeConfig& config) {
    // Held by value, so the row does not depend on the caller's config staying alive.
    compositeConfig = config;
    UI_ItemListItem::ShowItemSprite(resultIcon, itemService, ItemData{config.ResultID, config.ResultCount});
    if (resultCountText) resultCountText->SetText("x" + std::to_string(config.ResultCount));
    if (formulaText) formulaText->SetText("=    x" + std::to_string(config.NeedCount));
    UI_ItemListItem::ShowItemSprite(costIcon, itemService, ItemData{config.NeedItemID, config.NeedCount});
}
