/*
 * Runs the creature the user steers. OnUpdate turns keys, pad and taps into wishes (direction,
 * climb, jump), bus messages add to the same fields, and OnFixedUpdate lets the base class move
 * the body by them. Taps break or place blocks within reach, a swing strikes one creature, and the
 * trigger callbacks remember the bed, TNT, sign or ladder that a later button message acts on. The
 * game state decides whether the body is simulated and the figure shown. Init has to come before
 * play, as it finds the services and subscribes; a skin can be changed at any time through
 * UpdateSkin.
 */
#include "creatures/Player.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "core/GameLanuncher.h"
#include "core/GameService.h"
#include "core/GameSounds.h"
#include "core/GlobalEvent.h"
#include "creatures/PartAnimator.h"
#include "creatures/PlayerManager.h"
#include "data/ItemService.h"
#include "data/UserDataService.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraFollow.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/util/Log.h"
#include "world/BaseBlock.h"
#include "world/BaseItem.h"
#include "world/BlockFeedback.h"
#include "world/Block_TNT.h"
#include "world/Block_Tips.h"
#include "world/LayerMask.h"
#include "world/MapManager.h"
#include "world/MapService.h"
#include "world/TemplateField.h"

BW_REGISTER_COMPONENT(Player);

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {
constexpr int32_t kWeaponItemType = 1;
constexpr int32_t kFoodItemType = 2;
constexpr const char* kSleepMarkPath = "SleepMark";

float Sign(float v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); }

// The block whose own collider lies at the point: trigger ranges of a TNT or a workbench that
// reach into a neighbouring cell do not count as a block there.
BaseBlock* StandingBlockIn(const std::vector<engine::Collider2D*>& colliders) {
    for (engine::Collider2D* c : colliders) {
        GameObject* obj = c->gameObject();
        auto* block = obj ? obj->GetComponent<BaseBlock>() : nullptr;
        // A block switched off or being destroyed no longer fills its cell, even if its collider
        // is still found in this frame.
        if (block && block->active && !obj->IsDestroying()) return block;
    }
    return nullptr;
}
} // namespace

void Player::Deserialize(const nlohmann::json& fields) {
    OrganismBase::Deserialize(fields);
    const std::string owner = TypeName();
    ReadTemplateField(fields, "directAttackPower", directAttackPower, owner);
    ReadTemplateField(fields, "clickRaduis", clickRaduis, owner);
    LayerMask::Read(fields, "pickItemLayer", pickItemLayer, owner);
    LayerMask::Read(fields, "workbenchLayer", workbenchLayer, owner);
    LayerMask::Read(fields, "bedLayer", bedLayer, owner);
    LayerMask::Read(fields, "TNTlayer", TNTlayer, owner);
    LayerMask::Read(fields, "climbLayer", climbLayer, owner);
    LayerMask::Read(fields, "flageLayer", flageLayer, owner);
    LayerMask::Read(fields, "tipsLayer", tipsLayer, owner);
}

// ---- preparation ---------------------------------------------------------------------------------

void Player::Init() {
    // First, because the body, its collider and the services used below are set up by the base
    // class.
    OrganismBase::Init();
    // Keeps the body from falling until OnGameStateChanged, called at the end, picks the type that
    // fits the game state.
    if (body) body->SetBodyType(engine::RigidbodyType2D::Kinematic);
    if (auto* l = GameLanuncher::Ins()) {
        mapService = l->GetService<MapService>();
        playerManager = l->GetManager<PlayerManager>();
        mainCamera = l->mainCamera;
        if (l->cameraFollow) l->cameraFollow->AddTarget(gameObject());
    }
    if (!mainCamera) mainCamera = engine::Camera::main();
    userData = userDataService ? userDataService->userData.get() : nullptr;
    sleepMark_ = gameObject()->Find(kSleepMarkPath);
    SubscribeBus();
    // Reads userData and sleepMark_, so it has to follow the lines that set them.
    ReSetState();

    if (bodyCollider) {
        // The swing box is attackRadius wide and as tall as the collider, and its centre lies
        // collider width times attackRadius ahead. With a collider 0.8 wide and a radius of 1 the
        // centre is 0.8 ahead, so the box covers 0.3 to 1.3 in front of the player.
        Vec2 size = bodyCollider->bounds().size;
        attackPointOffsetX = size.x * attackRadius;
        attackBox = {attackRadius, size.y};
    }

    // Emptied first, so a second Init does not leave two listeners answering each state change.
    stateSub_.Clear();
    if (gameService) {
        gameService->SubOnGameStateChange([this](const eGameState& s) {
                        OnGameStateChanged(s == eGameState::Processing, s == eGameState::NotStarted);
                    }).AddTo(stateSub_);
        // The state the game is already in is applied by hand, so body and figure fit it before
        // the first change arrives.
        OnGameStateChanged(gameService->IsProcessing(), gameService->IsNotStarted());
    }
}

