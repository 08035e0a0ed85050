/*
 * Carries a creature from its JSON settings through life and death to its return to the pool. Init
 * finds the services and parts, resets the run-time state and starts the ticks through SubComp, so
 * it must run before the rest is used. Frame updates leave wishes such as desiredVelocity and
 * inputDirction; RigidbodyMove turns them into body velocity on the fixed step, and the collision
 * callbacks report ground contact through onGround. ApplyDamage lowers currentHP and leads to
 * OnHit or Dead, and Dead schedules Drop and OnRecycle.
 */
#include "creatures/OrganismBase.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "core/ePoolType.h"
#include "core/GameLanuncher.h"
#include "core/GameService.h"
#include "data/ItemService.h"
#include "data/UserDataService.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "world/LayerMask.h"
#include "world/MapManager.h"
#include "world/PoolManager.h"
#include "world/TemplateField.h"

BW_REGISTER_COMPONENT(OrganismBase);

using engine::Vec2;
using engine::Vec3;

namespace {
// Steps toward the target without passing it: with maxDelta 0.5 and target 3, a current value of 1
// gives 1.5 and 2.8 gives 3.
float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
float Sign(float v) {
    return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f);
}
constexpr const char* kHPBarPath = "HPBar";
constexpr const char* kHPFillPath = "HPBar/Fill";
} // namespace

// Copies the settings alone. Found parts, subscriptions, health and timers are left out because
// they belong to one living creature; Init fills them for the copy.
OrganismBase::OrganismBase(const OrganismBase& other)
    : PoolObject(other), WorldCreature(other), organismID(other.organismID), maxHP(other.maxHP),
      attackLayer(other.attackLayer), blockLayer(other.blockLayer), dropItems(other.dropItems),
      maxWalkSpped(other.maxWalkSpped), randomWalkRange(other.randomWalkRange),
      randomIdleMaxDurction(other.randomIdleMaxDurction), maxRunSpeed(other.maxRunSpeed),
      maxAcceleration(other.maxAcceleration), jumpHeight(other.jumpHeight), attackPower(other.attackPower),
      attackCD(other.attackCD), attackRadius(other.attackRadius), repelPower(other.repelPower),
      vigilanceRadius(other.vigilanceRadius), maxFollowRadius(other.maxFollowRadius) {}

void OrganismBase::Deserialize(const nlohmann::json& fields) {
    PoolObject::Deserialize(fields);
    const std::string owner = TypeName();
    ReadTemplateField(fields, "organismID", organismID, owner);
    ReadTemplateField(fields, "maxHP", maxHP, owner);
    LayerMask::Read(fields, "attackLayer", attackLayer, owner);
    LayerMask::Read(fields, "blockLayer", blockLayer, owner);
    ReadTemplateField(fields, "maxWalkSpped", maxWalkSpped, owner);
    ReadTemplateField(fields, "randomWalkRange", randomWalkRange, owner);
    ReadTemplateField(fields, "randomIdleMaxDurction", randomIdleMaxDurction, owner);
    ReadTemplateField(fields, "maxRunSpeed", maxRunSpeed, owner);
    ReadTemplateField(fields, "maxAcceleration", maxAcceleration, owner);
    ReadTemplateField(fields, "jumpHeight", jumpHeight, owner);
    ReadTemplateField(fields, "attackPower", attackPower, owner);
    ReadTemplateField(fields, "attackCD", attackCD, owner);
    ReadTemplateField(fields, "attackRadius", attackRadius, owner);
    ReadTemplateField(fields, "repelPower", repelPower, owner);
    ReadTemplateField(fields, "vigilanceRadius", vigilanceRadius, owner);
    ReadTemplateField(fields, "maxFollowRadius", maxFollowRadius, owner);
    // RandomMove draws its pause between 1 and this value, so a smaller maximum would turn the
    // range upside down.
    if (randomIdleMaxDurction < 1) {
        engine::Log::Error("{}: randomIdleMaxDurction {} is below 1; using 1", owner, randomIdleMaxDurction);
        randomIdleMaxDurction = 1;
    }
    if (const auto* it = engine::FindField(fields, "dropItems"); it) {
        if (!it->is_array()) {
            engine::Log::Error("{}: dropItems is not a list", owner);
        } else {
            // A readable list replaces the earlier drops as a whole, while a missing or malformed
            // one leaves them as they were.
            dropItems.clear();
            for (const auto& row : *it) {
                OrganismDropData d;
                if (!engine::ReadField(row, "id", d.id) || !engine::ReadField(row, "weights", d.weights) ||
                    d.weights < 0) {
                    engine::Log::Error(
                        "{}: drop entry {} needs a whole id and a weight of 0 or more; skipped", owner,
                        row.dump());
                    continue;
                }
                // A bad count does not cost the entry its place: it stays in the draw, unlike one
                // with a bad id or weight.
                if (row.contains("count") && !engine::ReadField(row, "count", d.count))
                    engine::Log::Error("{}: drop entry {} has an unreadable count; using 1", owner,
                                       row.dump());
                dropItems.push_back(d);
            }
        }
    }
}

