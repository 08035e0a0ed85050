/*
 * Builds a melee monster on the shared creature behaviour. On each tick OnUpdate runs the base
 * cooldown and then MonsterUpdate, where EnemyActionUpdate chooses between wandering and chasing
 * and may call back into Attack. The fixed step then turns the resulting desiredVelocity into body
 * movement through RigidbodyMove. Damage goes through ApplyDamage, which ends either in OnHit or
 * in Dead and OnDie.
 */
#include "creatures/Enemy.h"

#include "core/GameLanuncher.h"
#include "core/GameSounds.h"
#include "creatures/Player.h"
#include "creatures/PlayerManager.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Animator.h"

BW_REGISTER_COMPONENT(Enemy);

void Enemy::FindPlayer() {
    if (auto* l = GameLanuncher::Ins()) playerManager = l->GetManager<PlayerManager>();
    player = playerManager ? playerManager->GetPlayer() : nullptr;
}

void Enemy::Init() {
    OrganismBase::Init();
    FindPlayer();
    if (animator) animator->speed = 1;
    PlayAnim("ldie");
    // OrganismBase::Init leaves animState_ as it was, so a reused monster needs this to forget its
    // last walk.
    SetAnimState(kStateIdle);
}

void Enemy::MonsterUpdate() {
    // Without a player the monster does not even wander, since EnemyActionUpdate needs a target
    // point.
    if (!player || isDead) return;
    inputDirction = {};
    bool wasFollowing = isFollowing;
    EnemyActionUpdate(player->GetCentralPoint(), inputDirction);
    // It has seen the player: a growl as the chase begins.
    if (isFollowing && !wasFollowing && !isDead) GameSounds::MonsterGrowl(gameObject()->position().xy());
    // EnemyActionUpdate may have removed a monster that fell out of a level.
    if (gameObject()->IsDestroying()) return;
    SetAnimState(inputDirction.x != 0 ? kStateMove : kStateIdle);
}

void Enemy::OnUpdate() {
    OrganismBase::OnUpdate();
    MonsterUpdate();
}

void Enemy::OnFixedUpdate() {
    if (player && !isDead) RigidbodyMove(true);
}

void Enemy::Attack(float hurt) {
    if (attackCDTime > 0) return;
    // The cooldown starts with the swing, hit or miss: with attackCD 2, calls return early until
    // OnUpdate has counted off 2 seconds.
    attackCDTime = attackCD;
    engine::Vec3 center = gameObject()->position() + roleCenterUpOffset;
    for (engine::Collider2D* c : engine::Physics2D::OverlapCircleAll(center.xy(), attackRadius, attackLayer)) {
        engine::GameObject* obj = c->gameObject();
        // Its own colliders and triggers are passed over; the break below ends the search at the
        // first collider left, so one swing strikes at most one creature.
        if (!obj || obj == gameObject() || obj->IsChildOf(gameObject()) || c->isTrigger()) continue;
        if (auto* target = obj->GetComponentInParent<OrganismBase>())
            target->OnDamage(hurt, gameObject()->position(), repelPower, eDamageCause::Monster);
        break;
    }
    PlayAnim("attack_1");
}

void Enemy::OnDamage(float value, engine::Vec3 worldPos, float repel) { ApplyDamage(value, worldPos, repel, kDeadDelay); }

void Enemy::Dead(float delay) { OrganismBase::Dead(delay); }

void Enemy::OnHit(float, engine::Vec3) { PlayAnim("hit"); }

// A level's monster goal counts down as its monsters die.
void Enemy::OnDie() {
    GameSounds::MonsterDeath(gameObject()->position().xy());
    CheckLevelComplete();
}