void Player::SubscribeBus() {
    GlobalEvent& bus = GlobalEvent::Ins();
    // The lambdas below hold this, so each is registered with the player's life token; OnDestroy
    // has no list of them to clear.
    engine::LifeToken life = Life();
    bus.Listen<eGlobalEvent::PlayerJump>([this] { UIDesiredJump(); }, life);
    bus.Listen<eGlobalEvent::PlayerAttack>([this] { PlayerAttack(); }, life);
    bus.Listen<eGlobalEvent::PlayerStop>([this] { MoveStop(); }, life);
    bus.Listen<eGlobalEvent::PlayerSleep>([this] { PlayerSleep(); }, life);
    bus.Listen<eGlobalEvent::PlayerEdibleItem>([this] { EdibleItem(); }, life);
    bus.Listen<eGlobalEvent::PlayerIgniteTNT>([this] { PlayerIgniteTNT(); }, life);
    bus.Listen<eGlobalEvent::CheckPlayerWeapon>([this] { ChangeSelectItemToCheckWeapon(); }, life);
    bus.Listen<eGlobalEvent::PlayerMove>([this](Vec2 d) { SetInputDirction(d); }, life);
    bus.Listen<eGlobalEvent::PlayerInputContent>([this](std::string text) { PlayerInputContent(text); }, life);
}

void Player::OnGameStateChanged(bool processing, bool notStarted) {
    if (body) {
        // Before a game the body is kinematic and out of the simulation. In every other state, the
        // result included, it is dynamic, so a player who was in the air can still land behind the
        // result window.
        body->SetBodyType(notStarted ? engine::RigidbodyType2D::Kinematic : engine::RigidbodyType2D::Dynamic);
        // Hidden between games, the player touches nothing (no pickups, beds or flags).
        body->SetSimulated(!notStarted);
    }
    if (processing) {
        ChangeSelectItemToCheckWeapon();
    } else {
        // Wishes waiting for the next physics step are dropped, so a jump or knock-back from the
        // last moment of play does not fire after it.
        if (body) body->SetVelocity({0, 0});
        desiredVelocity = {};
        desiredClimb = false;
        desiredJump = false;
        desiredRepelled = false;
        desktop_.Reset();
    }
    // Shown through the result of a game as well, so the last moment (a fall, the win at the flag)
    // stays on screen behind the result window.
    ShowFigure(!notStarted);
}

void Player::ShowFigure(bool shown) {
    if (root) root->SetActive(shown);
    // The mark hangs under the player and not under Root, so hiding Root would leave it on screen.
    // Showing it is left to OnUpdate.
    if (!shown && sleepMark_) sleepMark_->SetActive(false);
}

void Player::ReSetState() {
    bool sandBox = gameService && gameService->isSandBox;
    // A sandbox game starts at full health, a level with the health stored in the user data, cut
    // to maxHP. With maxHP 10 a stored 7 gives 7 and a stored 15 gives 10, while 0 is logged and
    // gives 10.
    currentHP = maxHP;
    if (!sandBox && userData) {
        // A stored value outside the bar is not one the game wrote.
        float stored = userData->levelHP;
        if (stored > 0) currentHP = std::min(stored, maxHP);
        else engine::Log::Error("玩家记录的 levelHP {} 无效; 使用满血 {}", stored, maxHP);
    }
    inputDirction = {};
    velocity = {};
    desiredVelocity = {};
    if (body) body->SetVelocity({0, 0});
    isDead = false;
    deathCause_ = eDamageCause::None;
    desiredRepelled = false;
    desiredClimb = false;
    desiredJump = false;
    sleeping = false;
    if (sleepMark_) sleepMark_->SetActive(false);
    // Played outright because a figure left in "die" holds that pose; the "State" parameter is
    // then set to match.
    PlayAnim("idle");
    SetAnimState(kStateIdle);
    PublishHP();
    ReSetRootDirction();
}

void Player::ReSetPoition(Vec3 p) {
    gameObject()->SetPosition(p);
    // The camera is sent to the new place, and the step sounds, which are fed with the position in
    // OnFixedUpdate, start afresh because a teleport is no walk.
    if (auto* l = GameLanuncher::Ins()) l->CaemraToTarget(p.xy());
    sounds_.Reset();
}