// Puts the creature into a fresh state, whether it is new or comes back from the pool; whatever an
// earlier life may have changed has to be reset here.
void OrganismBase::Init() {
    if (auto* launcher = GameLanuncher::Ins()) {
        gameService = launcher->GetService<GameService>();
        itemService = launcher->GetService<ItemService>();
        userDataService = launcher->GetService<UserDataService>();
        poolManager = launcher->GetManager<PoolManager>();
        mapManager = launcher->GetManager<MapManager>();
    }
    root = gameObject()->Find("Root");
    engine::Animator* found = nullptr;
    if (root && root->childCount() > 0) found = root->GetChild(0)->GetComponent<engine::Animator>();
    SetAnimator(found);
    body = gameObject()->GetComponent<engine::Rigidbody2D>();
    if (body) {
        body->SetVelocity({0, 0});
        // OnRecycle left the body kinematic, and a reused creature would not fall without this.
        body->SetBodyType(engine::RigidbodyType2D::Dynamic);
    }
    bodyCollider = gameObject()->GetComponent<engine::Collider2D>();
    gameObject()->SetLocalScale({1, 1, 1});

    currentHP = maxHP;
    inputDirction = {};
    desiredVelocity = {};
    desiredJump = false;
    desiredRepelled = false;
    desiredRepelledDirction = {};
    isDead = false;
    isFollowing = false;
    isRandomMoveing = false;
    idleDurction = 0;
    randomMoveDurction = 0;
    attackCDTime = 0;

    // The height is read after the scale is back to 1. A collider 1.8 high puts the centre 0.9
    // above the position; without a collider the centre is the position itself.
    float height = bodyCollider ? bodyCollider->bounds().size.y : 0;
    roleCenterUpOffset = {0, height * 0.5f, 0};
    roleCenterPoint = gameObject()->position() + roleCenterUpOffset;

    if (!hpSpriteRoot) hpSpriteRoot = gameObject()->Find(kHPBarPath);
    if (!hpSprite)
        if (auto* fill = gameObject()->Find(kHPFillPath))
            hpSprite = fill->GetComponent<engine::SpriteRenderer>();
    if (hpSprite) hpSpriteStartWidth = hpSprite->size().x;
    if (hpSpriteRoot) hpSpriteRoot->SetActive(false);

    // Drop draws against this sum, so it is rebuilt from the list rather than added to, or a
    // second Init would double it.
    dropTotalWeights = 0;
    for (const OrganismDropData& d : dropItems)
        dropTotalWeights += d.weights;

    SubComp();
}

void OrganismBase::SubComp() {
    // Dropping the old subscriptions first keeps a second Init from ticking the creature twice per
    // frame, and also cancels a removal still pending from Dead.
    comp.Clear();
    auto& scheduler = engine::CurrentScheduler();
    // A dead creature keeps ticking while the game runs (its body settles); it stops only when the
    // game is over as well.
    auto ticking = [this] { return !isDead || (gameService && gameService->IsProcessing()); };
    scheduler
        .EveryFrame([this, ticking] {
            // OnUpdate is virtual, so this one subscription drives the derived class's behaviour
            // as well.
            if (ticking()) OnUpdate();
        })
        .AddTo(comp);
    scheduler
        .EveryFixedStep([this, ticking] {
            if (ticking()) OnFixedUpdate();
        })
        .AddTo(comp);
}

