/*
 * Steers a creature by random walking along x until it dies, passes damage on with its own removal
 * delay, and recycles it once it falls below the world.
 */
#include "creatures/WanderingOrganism.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "world/TemplateField.h"

BW_REGISTER_COMPONENT(WanderingOrganism);

void WanderingOrganism::Deserialize(const nlohmann::json& fields) {
    OrganismBase::Deserialize(fields);
    ReadTemplateField(fields, "deadRecycleDelay", deadRecycleDelay, TypeName());
}

void WanderingOrganism::OnUpdate() {
    OrganismBase::OnUpdate();
    // A dead creature gets no new direction, and its animation state is no longer set here, while
    // it waits for removal.
    if (isDead) return;
    RandomMove(inputDirction);
    // Only the sideways part of the direction is used; the wanted vertical speed stays 0.
    desiredVelocity = {inputDirction.x * maxWalkSpped, 0, 0};
    SetAnimState(inputDirction.x != 0 ? kStateMove : kStateIdle);
    // Nothing comes back from below the world.
    if (gameObject()->position().y < kLevelFallOutHeight) OnRecycle();
}

void WanderingOrganism::OnFixedUpdate() {
    RigidbodyMove(true);
}

void WanderingOrganism::OnDamage(float value, engine::Vec3 worldPos, float repel) {
    ApplyDamage(value, worldPos, repel, deadRecycleDelay);
}

void WanderingOrganism::OnHit(float, engine::Vec3) {
    PlayAnim("hit");
}

void WanderingOrganism::OnDie() {
    // Monsters of a level count down as they die.
    if (IsMonster()) CheckLevelComplete();
}