void Player::PublishHP() {
    // The bar receives a share and not points: 3 of 12 is sent as 0.25. A maxHP of zero gives an
    // empty bar instead of a division by zero.
    float f = maxHP > 0 ? currentHP / maxHP : 0.0f;
    GlobalEvent::Ins().Publish<eGlobalEvent::UI_GameProcessing_UpdatePlayerHPShow>(f);
}

// ---- skin ----------------------------------------------------------------------------------------

void Player::UpdateSkin(GameObject* skinObject) {
    if (!skinObject) return;
    // Looked up here as well, so a skin can be put on before Init has found Root.
    if (!root) root = gameObject()->Find("Root");
    if (!root) {
        engine::Log::Error("Player: no Root object to dress");
        return;
    }
    // Passing the skin already worn destroys nothing and only sets it up again; a different one
    // replaces and destroys the old figure.
    if (skinObject != currentSkinInstance.Get()) {
        UnloadSkinInstance();
        currentSkinInstance = skinObject;
    }
    skinObject->SetParent(root, false);
    skinObject->SetLocalPosition({0, 0, 0});
    skinObject->SetLocalRotation(0);
    skinObject->SetLocalScale({kSkinScale, kSkinScale, kSkinScale});

    auto* figureAnimator = skinObject->GetComponent<engine::Animator>();
    if (figureAnimator) figureAnimator->speed = 1;
    SetAnimator(figureAnimator);
    // Cleared before the search, so a figure without a "sword" does not keep a pointer into the
    // previous one.
    playerWeaponSprite = nullptr;
    if (GameObject* sword = skinObject->FindDeep("sword")) playerWeaponSprite = sword->GetComponent<engine::SpriteRenderer>();

    // The figure's limbs move by the keyframes its template carries.
    if (!skinObject->GetComponent<PartAnimator>())
        if (auto* assets = engine::Assets::Current())
            if (assets->Exists(engine::AssetKind::Template, skinObject->name()))
                if (auto t = assets->LoadTemplateNow(skinObject->name()))
                    PartAnimator::AttachFromTemplate(skinObject, t->json());

    // The new figure takes up what the player is doing.
    bool moving = inputDirction.x != 0 || inputDirction.y != 0;
    SetAnimState(moving ? kStateMove : kStateIdle);
    // Death goes before sleep and sleep before movement, so a skin changed on a dead or sleeping
    // player does not stand up.
    if (isDead) PlayAnim("die");
    else if (sleeping) PlayAnim("sleep");
    else PlayAnim(moving ? "move" : "idle");
    // Outside play the weapon picture can wait, as OnGameStateChanged refreshes it when play
    // begins.
    if (gameService && gameService->IsProcessing()) ChangeSelectItemToCheckWeapon();
}

void Player::UnloadSkinInstance() {
    GameObject* old = currentSkinInstance.Get();
    currentSkinInstance.Reset();
    if (!old) return;
    // The animator is let go before its figure is destroyed, but only if it belongs to that
    // figure.
    if (animator && animator->gameObject() == old) SetAnimator(nullptr);
    playerWeaponSprite = nullptr;
    GameObject::Destroy(old);
}

// ---- frame logic ---------------------------------------------------------------------------------

void Player::OnUpdate() {
    // Counted before the early returns below, so the pause between swings also runs down while the
    // player is dead or no game is in play.
    if (attackCDTime > 0) attackCDTime -= engine::CurrentTime().deltaTime;
    // Also done for a dead player, so the button of a vanished TNT or sign goes away.
    ForgetVanishedThings();
    // Follows the sleeping flag every frame; code that wakes the player only has to clear the
    // flag.
    if (sleepMark_) sleepMark_->SetActive(sleeping && root && root->activeSelf());
    if (isDead) {
        outline_.Hide();
        return;
    }

    // Input acts only during play: before a game the world is empty, after it the result is shown.
    bool playing = gameService && gameService->IsProcessing();
    engine::Input* input = engine::Input::Current();
    // Under the pause window the game's time stands still, and keys and taps wait until it runs:
    // a walk held when it opened stops, a jump is not stored for later.
    bool frozen = engine::CurrentTime().timeScale <= 0;
    if (playing && input) {
        if (frozen) {
            desktop_.Release(*this);
            pad_.Release(*this);
        } else {
            desktop_.Update(*input, *this);
            pad_.Update(*input, *this, engine::CurrentTime().deltaTime);
        }
    } else {
        // Only the pad is let go here, since OnGameStateChanged has already reset the desktop
        // input when play ended.
        pad_.Release(*this);
    }

    // Worked out before the return below, so a direction released by the pause stops the walk.
    // Vertical input counts only on a ladder: with maxRunSpeed 4 the input (1, 1) gives (4, 0) on
    // the ground and (4, 4) while climbing.
    desiredVelocity = {inputDirction.x * maxRunSpeed, desiredClimb ? maxRunSpeed * inputDirction.y : 0, 0};
    if (!playing || !input || frozen) {
        outline_.Hide();
        return;
    }

    // The wish is raised and not lowered here, because a frame may pass without a physics step and
    // the press must not be lost.
    if (PlayerDesktopInput::JumpPressed(*input)) desiredJump = true;
    // The tap comes before the outline, so the outline already shows what the tap has changed.
    if (IsTouch() && mainCamera) TapAtWorldPoint(mainCamera->ScreenToWorld(GetTouchPosition().xy()));
    UpdateOutline(*input);

    if (mapManager && gameObject()->position().y < mapManager->deadZoneY) {
        // A fall ends the game without passing through Dead and no hit carries its reason, so the
        // cause is written here, before GameFinished tells others.
        if (!isDead) deathCause_ = eDamageCause::Fall;
        gameService->GameFinished(false);
    }
}