void OrganismBase::OnUpdate() {
    if (attackCDTime > 0) attackCDTime -= engine::CurrentTime().deltaTime;
}

void OrganismBase::OnFixedUpdate() {}

void OrganismBase::Attack(float /*hurt*/) {}

// The base version deals no damage and just notes the push for the next RigidbodyMove. Hit from an
// offset of (3, 4) with repel 10, the wish is (6, 8), of which RigidbodyMove uses the 6.
void OrganismBase::OnDamage(float /*value*/, Vec3 worldPos, float repel) {
    if (repel <= 0) return;
    Vec2 away = (gameObject()->position() - worldPos).xy().Normalized();
    desiredRepelled = true;
    desiredRepelledDirction = Vec3(away * repel);
}

// The cause is readable in pendingDamageCause only during the inner call, which lets overrides of
// the three-argument form see it without taking another parameter.
void OrganismBase::OnDamage(float value, Vec3 worldPos, float repel, eDamageCause cause) {
    pendingDamageCause = cause;
    OnDamage(value, worldPos, repel);
    pendingDamageCause = eDamageCause::None;
}

// Returns true just for the hit that kills; a hit on a creature already dead changes nothing and
// returns false.
bool OrganismBase::ApplyDamage(float value, Vec3 worldPos, float repel, float deadDelay) {
    if (isDead) return false;
    // The class name is needed here: a plain virtual call would reach the derived OnDamage, which
    // calls ApplyDamage again without end.
    OrganismBase::OnDamage(value, worldPos, repel);
    if (AddOnSubHP_OutIsDead(-value)) {
        Dead(deadDelay);
        return true;
    }
    OnHit(value, worldPos);
    return false;
}

// Takes a signed change, so damage arrives negated: 10 health and -3 leave 7, and -15 stops at 0
// and reports death. Healing is capped at maxHP.
bool OrganismBase::AddOnSubHP_OutIsDead(float value) {
    currentHP = std::clamp(currentHP + value, 0.0f, maxHP);
    UpdateHPSprite();
    return currentHP <= 0;
}

void OrganismBase::SubHPDisposable() {
    // Each change of health restarts the wait, so the bar stays up until kShowHPTime has passed
    // since the last one.
    showHPDisposable.Dispose();
    showHPDisposable = engine::CurrentScheduler().Delay(kShowHPTime, [this] {
        if (hpSpriteRoot) hpSpriteRoot->SetActive(false);
        showHPDisposable.Dispose();
    });
}

void OrganismBase::UpdateHPSprite() {
    if (!hpSprite) return;
    SubHPDisposable();
    if (hpSpriteRoot) hpSpriteRoot->SetActive(true);
    float f = maxHP > 0 ? std::clamp(currentHP / maxHP, 0.0f, 1.0f) : 0.0f;
    float w = hpSpriteStartWidth;
    hpSprite->SetSize({f * w, hpSprite->size().y});
    // The bar shrinks toward its left end.
    Vec3 p = hpSprite->gameObject()->localPosition();
    // Moves the centre left by half the lost width. With w = 2 and a quarter of the health, the
    // fill is 0.5 wide and centred at -0.75, so its left end stays at -1, where it is at full
    // health.
    p.x = f * w * 0.5f - w * 0.5f;
    hpSprite->gameObject()->SetLocalPosition(p);
}

void OrganismBase::Dead(float delayRecycleTime) {
    if (isDead) return;
    // Set before OnDie and the timer, so that a further call, even one made from within OnDie,
    // returns at once and the creature drops its items once.
    isDead = true;
    inputDirction = {};
    desiredVelocity = {};
    PlayAnim("die");
    OnDie();
    // The wait belongs to comp, so clearing comp through Init or OnDestroy cancels the drop and
    // the removal together.
    engine::CurrentScheduler()
        .Delay(delayRecycleTime,
               [this] {
                   Drop();
                   OnRecycle();
               })
        .AddTo(comp);
}

