/*
 * Applies one blast to what a circle query finds and shows its effect. Burst sorts each hit by
 * layer first and then by the component found on the object or its parents; PlayEffect is a
 * separate call that Burst does not make.
 */
#include "world/TNTBlast.h"

#include <set>
#include <string>

#include "engine/assets/ObjectTemplate.h"
#include "world/WorldCreature.h"
#include "core/GameSounds.h"
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/util/Log.h"
#include "world/BaseBlock.h"
#include "world/BaseItem.h"
#include "world/Block_TNT.h"
#include "world/LayerMask.h"

void TNTBlast::Burst(engine::GameObject* self, engine::Vec2 center, float radius, uint32_t burstLayer,
                     uint32_t tntLayer, float damage, float repel) {
    GameSounds::TntBlast(center);
    // One reaction per thing hit, though a creature or a block may carry several colliders.
    std::set<const void*> handled;  // each thing hit once, by its own address
    for (engine::Collider2D* collider : engine::Physics2D::OverlapCircleAll(center, radius, burstLayer)) {
        engine::GameObject* obj = collider->gameObject();
        if (!obj || obj == self || (self && obj->IsChildOf(self))) continue;
        // The layer decides before any component does, so an object on tntLayer without a
        // Block_TNT above it is left alone rather than broken as a block.
        if (LayerMask::Contains(tntLayer, obj->layer())) {
            // Another TNT catches fire and bursts after its own fuse; it is not broken.
            if (auto* tnt = obj->GetComponentInParent<Block_TNT>();
                tnt && tnt->gameObject() != self && handled.insert(tnt).second)
                tnt->Ignite();
        } else if (auto* creature = obj->GetComponentInParent<WorldCreature>()) {
            // insert reports true only the first time, so a creature with three colliders in range
            // takes the damage once.
            if (handled.insert(creature).second) creature->OnDamage(damage, engine::Vec3(center), repel, eDamageCause::Explosion);
        } else if (auto* block = obj->GetComponentInParent<BaseBlock>()) {
            if (handled.insert(block).second) block->BlockOnDestroy(true);
        } else if (auto* pickup = obj->GetComponentInParent<BaseItem>()) {
            if (handled.insert(pickup).second) pickup->ItemOnDestroy();
        }
    }
}

void TNTBlast::PlayEffect(const std::string& effectTemplate, engine::GameObject* parent, engine::Vec3 at) {
    // An empty name means no effect is wanted and is not an error; a name that fails to load is
    // logged.
    if (effectTemplate.empty()) return;
    auto* assets = engine::Assets::Current();
    auto effect = assets ? assets->LoadTemplateNow(effectTemplate) : nullptr;
    if (!effect) {
        engine::Log::Error("burst effect template {} cannot be loaded", effectTemplate);
        return;
    }
    effect->Instantiate(parent, at);
}