void Player::OnFixedUpdate() {
    if (isDead) return;
    // The contacts of the last step, before the move forgets them.
    bool grounded = onGround;
    Vec2 before = body ? body->velocity() : Vec2{};
    RigidbodyMove(false);
    // Step receives the velocity from both sides of the move. The block lookup is passed as a
    // function, so its physics query runs only if Step asks for it.
    sounds_.Step(grounded, before, velocity, gameObject()->position().xy(), engine::Time::kFixedDeltaTime,
                 [this] { return ItemUnderFoot(); });
}

int32_t Player::ItemUnderFoot() const {
    // Probes a quarter unit below the position. Standing on a block in cell 4, whose top is at
    // 4.5, the probe lies at 4.25 and so inside that block. Over empty air the answer is -1.
    Vec2 below = gameObject()->position().xy() - Vec2{0, 0.25f};
    BaseBlock* block = StandingBlockIn(engine::Physics2D::OverlapPointAll(below, blockLayer, false));
    return block ? block->itemID : -1;
}

void Player::UpdateOutline(const engine::Input& input) {
    // The mouse over the world: a finger has no place to hover, and a control under the mouse takes the tap.
    if (input.touchCount() > 0 || !mainCamera || input.IsPointerOverUI(input.mousePosition())) {
        outline_.Hide();
        return;
    }
    // PreviewTap uses the same reach, block lookup and placing rule as a real tap, so a change to
    // one has to be made in the other.
    outline_.Show(gameObject()->parent(), PreviewTap(mainCamera->ScreenToWorld(input.mousePosition())));
}

bool Player::IsTouch() const {
    const engine::Input* input = engine::Input::Current();
    if (!input) return false;
    if (input->touchCount() > 0) {
        // The newest finger decides, so a tap on the world counts while another finger holds the
        // movement pad. The mouse is asked only when no finger is down.
        const engine::Touch& last = input->GetTouch(input->touchCount() - 1);
        return last.phase == engine::TouchPhase::Began && !input->IsPointerOverUI(last.position);
    }
    return input->GetMouseButtonDown(0) && !input->IsPointerOverUI(input->mousePosition());
}

Vec3 Player::GetTouchPosition() const {
    // Has to choose the same pointer as IsTouch, or OnUpdate would check one finger and tap at the
    // place of another.
    const engine::Input* input = engine::Input::Current();
    if (!input) return {};
    if (input->touchCount() > 0) return Vec3(input->GetTouch(input->touchCount() - 1).position);
    return Vec3(input->mousePosition());
}

// Reach is measured from one unit above the position, not from the feet: a player at (3, 5)
// reaches around (3, 6).
Vec2 Player::ReachCenter() const { return (gameObject()->position() + Vec3{0, 1, 0}).xy(); }

bool Player::TapAtWorldPoint(Vec2 p) {
    // A point exactly at clickRaduis is already out of reach; PreviewTap draws the same line with
    // its strict comparison.
    if (Vec2::Distance(ReachCenter(), p) >= clickRaduis) return false;
    // A tap on a block breaks it in one blow, whatever is selected.
    if (BaseBlock* block = BlockAt(p)) {
        GameObject* where = block->gameObject();
        // Place, picture and parent are copied before the block is broken, because the effect
        // needs them when the block may no longer have them.
        const Vec3 at = where->position();
        const std::string picture = block->spriteRenderer ? block->spriteRenderer->sprite() : std::string();
        GameObject* parent = where->parent();
        // A block that refuses to break also ends the tap: nothing is placed into an occupied cell
        // and no effect is shown.
        if (!block->BlockOnDestroy(true)) return false;
        BlockBreakFx::Spawn(parent, at, picture);
        return true;
    }
    return PlaceSelectedItem(p);
}