void OrganismBase::Drop() {
    if (dropItems.empty()) return;
    // Weights act as slices of a running sum. With weights 3 and 7, a draw of 2 takes the first
    // entry and 3 takes the second, as 3 > 3 fails and 10 > 3 holds; a draw of 10 would pass both
    // and drop nothing.
    int32_t r = engine::Random::Range(0, dropTotalWeights + 1);
    int32_t sum = 0;
    const OrganismDropData* drawn = nullptr;
    for (const OrganismDropData& d : dropItems) {
        sum += d.weights;
        if (sum > r) {
            drawn = &d;
            break;
        }
    }
    // A negative id or a count of zero or less can win the draw and still yield nothing, so such
    // an entry works as a blank.
    if (!drawn || drawn->id < 0 || drawn->count <= 0 || !itemService) return;
    const ItemConfig* config = itemService->GetItemConfig(drawn->id);
    if (!config) {
        engine::Log::Error("{}: drop item {} is not in ItemConfigs", gameObject()->name(), drawn->id);
        return;
    }
    Vec3 at = gameObject()->position();
    for (int32_t n = 0; n < drawn->count; ++n)
        itemService->SpawnPickup(*config, at);
}

void OrganismBase::OnRecycle() {
    if (body) {
        body->SetVelocity({0, 0});
        // A kinematic body ignores gravity, so the parked creature does not fall away while it
        // waits in the pool.
        body->SetBodyType(engine::RigidbodyType2D::Kinematic);
    }
    if (poolManager)
        poolManager->Recycle(gameObject());
    else
        engine::GameObject::Destroy(gameObject());
    comp.Clear();
    showHPDisposable.Dispose();
}

void OrganismBase::OnDestroy() {
    // Marks it dead so that a late call to Dead or ApplyDamage returns without starting new timers
    // on an object being removed.
    isDead = true;
    comp.Clear();
    showHPDisposable.Dispose();
}

// Facing is held in the sign of root's x scale: unrotated, a scale of 1 gives (1, 0) and -1 gives
// (-1, 0). The object's rotation, in degrees, turns that vector; no root or a zero scale gives the
// zero vector.
Vec3 OrganismBase::GetDirction() const {
    if (!root) return {};
    float sx = root->localScale().x;
    if (sx == 0) return {};
    float rad = gameObject()->rotation() * 3.14159265f / 180.0f;
    Vec3 right{std::cos(rad), std::sin(rad), 0};
    return sx > 0 ? right : -right;
}

void OrganismBase::ReSetRootDirction() {
    if (!root) return;
    Vec3 s = root->localScale();
    s.x = std::abs(s.x);
    root->SetLocalScale(s);
}

