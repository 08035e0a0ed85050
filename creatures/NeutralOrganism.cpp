/*
 * Runs a creature that has no target: each frame while it lives, RandomMove picks a direction,
 * which becomes a walking velocity for RigidbodyMove to apply on the fixed step. Damage takes the
 * shared ApplyDamage route to OnHit or Dead, so being hurt changes its animation and health but
 * not its behaviour.
 */
#include "creatures/NeutralOrganism.h"

#include "core/GameService.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"

BW_REGISTER_COMPONENT(NeutralOrganism);

void NeutralOrganism::Init() {
    OrganismBase::Init();
    if (animator) animator->speed = 1;
    PlayAnim("idle");
    if (body) body->SetBodyType(engine::RigidbodyType2D::Dynamic);
}

void NeutralOrganism::OnUpdate() {
    OrganismBase::OnUpdate();
    // The base keeps ticking a dead creature while the game runs; without this return the body
    // would go on wandering until its removal.
    if (isDead) return;
    inputDirction = {};
    RandomMove(inputDirction);
    desiredVelocity = {inputDirction.x * maxWalkSpped, 0, 0};
    SetAnimState(inputDirction.x != 0 ? kStateMove : kStateIdle);
    // A creature that fell out of a level is gone for good; the sandbox has a floor.
    if (gameService && gameService->IsProcessing() && !gameService->isSandBox &&
        gameObject()->position().y < kLevelFallOutHeight)
        engine::GameObject::Destroy(gameObject());
}

void NeutralOrganism::OnFixedUpdate() {
    if (!isDead) RigidbodyMove(true);
}

void NeutralOrganism::OnDamage(float value, engine::Vec3 worldPos, float repel) {
    ApplyDamage(value, worldPos, repel, kDeadDelay);
}

void NeutralOrganism::Dead(float delay) { OrganismBase::Dead(delay); }

void NeutralOrganism::OnHit(float, engine::Vec3) { PlayAnim("hit"); }
