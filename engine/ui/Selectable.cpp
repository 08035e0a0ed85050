/*
 * Keeps interactable, pressed and hovered flags and turns them into a tint and an optional sprite
 * on one target graphic. Pointer and hover calls change a flag and then run UpdateVisual, which
 * picks the look for the current state. Deserialize only stores values, so it has to run before
 * Awake, which resolves the path.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiJson.h"
#include "engine/ui/UiRef.h"

namespace engine {

void Selectable::Deserialize(const nlohmann::json& j) {
    PointerTarget::Deserialize(j);
    uijson::Field(j, "interactable", interactable_);
    uijson::Field(j, "targetGraphic", targetPath_);
    uijson::ColorField(j, "normalColor", normalColor);
    uijson::ColorField(j, "hoverColor", hoverColor);
    uijson::ColorField(j, "pressedColor", pressedColor);
    uijson::ColorField(j, "disabledColor", disabledColor);
    uijson::Field(j, "pressedSprite", pressedSprite);
}

void Selectable::Awake() {
    Graphic* g = nullptr;
    if (!targetPath_.empty()) g = FindUiComponent<Graphic>(gameObject(), targetPath_);
    if (!g) g = gameObject()->GetComponent<Graphic>();
    SetTargetGraphic(g);
}

void Selectable::SetTargetGraphic(Graphic* g) {
    if (auto* old = targetGraphic_.Get()) old->tint = Color::White();
    targetGraphic_ = g;
    if (auto* img = dynamic_cast<Image*>(g)) normalSprite_ = img->sprite;
    spriteSwapped_ = false;
    UpdateVisual();
}

// The event system skips disabled targets, so no OnPointerUp would arrive to end a press that is
// under way.
void Selectable::OnDisable() {
    pressed_ = false;
    hovered_ = false;
    UpdateVisual();
}

void Selectable::SetInteractable(bool on) {
    interactable_ = on;
    if (!on) pressed_ = false;
    UpdateVisual();
}

void Selectable::SetHovered(bool on) {
    if (hovered_ == on) return;
    hovered_ = on;
    UpdateVisual();
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (!interactable_) return;
    pressed_ = true;
    UpdateVisual();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    pressed_ = false;
    UpdateVisual();
}

void Selectable::UpdateVisual() {
    Graphic* g = targetGraphic_.Get();
    if (!g) return;
    // Disabled beats pressed, and pressed beats hovered: a control both hovered and pressed gets
    // pressedColor.
    g->tint = !interactable_ ? disabledColor : pressed_ ? pressedColor : hovered_ ? hoverColor : normalColor;
    auto* img = dynamic_cast<Image*>(g);
    if (!img || pressedSprite.empty()) return;
    if (pressed_ && !spriteSwapped_) {
        // Saved at the press, since the sprite may have changed after Awake, as Toggle does for
        // its two states. Without the flag, a second call while pressed would save pressedSprite
        // as the normal one.
        normalSprite_ = img->sprite;
        img->sprite = pressedSprite;
        spriteSwapped_ = true;
    } else if (!pressed_ && spriteSwapped_) {
        img->sprite = normalSprite_;
        spriteSwapped_ = false;
    }
}

}  // namespace engine