BaseBlock* Player::BlockAt(Vec2 p) const {
    std::vector<engine::Collider2D*> at;
    // The direction is zero, so the ray does not travel and serves as a probe of the point p.
    for (const engine::RaycastHit2D& hit : engine::Physics2D::RaycastAll(p, {0, 0}, kTapProbeLength, blockLayer))
        at.push_back(hit.collider);
    return StandingBlockIn(at);
}

TapPreview Player::PreviewTap(Vec2 p) const {
    TapPreview out;
    // Reach is reported on its own; the action below is worked out for points out of reach too, so
    // the reader has to check both.
    out.inReach = Vec2::Distance(ReachCenter(), p) < clickRaduis;
    // Cells are centred on whole numbers, so a tap at (2.6, 4.3) means cell (3, 4).
    Vec3 cell{static_cast<float>(engine::RoundToInt(p.x)), static_cast<float>(engine::RoundToInt(p.y)), 0};
    out.cell = cell.xy();
    if (BaseBlock* block = BlockAt(p)) {
        // A block that cannot be broken takes the tap and does nothing.
        if (block->itemConfig.CanDestroy != 0) {
            out.action = TapPreview::Action::Break;
            out.cell = block->gameObject()->position().xy();
        }
        return out;
    }
    if (PlaceableSelected(cell)) out.action = TapPreview::Action::Place;
    return out;
}

const ItemConfig* Player::PlaceableSelected(Vec3 cell) const {
    // Answers the item's config if it can be placed, otherwise none. Whether the cell itself is
    // free is not asked here; both callers have tried BlockAt first.
    if (!userDataService || !itemService) return nullptr;
    ItemData selected = userDataService->GetCurrentSelectItemData();
    const ItemConfig* config = selected.HasData() ? itemService->GetItemConfig(selected.id) : nullptr;
    if (!config || config->CanPlace != 1) return nullptr;
    if (config->ID == kBedItemID) {
        // The bed needs the cell beyond it, on the side away from the player, to be free.
        float away = cell.x > gameObject()->position().x ? 1.0f : -1.0f;
        std::vector<engine::Collider2D*> beyond;
        // For a player at x 2 and a bed going to cell 4, the ray runs from 4 towards 5 and a block
        // standing there forbids the bed.
        for (const engine::RaycastHit2D& hit : engine::Physics2D::RaycastAll(cell.xy(), {away, 0}, 1, blockLayer))
            beyond.push_back(hit.collider);
        if (StandingBlockIn(beyond)) return nullptr;
    }
    return config;
}

bool Player::PlaceSelectedItem(Vec2 p) {
    Vec3 cell{static_cast<float>(engine::RoundToInt(p.x)), static_cast<float>(engine::RoundToInt(p.y)), 0};
    const ItemConfig* config = PlaceableSelected(cell);
    if (!config) return false;
    ItemData selected = userDataService->GetCurrentSelectItemData();
    float playerX = gameObject()->position().x;
    // The same side as in PlaceableSelected: the bed extends away from the player, into the cell
    // found free there. Both comparisons have to change together, and BedSpot reads the side back
    // from this sign.
    float scaleX = config->ID == kBedItemID ? (playerX < cell.x ? 1.0f : -1.0f) : 1.0f;
    GameObject* obj = itemService->GetBlock(config->ID);
    auto* block = obj ? obj->GetComponent<BaseBlock>() : nullptr;
    if (!block) {
        engine::Log::Error("Player: no block can be made for item {}", config->ID);
        // An object without a block component cannot be used and is removed, so it does not stay
        // behind in the world.
        if (obj) GameObject::Destroy(obj);
        return false;
    }
    obj->SetPosition(cell);
    Vec3 scale = obj->localScale();
    // Only the sign is chosen and the size is kept, so an object that arrives already mirrored is
    // turned the right way too.
    scale.x = scaleX * std::abs(scale.x);
    obj->SetLocalScale(scale);
    // Place and facing are set by now, so whatever Init does with them works on the final cell.
    block->Init(*config);
    // The item is paid for only once the block stands; every return above leaves the inventory as
    // it was.
    userDataService->SubItem(selected, 1);
    GameSounds::BlockPlace(config->ID, cell.xy());
    BlockPlaceFx::Spawn(obj->parent(), cell);
    return true;
}

// ---- movement ------------------------------------------------------------------------------------

