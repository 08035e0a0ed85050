/*
 * Fills one small prize view, picture, count label and caption, from values its owner passes in.
 * Awake looks the child controls up by name, and the update methods skip a control that is absent,
 * so one template can serve views with and without a caption.
 */
#include "ui/UI_TurntableItem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/util/Log.h"

BW_REGISTER_COMPONENT(UI_TurntableItem);

void UI_TurntableItem::Awake() {
    engine::GameObject* self = gameObject();
    if (engine::GameObject* o = self->FindDeep("icon")) icon = o->GetComponent<engine::Image>();
    if (engine::GameObject* o = self->FindDeep("countText")) countText = o->GetComponent<engine::Text>();
    if (engine::GameObject* o = self->FindDeep("nameText")) nameText = o->GetComponent<engine::Text>();
    // nameText is left out of this check because a view may do without a caption.
    if (!icon || !countText)
        engine::Log::Error("UI_TurntableItem {}: the view template lacks its icon or countText", self->name());
}

std::string UI_TurntableItem::CountLabel(int32_t count, bool showCount) {
    // A count of 1 gives an empty label and 2 gives "x2"; zero and negative counts give an empty
    // label too.
    return showCount && count >= 2 ? "x" + std::to_string(count) : std::string();
}

void UI_TurntableItem::OnUpdateItem(const std::string& sprite, int32_t count, bool showCount) {
    if (engine::Image* image = icon.Get()) {
        // The sprite has to be set before SetNativeSize, which takes the size from the picture now
        // in place.
        image->SetSprite(sprite);
        image->SetNativeSize();
        // No picture rather than a plain square.
        image->gameObject()->SetActive(!sprite.empty());
    }
    if (engine::Text* text = countText.Get()) text->SetText(CountLabel(count, showCount));
}

void UI_TurntableItem::SetName(const std::string& text) {
    if (engine::Text* t = nameText.Get()) t->SetText(text);
}
