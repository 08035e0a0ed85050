/*
 * Replaces the melee strike with a timed explosion. Attack lights the fuse, and from then on
 * OnUpdate stands aside while a per-frame subscription counts the fuse down and a tween shortens
 * the flashing interval. When the fuse is done, TNTBurst deals the blast and ends in Dead, which
 * shares its clean-up with a death by damage. StopFuse ends the sound, the countdown and the tween
 * together, and runs on Init, death and destruction.
 */
#include "creatures/Enemy_Burst.h"

#include <nlohmann/json.hpp>

#include "creatures/Player.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "world/LayerMask.h"
#include "world/TNTBlast.h"
#include "world/TemplateField.h"

BW_REGISTER_COMPONENT(Enemy_Burst);

Enemy_Burst::Enemy_Burst(const Enemy_Burst& other)
    : Enemy(other), delayTime(other.delayTime), burstRadius(other.burstRadius), TNTLayer(other.TNTLayer),
      burstLayer(other.burstLayer), burstEffect(other.burstEffect), holdRedDuraction(other.holdRedDuraction),
      colorChangeSpritePath_(other.colorChangeSpritePath_) {}

void Enemy_Burst::Deserialize(const nlohmann::json& fields) {
    Enemy::Deserialize(fields);
    const std::string owner = TypeName();
    ReadTemplateField(fields, "colorChangeSprite", colorChangeSpritePath_, owner);
    TNTBlast::ReadBurstFields(fields, *this, owner);
}

void Enemy_Burst::Init() {
    // The base Init has to come first: it finds root and animator, which the steps below use.
    OrganismBase::Init();
    FindPlayer();
    StopFuse();
    isIgnite = false;
    // TNTBurst hides root, so a creature that is initialised again after a burst has to be shown
    // again.
    if (root) root->SetActive(true);
    if (!colorChangeSprite)
        if (auto* part = gameObject()->Find(colorChangeSpritePath_))
            colorChangeSprite = part->GetComponent<engine::SpriteRenderer>();
    if (colorChangeSprite) colorChangeSprite->SetColor(engine::Color::White());
    if (animator) animator->speed = 1;
    PlayAnim("ldie");
    SetAnimState(kStateIdle);
}

void Enemy_Burst::OnUpdate() {
    // A lit fuse holds it still; not even the cooldown runs.
    if (isIgnite) return;
    OrganismBase::OnUpdate();
    MonsterUpdate();
}

void Enemy_Burst::OnFixedUpdate() {
    if (isIgnite) inputDirction = {};
    // This also runs while the fuse burns and after death. desiredVelocity is zero then, so the
    // body brakes by maxAcceleration while knock-back still takes effect.
    RigidbodyMove(true);
}

// Reaching the player lights the fuse; the damage comes from the blast.
void Enemy_Burst::Attack(float /*hurt*/) { Ignite(); }

void Enemy_Burst::Ignite() {
    // A second call would start the countdown over, so a burning fuse is left alone.
    if (isIgnite || isDead) return;
    isIgnite = true;
    inputDirction = {};
    PlayAnim("attack_1");
    desiredJump = false;
    // EnemyActionUpdate sets desiredVelocity before it calls Attack, so this zero is not
    // overwritten in the same frame.
    desiredVelocity = {};
    if (body) body->SetVelocity({0, 0});
    TNTBlast::FuseStart(*this);
    fuseSound.Hold(GameSounds::TntFuse(gameObject()->position().xy()));
    auto& engine = engine::Engine::Get();
    flashTween_.Kill();
    // The interval slides from the value it has after FuseStart to the shortest one over the whole
    // of delayTime, so the flashing quickens evenly until the burst.
    flashTween_ = engine.tweens.Float(flashingInterval, TNTBlast::kShortestFlashInterval, delayTime,
                                      [this](float v) { flashingInterval = v; });
    flashTween_.LinkTo(Life());
    delayBurstDisposable.Dispose();
    delayBurstDisposable = engine.scheduler.EveryFrame([this] {
        if (!TNTBlast::FuseTick(*this, engine::Engine::Get().time.deltaTime, delayTime, colorChangeSprite.Get())) return;
        // The countdown is ended before the burst, so the burst cannot be triggered again on the
        // next frame.
        delayBurstDisposable.Dispose();
        TNTBurst();
    });
}

void Enemy_Burst::TNTBurst() {
    engine::Vec3 center = gameObject()->position();
    fuseSound.Stop();
    TNTBlast::Burst(gameObject(), center.xy(), burstRadius, burstLayer, TNTLayer, attackPower, repelPower);
    if (root) root->SetActive(false);
    // Under the monster's parent: the monster leaves before the effect has played out.
    TNTBlast::PlayEffect(burstEffect, gameObject()->parent(), center + roleCenterUpOffset);
    // Dead comes last because it starts the delayed removal; root is already hidden, so no dying
    // body is seen.
    Dead(kDeadDelay);
}

void Enemy_Burst::OnDamage(float value, engine::Vec3 worldPos, float repel) {
    ApplyDamage(value, worldPos, repel, kDeadDelay);
}

void Enemy_Burst::StopFuse() {
    fuseSound.Stop();
    delayBurstDisposable.Dispose();
    flashTween_.Kill();
}

void Enemy_Burst::Dead(float delay) {
    // Killed during the fuse: the fuse goes out and there is no blast.
    StopFuse();
    if (colorChangeSprite) colorChangeSprite->SetColor(engine::Color::White());
    Enemy::Dead(delay);
}

void Enemy_Burst::OnDestroy() {
    // The countdown and tween callbacks hold this object, so they must end with it even if it is
    // removed without dying.
    StopFuse();
    Enemy::OnDestroy();
}