void Player::SetInputDirction(Vec2 d) {
    // Any direction message wakes a sleeper, even one of zero length.
    sleeping = false;
    if (isDead) return;
    inputDirction.x = d.x;
    // Up and down pass only while a ladder is touched, so holding up on the ground does not count
    // as moving.
    inputDirction.y = desiredClimb ? d.y : 0;
    bool moving = inputDirction.x != 0 || inputDirction.y != 0;
    // The animation starts only on the change into moving. Direction messages can come in a
    // stream, and replaying "move" for each would hold it at its first frame.
    if (moving && AnimState() != kStateMove) {
        SetAnimState(kStateMove);
        PlayAnim("move");
    }
}

void Player::MoveStop() {
    // The direction is cleared for a dead player too, but the animation is left alone so the "die"
    // pose stays.
    inputDirction = {};
    if (isDead) return;
    SetAnimState(kStateIdle);
    PlayAnim("idle");
}

void Player::UIDesiredJump() { desiredJump = true; }

// Set again by every trigger stay and cleared by an exit. On stacked ladder pieces, leaving one
// clears it and the next stay on the other restores it.
void Player::UpdateClimbState(bool active) { desiredClimb = active; }

Vec3 Player::GetCentralPoint() const { return gameObject()->position() + roleCenterUpOffset; }

// ---- fighting ------------------------------------------------------------------------------------

void Player::PlayerAttack() { Attack(0); }

Vec2 Player::AttackBoxCenter() const {
    // The direction comes from the way the figure faces, so the box changes sides when Root is
    // mirrored.
    return (GetCentralPoint() + GetDirction() * attackPointOffsetX).xy();
}

void Player::Attack(float /*hurt*/) {
    if (isDead || attackCDTime > 0) return;
    // The waiting time starts with the swing itself, so a miss costs as much as a hit.
    attackCDTime = attackCD;
    float damage = directAttackPower;
    const char* animation = "attack01";
    if (userDataService && itemService) {
        ItemData selected = userDataService->GetCurrentSelectItemData();
        const ItemConfig* config = selected.HasData() ? itemService->GetItemConfig(selected.id) : nullptr;
        // A usable weapon replaces the bare-handed damage and does not add to it: with a hand
        // power of 1 and an EffectValue of 5 the blow does 5.
        if (config && config->ItemType == kWeaponItemType && config->CanUse == 1) {
            damage = config->EffectValue;
            animation = "attack02";
        }
    }
    PlayAnim(animation);
    for (engine::Collider2D* c : engine::Physics2D::OverlapBoxAll(AttackBoxCenter(), attackBox, 0, attackLayer)) {
        GameObject* obj = c->gameObject();
        // The box can overlap the player's own colliders, which must not count as the first thing
        // found.
        if (!obj || obj == gameObject() || obj->IsChildOf(gameObject())) continue;
        auto* creature = obj->GetComponentInParent<OrganismBase>();
        if (!creature) return; // what was found first is no creature: the swing meets nothing
        // A creature already dying takes no more hits; the next one in the box does.
        if (creature->isDead) continue;
        GameSounds::Hit(obj->position().xy());
        creature->OnDamage(damage, gameObject()->position(), kSwingRepelPower);
        return; // one creature per swing
    }
}

void Player::OnDamage(float value, Vec3 worldPos, float repel) {
    if (isDead) return;
    // Copied at the start, because a listener of onHurt_ could cause another hit and change the
    // pending reason before it is used below.
    const eDamageCause cause = pendingDamageCause;
    OrganismBase::OnDamage(value, worldPos, repel);
    // A blow (it knocks the hero back) is heard; the slow hunger of survival is not, every five seconds.
    if (value > 0 && repel > 0) GameSounds::Hurt(gameObject()->position().xy());
    // Listeners hear of the hit before the points are taken, so they still see the old health.
    onHurt_.OnNext({value, cause});
    if (AddOnSubHP_OutIsDead(-value)) {
        // Written before Dead, since Dead ends the game at once and whoever reacts to that may ask
        // for the cause.
        deathCause_ = cause;
        Dead(0);
    }
    // Sent after a deadly hit as well, so the bar drops to empty.
    PublishHP();
}

void Player::Dead(float /*delayTime*/) {
    if (isDead) return;
    if (gameService) gameService->GameFinished(false);
    isDead = true;
    sleeping = false;
    if (body) {
        // Done after GameFinished, because the state change it brings makes the body dynamic again
        // in OnGameStateChanged; in the other order the dead player would go on falling.
        body->SetBodyType(engine::RigidbodyType2D::Kinematic);
        body->SetVelocity({0, 0});
    }
    inputDirction = {};
    desiredVelocity = {};
    desiredJump = false;
    desiredRepelled = false;
    PlayAnim("die");
    if (gameService && gameService->isSandBox) {
        // The world is lost with the player; a revive plays on in the running world.
        if (mapService) mapService->DeleteMapData();
    } else if (userData) {
        // Refills the stored health, which ReSetState reads at the start of the next try.
        userData->levelHP = maxHP;
    }
}

