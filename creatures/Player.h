#pragma once
// The creature the user steers. It walks and climbs by the direction the HUD publishes (or the
// keyboard), jumps, swings at creatures, breaks the block under a tap and places the selected item
// in the tapped cell, eats, sleeps in a bed, lights TNT, writes on signs, collects pickups, and ends
// the game when it dies or falls out of the world. Its look is a skin figure under "Root"; the
// figure's "sword" child shows the held weapon.
#include <cstdint>
#include <functional>
#include <string>

#include "creatures/CellOutline.h"
#include "creatures/HeroSounds.h"
#include "creatures/OrganismBase.h"
#include "creatures/PlayerDesktopInput.h"
#include "creatures/PlayerPadInput.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class Collider2D;
} // namespace engine
class MapService;
class PlayerManager;
class BaseBlock;
class Block_Tips;
class Block_TNT;
struct ItemConfig;
struct UserData;

class Player : public OrganismBase {
  public:
    BW_COMPONENT(Player)

    float directAttackPower = 5;
    float clickRaduis = 2;
    uint32_t pickItemLayer = 0;
    uint32_t workbenchLayer = 0;
    uint32_t bedLayer = 0;
    uint32_t TNTlayer = 0;
    uint32_t climbLayer = 0;
    uint32_t flageLayer = 0;
    uint32_t tipsLayer = 0;
    engine::Ref<engine::Camera> mainCamera;
    MapService* mapService = nullptr;
    PlayerManager* playerManager = nullptr;
    UserData* userData = nullptr;
    float attackPointOffsetX = 0;
    engine::Vec2 attackBox{};
    bool inBedRange = false;
    bool sleeping = false;
    engine::Vec3 bedPosition{};
    float bedDirction = 1;
    engine::Ref<engine::SpriteRenderer> playerWeaponSprite;
    engine::Ref<Block_Tips> currentInputBlockTips;
    engine::Ref<engine::GameObject> currentSkinInstance;
    engine::Ref<Block_TNT> block_TNT;

    // The bed item: placed only where the cell beyond it is free.
    static constexpr int32_t kBedItemID = 22;
    // Knock-back given with every swing.
    static constexpr float kSwingRepelPower = 5;
    // How far the tap's point probe reaches (a ray with no direction finds what lies at the point).
    static constexpr float kTapProbeLength = 20;
    // Local scale of a skin figure under "Root".
    static constexpr float kSkinScale = 0.8f;

    // One hit the player took: its hit points and reason.
    struct Hurt {
        float value = 0;
        eDamageCause cause = eDamageCause::None;
    };
    // Every hit taken while alive, as it lands (the HUD's hunger mark, the first-day bot).
    engine::Subscription SubOnHurt(std::function<void(const Hurt&)> fn) { return onHurt_.Subscribe(std::move(fn)); }
    // Why the last game ended in a death (None while alive); the result windows name it.
    eDamageCause DeathCause() const { return deathCause_; }

    void Init() override;
    void OnUpdate() override;
    void OnFixedUpdate() override;
    void Attack(float hurt) override;
    using OrganismBase::OnDamage;
    void OnDamage(float value, engine::Vec3 worldPos, float repelPower) override;
    void Dead(float delayTime) override;

    void UpdateSkin(engine::GameObject* skinObject);
    void UnloadSkinInstance();
    void ReSetPoition(engine::Vec3 p);
    void ReSetState();
    bool IsTouch() const;
    engine::Vec3 GetTouchPosition() const;
    void UIDesiredJump();
    void PlayerAttack();
    engine::Vec3 GetCentralPoint() const;
    void EdibleItem();
    void ChangeSelectItemToCheckWeapon();
    void SetInputDirction(engine::Vec2 d);
    void MoveStop();
    void PlayerSleep();
    void UpdateBedState(bool inbed, engine::Vec3 bedPosition);
    void PlayerIgniteTNT();
    void UpdateTNTState(Block_TNT* block);
    void UpdateClimbState(bool active);
    void PlayerInputContent(const std::string& value);

    // A tap at a world point: breaks the block there or places the selected item in its cell.
    // Nothing happens out of reach. True when something was broken or placed.
    bool TapAtWorldPoint(engine::Vec2 p);
    // What TapAtWorldPoint would do there, without doing it (the cell outline under the mouse).
    TapPreview PreviewTap(engine::Vec2 p) const;
    // The outline of the cell under the mouse during play.
    const CellOutline& Outline() const { return outline_; }
    // The point taps are measured from: one unit above the player's position.
    engine::Vec2 ReachCenter() const;
    // The game controller's walk and break/place cursor.
    const PlayerPadInput& padInput() const { return pad_; }
    // Where the swing looks for creatures.
    engine::Vec2 AttackBoxCenter() const;

    void Deserialize(const nlohmann::json& fields) override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerStay2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;
    void OnDestroy() override;

  private:
    void PublishHP();
    void SubscribeBus();
    void OnGameStateChanged(bool processing, bool notStarted);
    void ShowFigure(bool shown);
    bool PlaceSelectedItem(engine::Vec2 p);
    // The block standing at the point, or none.
    BaseBlock* BlockAt(engine::Vec2 p) const;
    // The selected item's table row when it can be placed in that cell now, else none.
    const ItemConfig* PlaceableSelected(engine::Vec3 cell) const;
    void UpdateOutline(const engine::Input& input);
    engine::Vec3 BedSpot(const engine::GameObject& bed) const;
    // The item of the block the feet stand on, -1 for none.
    int32_t ItemUnderFoot() const;
    void ForgetVanishedThings();
    void LeaveSign();

    PlayerDesktopInput desktop_;
    HeroSounds sounds_;
    CellOutline outline_;
    engine::Subject<Hurt> onHurt_;
    eDamageCause deathCause_ = eDamageCause::None;
    PlayerPadInput pad_;
    engine::SubscriptionGroup stateSub_;
    engine::GameObject* sleepMark_ = nullptr;
    // The HUD was told of a TNT or a sign in reach (and must hear when it goes).
    bool tntShown_ = false;
    bool signShown_ = false;
};
