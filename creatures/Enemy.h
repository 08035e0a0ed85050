#pragma once
// The melee monster: wanders, notices the player within vigilanceRadius, chases it within
// maxFollowRadius and strikes it at attackRadius once per attackCD, with knock-back.
#include "creatures/OrganismBase.h"
#include "engine/core/Ref.h"

class PlayerManager;
class Player;

class Enemy : public OrganismBase {
  public:
    BW_COMPONENT(Enemy)
    BW_CLONEABLE(Enemy)
    Enemy() = default;
    // The settings only: the player is looked up again at Init.
    Enemy(const Enemy& other) : OrganismBase(other) {}
    PlayerManager* playerManager = nullptr;
    engine::Ref<Player> player;
    // Seconds between a killing hit and the drop and removal.
    static constexpr float kDeadDelay = 1;

    void Init() override;
    void OnUpdate() override;
    void OnFixedUpdate() override;
    void Attack(float hurt) override;
    using OrganismBase::OnDamage;
    void OnDamage(float value, engine::Vec3 worldPos, float repelPower) override;
    void Dead(float delay) override;

  protected:
    // The player manager's player, found at Init (none before the player exists).
    void FindPlayer();
    // The common frame of the monsters: chase or wander toward the player, walk animation.
    void MonsterUpdate();
    void OnHit(float value, engine::Vec3 worldPos) override;
    void OnDie() override;
};