// ---- items ---------------------------------------------------------------------------------------

void Player::EdibleItem() {
    if (!userDataService || !itemService) return;
    ItemData selected = userDataService->GetCurrentSelectItemData();
    const ItemConfig* config = selected.HasData() ? itemService->GetItemConfig(selected.id) : nullptr;
    if (!config || config->CanUse != 1) return;
    if (config->ItemType == kFoodItemType) {
        GameSounds::Eat(gameObject()->position().xy());
        // The sum is kept within maxHP: at 8 of 10 a food worth 5 gives 10. The answer is not
        // needed, as only a loss can kill.
        AddOnSubHP_OutIsDead(config->EffectValue);
        PublishHP();
    }
    userDataService->SubItem(selected, 1);
}

void Player::ChangeSelectItemToCheckWeapon() {
    if (!playerWeaponSprite) return;
    const ItemConfig* config = nullptr;
    if (userDataService && itemService) {
        ItemData selected = userDataService->GetCurrentSelectItemData();
        if (selected.HasData()) config = itemService->GetItemConfig(selected.id);
    }
    GameObject* weapon = playerWeaponSprite->gameObject();
    if (!config) {
        weapon->SetActive(false);
        return;
    }
    const std::string* sprite = itemService->GetBlockSprite(config->BlockSpriteIndex);
    playerWeaponSprite->SetSprite(sprite ? *sprite : std::string());
    // The picture is set for any selected item with a config but shown only for a weapon, so other
    // things leave the hand empty.
    weapon->SetActive(config->ItemType == kWeaponItemType);
}

// ---- bed, TNT, signs -----------------------------------------------------------------------------

void Player::PlayerSleep() {
    // The same message lies down and gets up. UpdateBedState relies on this branch to wake a
    // sleeper who has left the bed.
    if (sleeping) {
        PlayAnim("idle");
        sleeping = false;
        return;
    }
    // Without a bed in reach there is nowhere to lie down.
    if (!inBedRange || isDead) return;
    // Half a unit above the spot found by BedSpot: a bed at (4, 5) facing right has its spot at
    // (4.5, 5), and the player lies at (4.5, 5.5).
    Vec3 spot = bedPosition + Vec3{0, 0.5f, 0};
    gameObject()->SetPosition(spot);
    if (body) body->SetVelocity({0, 0});
    inputDirction = {};
    desiredVelocity = {};
    PlayAnim("sleep");
    if (root) {
        Vec3 s = root->localScale();
        // The figure faces against the bed's own direction. Only the sign changes; the size of
        // Root is kept.
        s.x = Sign(-bedDirction) * std::abs(s.x);
        root->SetLocalScale(s);
    }
    sleeping = true;
    // The last bed slept in is where a revive puts the player.
    if (gameService && gameService->isSandBox && mapService) mapService->SavePlayerResetPoint(spot);
}

void Player::UpdateBedState(bool inbed, Vec3 position) {
    bedPosition = position;
    inBedRange = inbed;
    GlobalEvent::Ins().Publish<eGlobalEvent::UI_GameProcessing_UpdateSleepButtonActive>(inbed);
    // Sleeping is true here, so this call can only wake the player and does not lie down again.
    if (!inbed && sleeping) PlayerSleep();
}

void Player::PlayerIgniteTNT() {
    if (Block_TNT* tnt = block_TNT.Get()) tnt->Ignite();
}

void Player::UpdateTNTState(Block_TNT* block) {
    block_TNT = block;
    // Remembers that the button is up. Once the TNT is destroyed the reference is empty, and
    // without this flag nobody could tell that the button still has to be hidden.
    tntShown_ = block != nullptr;
    GlobalEvent::Ins().Publish<eGlobalEvent::UI_GameProcessing_UpdateIgniteTNTButtonActive>(block != nullptr);
}

void Player::PlayerInputContent(const std::string& value) {
    if (Block_Tips* sign = currentInputBlockTips.Get()) sign->SetContent(value);
}

void Player::ForgetVanishedThings() {
    // A TNT that blew up or a sign broken while the player stood at it sends no leave.
    auto gone = [](const engine::Component* c) { return !c || c->gameObject()->IsDestroying(); };
    // The flags let each loss be handled once. With the empty reference alone, the hide message
    // would go out every frame the player stands near nothing.
    if (tntShown_ && gone(block_TNT.Get())) UpdateTNTState(nullptr);
    if (signShown_ && gone(currentInputBlockTips.Get())) LeaveSign();
}

