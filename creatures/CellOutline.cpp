/*
 * Marks the cell a tap would affect with one reused sprite. Show creates it when there is none,
 * then only moves and recolours it; Hide deactivates it, so the next Show can bring it back.
 */
#include "creatures/CellOutline.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

engine::Color CellOutline::ColorFor(const TapPreview& preview) {
    // None would get the break colour here, but Show returns before asking.
    engine::Color c = preview.action == TapPreview::Action::Place ? kPlace : kBreak;
    if (!preview.inReach) c.a = kOutOfReachAlpha;
    return c;
}

void CellOutline::Show(engine::GameObject* parent, const TapPreview& preview) {
    if (preview.action == TapPreview::Action::None) {
        Hide();
        return;
    }
    engine::SpriteRenderer* sprite = sprite_.Get();
    if (!sprite) {
        // The parent matters only when the sprite has to be made; an existing one stays where it
        // was attached.
        if (!parent) return;
        engine::GameObject* obj = engine::GameObject::Create("CellOutline", parent);
        sprite = obj->AddComponent<engine::SpriteRenderer>();
        sprite->SetSprite(kSprite);
        sprite->SetSortingLayer("Effect");
        sprite->SetSize({1, 1});
        sprite_ = engine::Ref<engine::SpriteRenderer>(sprite);
    }
    engine::GameObject* obj = sprite->gameObject();
    obj->SetActive(true);
    obj->SetPosition({preview.cell.x, preview.cell.y, 0});
    // Set on every call, as action and reach can change between calls: placing out of reach gives
    // the green with alpha 0.3 instead of 0.95.
    sprite->SetColor(ColorFor(preview));
}

void CellOutline::Hide() {
    if (engine::SpriteRenderer* sprite = sprite_.Get()) sprite->gameObject()->SetActive(false);
}

engine::GameObject* CellOutline::Object() const {
    engine::SpriteRenderer* sprite = sprite_.Get();
    return sprite ? sprite->gameObject() : nullptr;
}
