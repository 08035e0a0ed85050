#pragma once
// Base of every creature: hit points and the bar over its head, knock-back, death with a delayed drop,
// movement of a 2D body with acceleration, jumps and climbing, ground contact, wandering, chasing and
// attacking by two radii, and the monster count check of level mode.
//
// A creature has a child "Root" carrying its drawing (the first child of "Root" has the Animator);
// its facing is the sign of the horizontal scale of "Root".
#include <cstdint>
#include <string>
#include <vector>

#include "core/CallBack.h"
#include "engine/core/Math.h"
#include "engine/core/Stream.h"
#include "world/PoolObject.h"
#include "world/WorldCreature.h"

namespace engine {
class Animator;
class Collider2D;
class GameObject;
class Rigidbody2D;
class SpriteRenderer;
struct Collision2D;
} // namespace engine
class PoolManager;
class MapManager;
class ItemService;
class GameService;
class UserDataService;

struct OrganismDropData {
    int32_t id = -1; // negative: nothing drops
    int32_t weights = 0;
    int32_t count = 1;
};

class OrganismBase : public PoolObject, public WorldCreature {
  public:
    BW_COMPONENT(OrganismBase)
    // The pooled creature kinds are copied from prototypes that are never initialised.
    BW_CLONEABLE(OrganismBase)
    OrganismBase() = default;
    // Copies the settings a template gives; everything Init finds or resets (the parts of the
    // creature's own tree, the services, hit points, movement, timers and subscriptions) starts as
    // in a freshly made creature.
    OrganismBase(const OrganismBase& other);

    int32_t organismID = 0;
    engine::GameObject* root = nullptr;
    float maxHP = 3;
    bool isDead = false;
    uint32_t attackLayer = 0;
    uint32_t blockLayer = 0;
    engine::GameObject* hpSpriteRoot = nullptr;
    engine::SpriteRenderer* hpSprite = nullptr;
    float hpSpriteStartWidth = 0;
    std::vector<OrganismDropData> dropItems;
    float maxWalkSpped = 2;
    int32_t randomWalkRange = 5;
    float randomIdleMaxDurction = 5;
    float maxRunSpeed = 4;
    float maxAcceleration = 500;
    float jumpHeight = 12;
    float attackPower = 10;
    float attackCD = 1;
    float attackRadius = 1;
    float repelPower = 20;
    float vigilanceRadius = 5;
    float maxFollowRadius = 10;
    float attackCDTime = 0;
    engine::Rigidbody2D* body = nullptr;
    engine::Collider2D* bodyCollider = nullptr;
    engine::Vec2 inputDirction{};
    bool desiredClimb = false;
    bool desiredJump = false;
    bool desiredRepelled = false;
    engine::Vec3 desiredRepelledDirction{};
    engine::Vec2 velocity{};
    engine::Vec3 desiredVelocity{};
    engine::Vec3 randomMoveTarget{};
    bool onGround = false;
    engine::Vec3 roleCenterPoint{};
    engine::Vec3 roleCenterUpOffset{};
    engine::Animator* animator = nullptr;
    PoolManager* poolManager = nullptr;
    MapManager* mapManager = nullptr;
    ItemService* itemService = nullptr;
    GameService* gameService = nullptr;
    UserDataService* userDataService = nullptr;
    engine::SubscriptionGroup comp;
    CallBack<const engine::Collision2D&> onCollisionEnterCallBack;
    CallBack<const engine::Collision2D&> onCollisionStayCallBack;
    float currentHP = 3;
    int32_t dropTotalWeights = 0;
    int32_t checkLevel = -1;
    float idleDurction = 0;
    float randomMoveDurction = 0;
    bool isFollowing = false;
    bool isRandomMoveing = false;
    engine::Subscription delayCheckLevelCompleteDisposable;
    engine::Subscription showHPDisposable;

    // Seconds the bar stays up after the last change of hit points.
    static constexpr float kShowHPTime = 10;
    // A wander that has not arrived after this long is given up.
    static constexpr float kMaxRandomMoveTime = 10;
    // Monsters of a level that fall below this height are removed.
    static constexpr float kLevelFallOutHeight = -15;

    void Init() override;
    virtual void OnUpdate();
    virtual void OnFixedUpdate();
    virtual void Attack(float hurt);
    void OnDamage(float value, engine::Vec3 worldPos, float repelPower) override;
    // OnDamage with its reason: the player keeps it to say why its health drops and why it died.
    void OnDamage(float value, engine::Vec3 worldPos, float repelPower, eDamageCause cause) final;
    virtual void Dead(float delayRecycleTime);
    void OnRecycle() override;

    float CurrentHP() const { return currentHP; }
    // Adds value (negative for damage) within 0..maxHP; true when no hit points are left.
    bool AddOnSubHP_OutIsDead(float value);
    void UpdateHPSprite();
    void SubHPDisposable();
    void SubComp();
    void RigidbodyMove(bool isAI);
    void ReSetRootDirction();
    engine::Vec3 GetDirction() const;
    void EnemyActionUpdate(engine::Vec3 target, engine::Vec2& input);
    void RandomMove(engine::Vec2& input);
    void Drop();
    void CheckLevelComplete();
    void EvaluateCollision(const engine::Collision2D& collision);
    // A monster (counted by the level's monster goal) rather than a neutral creature.
    bool IsMonster() const override;

    ePoolType PoolKind() const override { return poolType; }
    bool IsDeadCreature() const override { return isDead; }
    float HitPoints() const override { return currentHP; }
    float MaxHitPoints() const override { return maxHP; }
    void SetHitPoints(float hp) override { currentHP = hp; }

    // Animation: the integer parameter "State" (0 idle, 1 move in the creature templates) and
    // named one-shot states ("attack_1", "hit", "die").
    static constexpr int kStateIdle = 0;
    static constexpr int kStateMove = 1;
    // Sets "State"; while a one-shot state plays ("attack_1", "hit", "ldie", a swing) the change
    // waits for its end.
    void SetAnimState(int state);
    int AnimState() const { return animState_; }
    void PlayAnim(const std::string& state);
    // Makes `a` the creature's animation controller. When one of its one-shot states ends ("hit",
    // "attack_1"), the state of the "State" parameter takes over again, so a creature struck while
    // walking goes on walking; "die" holds.
    void SetAnimator(engine::Animator* a);

    void Deserialize(const nlohmann::json& fields) override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnCollisionStay2D(const engine::Collision2D& collision) override;
    void OnDestroy() override;

  protected:
    // Hooks for the creature kinds.
    // Called after a hit that left the creature alive.
    virtual void OnHit(float /*value*/, engine::Vec3 /*worldPos*/) {}
    // Called once when the creature dies, before the drop is scheduled.
    virtual void OnDie() {}
    // The usual reaction to damage: knock-back, hit points, then OnHit or Dead(delay). Ignored when
    // dead. True when the hit killed the creature.
    bool ApplyDamage(float value, engine::Vec3 worldPos, float repelPower, float deadDelay);
    // The reason of the hit being handled now; None for a hit that named none.
    eDamageCause pendingDamageCause = eDamageCause::None;

  private:
    bool OneShotPlaying() const;
    int animState_ = kStateIdle;
};
