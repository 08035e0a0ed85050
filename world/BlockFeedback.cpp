/*
 * Builds the break and place effects out of plain sprite objects and animates them by their age.
 * Spawn creates the effect object under the given parent and puts its sprites in the Effect
 * sorting layer. From then on Update adds the frame time to age and derives scale and alpha from
 * it, while the chips carry their own velocity from frame to frame. The break effect runs in two
 * phases, crack then chips; the place effect is one stretch. At the end of its life an effect
 * destroys its own object.
 */
#include "world/BlockFeedback.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

BW_REGISTER_COMPONENT(BlockBreakFx);
BW_REGISTER_COMPONENT(BlockPlaceFx);

namespace {
engine::SpriteRenderer* AddSprite(engine::GameObject* obj, const std::string& name, engine::Vec2 size, int order) {
    auto* s = obj->AddComponent<engine::SpriteRenderer>();
    s->SetSprite(name);
    s->SetSortingLayer("Effect");
    s->sortingOrder = order;
    s->SetSize(size);
    return s;
}
float Dt() {
    return engine::Engine::Get().time.deltaTime;
}
} // namespace

BlockBreakFx* BlockBreakFx::Spawn(engine::GameObject* parent, engine::Vec3 at, const std::string& sprite) {
    engine::GameObject* obj = engine::GameObject::Create("BlockBreakFx", parent);
    obj->SetPosition(at);
    auto* fx = obj->AddComponent<BlockBreakFx>();
    const std::string chipSprite = sprite.empty() ? std::string("crumb_0") : sprite;
    // With an empty sprite name picture_ stays null, which is why Update tests it; the chips then
    // use the crumb sprite.
    if (!sprite.empty()) fx->picture_ = AddSprite(engine::GameObject::Create("Picture", obj), sprite, {1, 1}, 0);
    fx->crack_ = AddSprite(engine::GameObject::Create("Crack", obj), "crack_0", {1, 1}, 1);
    // Chips fan out upward, evenly spread, each a little faster than the last.
    for (int i = 0; i < kChips; ++i) {
        engine::GameObject* c = engine::GameObject::Create("Chip", obj);
        // With eight chips the angles run from 0.35 to 2.8 radians in steps of 0.35, which leaves
        // out the flat directions on both sides.
        const float a = 0.35f + 2.45f * static_cast<float>(i) / (kChips - 1); // radians, right to left
        // Speeds cycle through 3.2, 3.55 and 3.9, so chip 3 starts again at 3.2.
        const float speed = 3.2f + 0.35f * static_cast<float>(i % 3);
        c->SetLocalPosition({std::cos(a) * 0.25f, std::sin(a) * 0.15f, 0});
        Chip chip;
        chip.sprite = AddSprite(c, chipSprite, {kChipSize, kChipSize}, 2);
        // Hidden until the crack phase ends; Update switches the chips on.
        chip.sprite->gameObject()->SetActive(false);
        chip.velocity = {std::cos(a) * speed, std::sin(a) * speed + 1.5f};
        // Even chips turn one way and odd ones the other: -240, 300, -360, 420, then the same
        // again.
        chip.spin = (i % 2 ? 1.0f : -1.0f) * (240 + 60.0f * static_cast<float>(i % 4));
        fx->chips_.push_back(chip);
    }
    return fx;
}

void BlockBreakFx::Update() {
    const float dt = Dt();
    age += dt;
    if (age >= kLifeSeconds) {
        engine::GameObject::Destroy(gameObject());
        return;
    }
    if (Cracking()) {
        // The picture shrinks a touch while it cracks.
        const float s = 1 - 0.15f * age / kCrackSeconds;
        if (picture_) picture_->gameObject()->SetLocalScale({s, s, 1});
        if (crack_) crack_->gameObject()->SetLocalScale({s, s, 1});
        return;
    }
    if (picture_) picture_->gameObject()->SetActive(false);
    if (crack_) crack_->gameObject()->SetActive(false);
    // Falls from 1 when the crack ends to 0 at the end of life; at age 0.435 it is 0.5.
    const float fade = 1 - (age - kCrackSeconds) / (kLifeSeconds - kCrackSeconds);
    for (Chip& chip : chips_) {
        engine::GameObject* c = chip.sprite->gameObject();
        c->SetActive(true);
        chip.velocity.y -= kGravity * dt;
        engine::Vec3 p = c->localPosition();
        c->SetLocalPosition({p.x + chip.velocity.x * dt, p.y + chip.velocity.y * dt, 0});
        c->SetLocalRotation(c->localRotation() + chip.spin * dt);
        engine::Color col = chip.sprite->color();
        col.a = fade;
        chip.sprite->SetColor(col);
    }
}

BlockPlaceFx* BlockPlaceFx::Spawn(engine::GameObject* parent, engine::Vec3 at) {
    engine::GameObject* obj = engine::GameObject::Create("BlockPlaceFx", parent);
    obj->SetPosition(at);
    auto* fx = obj->AddComponent<BlockPlaceFx>();
    fx->ring_ = AddSprite(obj, "cell_outline", {1, 1}, 0);
    return fx;
}

void BlockPlaceFx::Update() {
    age += Dt();
    if (age >= kLifeSeconds) {
        engine::GameObject::Destroy(gameObject());
        return;
    }
    const float t = age / kLifeSeconds;
    // Halfway, at age 0.11, the scale is 1.2 and the ring's alpha 0.45.
    const float s = 1 + (kGrowTo - 1) * t;
    gameObject()->SetLocalScale({s, s, 1});
    if (ring_) ring_->SetColor({1, 1, 1, 0.9f * (1 - t)});
}
