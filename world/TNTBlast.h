#pragma once
// What the TNT block and the exploding monster share: the fuse that flashes red ever faster, and
// the blast that lights other TNT, hurts creatures, breaks blocks and removes pickups.
#include <cstdint>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/render/SpriteRenderer.h"
#include "world/LayerMask.h"
#include "world/TemplateField.h"

namespace engine {
class GameObject;
}

namespace TNTBlast {

constexpr float kStartFlashInterval = 0.5f;
constexpr float kShortestFlashInterval = 0.05f;

// Puts a fuse back to its first moment. F carries the fuse fields of its owner: holdRedTime,
// flashingInterval, flashingTime, totalDelayTime (and holdRedDuraction, read by FuseTick).
template <class F>
void FuseStart(F& f) {
    f.holdRedTime = 0;
    f.flashingInterval = kStartFlashInterval;
    f.flashingTime = 0;
    f.totalDelayTime = 0;
}

// Reads the blast settings the TNT block and the exploding monster share from their template fields:
// delayTime, burstRadius, holdRedDuraction, burstEffect, TNTLayer and burstLayer.
template <class F>
void ReadBurstFields(const nlohmann::json& fields, F& f, const std::string& owner) {
    ReadTemplateField(fields, "delayTime", f.delayTime, owner);
    ReadTemplateField(fields, "burstRadius", f.burstRadius, owner);
    ReadTemplateField(fields, "holdRedDuraction", f.holdRedDuraction, owner);
    ReadTemplateField(fields, "burstEffect", f.burstEffect, owner);
    LayerMask::Read(fields, "TNTLayer", f.TNTLayer, owner);
    LayerMask::Read(fields, "burstLayer", f.burstLayer, owner);
}

// One frame of a burning fuse: the sprite shows red for holdRedDuraction each time flashingTime
// reaches flashingInterval, white otherwise. True once the fuse has burned delayTime seconds.
template <class F>
bool FuseTick(F& f, float dt, float delayTime, engine::SpriteRenderer* sprite) {
    f.flashingTime += dt;
    if (f.flashingTime >= f.flashingInterval) {
        if (sprite) sprite->SetColor(engine::Color::Red());
        f.holdRedTime += dt;
        if (f.holdRedTime >= f.holdRedDuraction) {
            f.holdRedTime = 0;
            f.flashingTime = 0;
        }
    } else if (sprite) {
        sprite->SetColor(engine::Color::White());
    }
    f.totalDelayTime += dt;
    return f.totalDelayTime >= delayTime;
}

// Everything on burstLayer within radius of center, except `self` and its children, in the order
// found: TNT on tntLayer is lit, a creature takes `damage` with knock-back `repel` away from the
// centre, a block breaks with its drops, a pickup leaves. Each thing reacts once.
void Burst(engine::GameObject* self, engine::Vec2 center, float radius, uint32_t burstLayer, uint32_t tntLayer,
           float damage, float repel);

// Shows the blast effect template at the point, under `parent` (it outlives what burst).
void PlayEffect(const std::string& effectTemplate, engine::GameObject* parent, engine::Vec3 at);

} // namespace TNTBlast