// Applies the wishes gathered since the last step, in an order that matters: steering first, then
// jump and knock-back on top, so that the acceleration limit does not swallow the push.
void OrganismBase::RigidbodyMove(bool isAI) {
    if (!body) return;
    const float dt = engine::Time::kFixedDeltaTime;
    velocity = body->velocity();
    velocity.x = MoveTowards(velocity.x, desiredVelocity.x, maxAcceleration * dt);
    // Vertical speed is steered only while climbing upward; otherwise it is left to gravity and
    // the jump below.
    if (desiredClimb && desiredVelocity.y > 0)
        velocity.y = MoveTowards(velocity.y, desiredVelocity.y, maxRunSpeed);

    if (isAI) {
        roleCenterPoint = gameObject()->position() + roleCenterUpOffset;
        Vec3 facing = GetDirction();
        // The ray looks where the creature faced at the end of the last step, since the turn
        // toward inputDirction comes further down. A creature with no wish to move does not jump
        // at walls.
        if (desiredVelocity.x != 0 && (facing.x != 0 || facing.y != 0)) {
            for (const auto& hit :
                 engine::Physics2D::RaycastAll(roleCenterPoint.xy(), facing.xy(), 1, blockLayer)) {
                engine::GameObject* obj = hit.collider->gameObject();
                if (!obj || obj == gameObject() || obj->IsChildOf(gameObject()) || hit.collider->isTrigger())
                    continue;
                // A wall ahead: jump at it.
                desiredJump = true;
                break;
            }
        }
    }

    if (desiredJump) {
        // The wish is used up even in the air, so a jump asked for too early is not saved for the
        // landing.
        desiredJump = false;
        // The speed limit keeps a creature that is already rising from adding a second jump while
        // it still touches the ground.
        if (onGround && velocity.y <= 0.1f) {
            float g = engine::Physics2D::gravity().y;
            // The speed needed to rise jumpHeight under gravity is the root of 2gh: for gravity
            // -9.81 and height 2 it is the root of 39.24, about 6.26. The max avoids the root of a
            // negative number if gravity points up.
            velocity.y += std::sqrt(std::max(0.0f, jumpHeight * g * -2.0f));
        }
    }
    if (desiredRepelled) {
        desiredRepelled = false;
        // Knock-back pushes sideways only.
        velocity.x += desiredRepelledDirction.x;
    }
    if (inputDirction.x != 0 && root) {
        Vec3 s = root->localScale();
        // Only the sign changes, so the size of the scale is kept, and with no input the creature
        // goes on facing the way it last did.
        s.x = Sign(inputDirction.x) * std::abs(s.x);
        root->SetLocalScale(s);
    }
    body->SetVelocity(velocity);
    // Contacts have to prove the ground again before the next step; without this a creature that
    // walked off a ledge could still jump.
    onGround = false;
}

void OrganismBase::EvaluateCollision(const engine::Collision2D& collision) {
    // A contact counts as ground when its normal leans less than about 26 degrees from straight
    // up, so walls and steep slopes do not allow a jump. This only ever sets the flag;
    // RigidbodyMove clears it.
    for (const engine::ContactPoint2D& contact : collision.contacts())
        if (contact.normal.y >= 0.9f) onGround = true;
}

void OrganismBase::OnCollisionEnter2D(const engine::Collision2D& collision) {
    EvaluateCollision(collision);
    if (onCollisionEnterCallBack) onCollisionEnterCallBack(collision);
}

void OrganismBase::OnCollisionStay2D(const engine::Collision2D& collision) {
    EvaluateCollision(collision);
    if (onCollisionStayCallBack) onCollisionStayCallBack(collision);
}

// Alternates between pausing and walking to a random column. Picking a new target takes a frame of
// its own with no input, and the walk starts on the next call.
void OrganismBase::RandomMove(Vec2& input) {
    input = {};
    const float dt = engine::CurrentTime().deltaTime;
    if (idleDurction > 0) {
        idleDurction -= dt;
        return;
    }
    Vec3 position = gameObject()->position();
    if (isRandomMoveing) {
        randomMoveDurction += dt;
        // A target that cannot be reached (a wall, a pit) is given up; this frame still steers.
        if (randomMoveDurction > kMaxRandomMoveTime) isRandomMoveing = false;
        // The target is taken at the creature's own height, so steps or falls on the way do not
        // keep it from arriving.
        Vec3 level{randomMoveTarget.x, position.y, randomMoveTarget.z};
        if (Vec3::Distance(position, level) < 0.1f) {
            idleDurction = engine::Random::Range(1.0f, randomIdleMaxDurction);
            isRandomMoveing = false;
        }
        if (randomMoveTarget.x > position.x)
            input.x = 1;
        else if (randomMoveTarget.x < position.x)
            input.x = -1;
        return;
    }
    randomMoveDurction = 0;
    int k = engine::Random::Range(-randomWalkRange, randomWalkRange);
    randomMoveTarget = position;
    // Rounds to a whole column: from x = 4.3 with k = -2 the target is 2.3, rounded to 2.
    randomMoveTarget.x = static_cast<float>(engine::RoundToInt(position.x + static_cast<float>(k)));
    isRandomMoveing = true;
}