Vec3 Player::BedSpot(const GameObject& bed) const {
    // The bed's position is one end of it, so its middle lies half a unit towards the side given
    // by its scale.
    float facing = bed.localScale().x > 0 ? 1.0f : -1.0f;
    return bed.position() + Vec3{0.5f * facing, 0, 0};
}

// ---- triggers ------------------------------------------------------------------------------------

void Player::OnTriggerEnter2D(engine::Collider2D* other) {
    GameObject* obj = other ? other->gameObject() : nullptr;
    // A thing being destroyed gives nothing more, so one pickup cannot be collected twice while it
    // waits to disappear.
    if (!obj || obj->IsDestroying()) return;
    int layer = obj->layer();
    if (LayerMask::Contains(pickItemLayer, layer)) {
        if (auto* item = obj->GetComponentInParent<BaseItem>()) {
            if (item->IsGold()) {
                if (userDataService) userDataService->AddOnSubGold(1);
                GameSounds::Pickup(obj->position().xy());
                item->ItemOnDestroy();
            } else if (userDataService && userDataService->HasRoomFor(item->GetItemID()) &&
                       userDataService->AddItem(item->GetItemID(), 1)) {
                // A pickup of which nothing fits stays where it lies: taking it would only drop
                // it again at the player's feet, frame after frame.
                GameSounds::Pickup(obj->position().xy());
                // Read before ItemOnDestroy, after which the item's settings may no longer be
                // valid.
                bool weapon = item->itemConfig.ItemType == kWeaponItemType;
                item->ItemOnDestroy();
                // The new weapon may have landed in the selected slot, so the picture in the hand
                // is checked again.
                if (weapon) ChangeSelectItemToCheckWeapon();
            }
        }
    }
    if (LayerMask::Contains(bedLayer, layer)) {
        // Kept for PlayerSleep, which turns the figure by its sign.
        bedDirction = obj->localScale().x;
        UpdateBedState(true, BedSpot(*obj));
    }
    if (LayerMask::Contains(workbenchLayer, layer) && playerManager) playerManager->SetPlayerState(true);
    if (LayerMask::Contains(TNTlayer, layer))
        if (auto* tnt = obj->GetComponentInParent<Block_TNT>()) UpdateTNTState(tnt);
    if (LayerMask::Contains(flageLayer, layer) && mapManager) mapManager->LevelClear();
}

void Player::OnTriggerStay2D(engine::Collider2D* other) {
    GameObject* obj = other ? other->gameObject() : nullptr;
    if (!obj || obj->IsDestroying()) return;
    int layer = obj->layer();
    if (LayerMask::Contains(climbLayer, layer)) UpdateClimbState(true);
    // The first sign touched stays the one being edited until it is left or vanishes; a second
    // sign beside it does not take over the input.
    if (LayerMask::Contains(tipsLayer, layer) && !currentInputBlockTips) {
        if (auto* sign = obj->GetComponentInParent<Block_Tips>()) {
            currentInputBlockTips = sign;
            signShown_ = true;
            GlobalEvent::Ins().Publish<eGlobalEvent::UI_GameProcessing_PlayerInputActive>(true, sign->content);
        }
    }
}

void Player::OnTriggerExit2D(engine::Collider2D* other) {
    GameObject* obj = other ? other->gameObject() : nullptr;
    // Unlike enter and stay, this does not turn away a thing being destroyed, so its leave still
    // clears what it had set.
    if (!obj) return;
    int layer = obj->layer();
    if (LayerMask::Contains(bedLayer, layer)) UpdateBedState(false, BedSpot(*obj));
    if (LayerMask::Contains(workbenchLayer, layer) && playerManager) playerManager->SetPlayerState(false);
    if (LayerMask::Contains(TNTlayer, layer)) UpdateTNTState(nullptr);
    if (LayerMask::Contains(climbLayer, layer)) UpdateClimbState(false);
    if (LayerMask::Contains(tipsLayer, layer) && currentInputBlockTips) LeaveSign();
}

void Player::LeaveSign() {
    // Forgotten before the message goes out, so text sent in answer to it reaches no sign.
    currentInputBlockTips.Reset();
    signShown_ = false;
    GlobalEvent::Ins().Publish<eGlobalEvent::UI_GameProcessing_PlayerInputActive>(false, std::string());
}

void Player::OnDestroy() {
    // The listener holds this, so it is removed before the base class takes the creature apart.
    stateSub_.Clear();
    OrganismBase::OnDestroy();
}
