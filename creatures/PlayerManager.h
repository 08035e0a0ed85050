#pragma once
// Owns the player character: dresses it in the chosen skin figure and prepares it once the first
// figure exists, puts it at the start point, the saved sandbox position or the revive point, takes
// survival damage from it while a game runs, lets it try a skin it does not own while the default
// skin is selected, and remembers whether it stands at a workbench.
#include <nlohmann/json_fwd.hpp>

#include "core/ManagerBase.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "data/WorldSides.h"
#include "engine/core/Math.h"
#include "engine/core/Stream.h"

namespace engine {
class GameObject;
}
class GameService;
class MapService;
class SkinServices;
class UserDataService;
class Player;

class PlayerManager : public ManagerBase, public PlayerSide {
  public:
    BW_CLASS_NAME(PlayerManager)

    bool playerInWorkbench = false;
    float surviveDamageInterval = 5;
    float surviveDamage = 1;
    float cursurviveDamageDuraction = 0;
    GameService* gameService = nullptr;
    MapService* mapService = nullptr;
    SkinServices* skinServices = nullptr;
    UserDataService* userDataService = nullptr;
    engine::Ref<Player> player;
    engine::GameObject* skinRoot = nullptr;
    engine::Vec2 testInputDirction{};
    bool isInit = true;

    bool PlayerInWorkbench() const { return playerInWorkbench; }
    Player* GetPlayer() const { return player.Get(); }
    void SetPlayerState(bool inWorkbench) { playerInWorkbench = inWorkbench; }

    void Deserialize(const nlohmann::json& fields) override;
    void Init() override;
    void OnStart() override;
    void OnDestroy() override;

    void ReSetPlayerToStartPoint();
    void ReSetPlayerToSandBoxSavePoint() override;
    engine::GameObject* PlayerObject() const override;
    void PlayerRebirth();
    void UpdatePlayerSkin();
    void CheckSkinOnRandom();

    // One second of the survival clock (the manager's interval calls it while the game runs).
    void SurviveTick();
    // Where a revive puts the player: the last bed slept in, else the spawn of the sandbox world.
    engine::Vec3 RebirthPoint() const;

  private:
    // Puts a figure on the player; the first one also prepares the player.
    void Dress(engine::GameObject* figure);
    void StartSurviveClock();
    engine::SubscriptionGroup subs_;
    engine::Subscription surviveClock_;
};