// Decides with the state of the last frame and then updates it, so a player just noticed is chased
// from the next call on. The two radii keep the chase from flickering: with vigilanceRadius 5 and
// maxFollowRadius 8, a player at 6 is ignored by a wanderer but still followed by a chaser.
void OrganismBase::EnemyActionUpdate(Vec3 target, Vec2& input) {
    input = {};
    if (isDead) return;
    Vec3 d = target - (gameObject()->position() + roleCenterUpOffset);
    float distance = d.Length();
    float keepRange;
    if (isFollowing) {
        isRandomMoveing = false;
        input.x = Sign(d.x);
        if (distance < attackRadius) input.x = 0; // stand and fight
        keepRange = maxFollowRadius;
    } else {
        RandomMove(input);
        keepRange = vigilanceRadius;
    }
    isFollowing = distance < keepRange;
    float speed = isFollowing ? maxRunSpeed : maxWalkSpped;
    desiredVelocity = {input.x * speed, 0, 0};
    // Called after desiredVelocity is set, so an Attack that stops the creature has the last word.
    if (distance < attackRadius) Attack(attackPower);
    if (gameService && gameService->IsProcessing() && !gameService->isSandBox &&
        gameObject()->position().y < kLevelFallOutHeight)
        engine::GameObject::Destroy(gameObject());
}

void OrganismBase::CheckLevelComplete() {
    // -1 stands for no check scheduled, as in the sandbox or when the game is not running.
    checkLevel = -1;
    if (!gameService || !gameService->IsProcessing() || gameService->isSandBox || !userDataService) return;
    checkLevel = userDataService->GetLevel();
    delayCheckLevelCompleteDisposable.Dispose();
    // The check outlives the creature: one removed before it fires still counts. So it holds what
    // it needs, not the creature.
    bool isEnemy = IsMonster();
    delayCheckLevelCompleteDisposable = engine::CurrentScheduler().Delay(
        0.5f, [game = gameService, user = userDataService, map = mapManager, level = checkLevel, isEnemy] {
            // The level is compared again because half a second is enough for the next one to
            // begin, and an old death must not count toward it.
            if (game->IsProcessing() && user->GetLevel() == level && isEnemy && map)
                map->UpdateMonsterCount();
        });
}

bool OrganismBase::IsMonster() const {
    // Parked pool copies carry their kind's name ("Enemey_0"), not their template's ("Enemy_..."),
    // so the kind counts as well as the name.
    return IsMonsterKind(poolType) || IsMonsterName(gameObject()->name());
}

// Every state but "idle" and "move" counts as a one-shot while it plays, including "die".
bool OrganismBase::OneShotPlaying() const {
    if (!animator || !animator->IsPlaying()) return false;
    const std::string& current = animator->currentState();
    return current != "idle" && current != "move";
}

void OrganismBase::SetAnimState(int state) {
    // Remembered even when the animator is busy, so that the end of the one-shot can pick up the
    // latest wish.
    animState_ = state;
    // A strike, a hit or a rise plays out first; its end hands over to this state.
    if (animator && !OneShotPlaying()) animator->SetInteger("State", state);
}

void OrganismBase::SetAnimator(engine::Animator* a) {
    animator = a;
    if (!animator) return;
    animator->onStateEnd = [this](const std::string& ended) {
        // The end of "die" starts nothing, so a dead creature does not stand up again before its
        // removal.
        if (ended == "die" || isDead || !animator) return;
        animator->SetInteger("State", animState_);
        PlayAnim(animState_ == kStateMove ? "move" : "idle");
    };
}

void OrganismBase::PlayAnim(const std::string& state) {
    // A state the animator lacks is skipped, so creatures without some animation can share the
    // same calls.
    if (animator && animator->HasState(state)) animator->Play(state, true);
}

// The conversion needs the full class definition and may shift the pointer, as OrganismBase has
// several bases; null stays null.
WorldCreature* AsWorldCreature(OrganismBase* creature) { return creature; }
