/*
 * Keeps the player character dressed, placed and losing health over time while a game runs.
 * OnStart subscribes to game state changes; each change zeroes the damage counter and restarts the
 * one-second clock, then NotStarted moves the player to the start point and Processing may put on
 * a random skin. Skin figures arrive through callbacks that end in Dress. Init has to come before
 * OnStart, because Dress does nothing without the player that Init looks up.
 */
#include "creatures/PlayerManager.h"

#include <nlohmann/json.hpp>

#include "ads/SDKManager.h"
#include "core/GameLanuncher.h"
#include "core/GameService.h"
#include "creatures/Player.h"
#include "data/SkinServices.h"
#include "data/UserDataService.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scheduler.h"
#include "engine/util/Log.h"
#include "world/MapService.h"
#include "world/TemplateField.h"

BW_REGISTER_COMPONENT(PlayerManager);

void PlayerManager::Deserialize(const nlohmann::json& fields) {
    ManagerBase::Deserialize(fields);
    const std::string owner = TypeName();
    ReadTemplateField(fields, "surviveDamageInterval", surviveDamageInterval, owner);
    ReadTemplateField(fields, "surviveDamage", surviveDamage, owner);
    // The survival clock ticks once a second, so a shorter interval could not be kept.
    if (surviveDamageInterval < 1) {
        engine::Log::Error("{}: surviveDamageInterval {} is below one second; using 1", owner, surviveDamageInterval);
        surviveDamageInterval = 1;
    }
}

void PlayerManager::Init() {
    engine::GameObject* child = gameObject()->Find("Player");
    player = child ? child->GetComponent<Player>() : nullptr;
    if (!player) engine::Log::Error("PlayerManager: no child \"Player\" with a player character");
    isInit = true;
    playerInWorkbench = false;
}

void PlayerManager::OnStart() {
    auto* l = GameLanuncher::Ins();
    if (!l) return;
    gameService = l->GetService<GameService>();
    mapService = l->GetService<MapService>();
    skinServices = l->GetService<SkinServices>();
    userDataService = l->GetService<UserDataService>();

    // Dropping earlier subscriptions first keeps a repeated start from handling each state change
    // twice.
    subs_.Clear();
    if (gameService)
        gameService->SubOnGameStateChange([this](const eGameState& s) {
                        cursurviveDamageDuraction = 0;
                        // The survival seconds count from the start of play, not from start-up.
                        StartSurviveClock();
                        if (s == eGameState::NotStarted) ReSetPlayerToStartPoint();
                        else if (s == eGameState::Processing) CheckSkinOnRandom();
                    }).AddTo(subs_);
    StartSurviveClock();
    UpdatePlayerSkin();
}

void PlayerManager::OnDestroy() {
    subs_.Clear();
    surviveClock_.Dispose();
}

void PlayerManager::StartSurviveClock() {
    // The old clock goes first so that two never tick together; the new one begins a full second.
    surviveClock_.Dispose();
    surviveClock_ = engine::CurrentScheduler().Interval(1.0f, [this] { SurviveTick(); });
}

void PlayerManager::SurviveTick() {
    if (!gameService || !gameService->IsProcessing() || !player) return;
    cursurviveDamageDuraction += 1;
    // With an interval of 5, ticks one to four stop here and the fifth deals the damage and starts
    // again from 0. A fractional interval rounds up to whole ticks: 2.5 hits on every third. Ticks
    // outside a running game return earlier and do not count.
    if (cursurviveDamageDuraction < surviveDamageInterval) return;
    cursurviveDamageDuraction = 0;
    player->OnDamage(surviveDamage, {0, 0, 0}, 0, eDamageCause::Starved);
}

void PlayerManager::Dress(engine::GameObject* figure) {
    if (!player || !figure) return;
    player->UpdateSkin(figure);
    // True until the first figure is on. The player is prepared once, after UpdateSkin, so its
    // Init runs with a figure already given; later skin changes skip this.
    if (isInit) {
        player->Init();
        isInit = false;
    }
}

void PlayerManager::UpdatePlayerSkin() {
    if (!skinServices) return;
    // The callback may run after this manager is gone, so it checks a Ref instead of using a
    // captured this.
    engine::Ref<PlayerManager> self(this);
    skinServices->GetUserSkinObject([self](engine::GameObject* figure) {
        if (PlayerManager* m = self.Get()) m->Dress(figure);
    });
}

void PlayerManager::CheckSkinOnRandom() {
    // Only a player with skin 0 selected gets a try-out; another choice is left as it is.
    if (!skinServices || !userDataService || userDataService->CurrentSelectSkinID() != 0) return;
    int32_t a = skinServices->GetRandomLockSkinID();
    if (a < 0) {
        // Every skin is owned: nothing to try out; the player wears its own (a try-out of an earlier
        // game may still be on).
        UpdatePlayerSkin();
        return;
    }
    engine::Ref<PlayerManager> self(this);
    // The skin asked for is one above the number drawn, so a draw of 0 requests 1. If the manager
    // has gone by the time the figure arrives, nobody would take it, so it is destroyed here.
    skinServices->GetSkinInstances(a + 1, nullptr, [self](engine::GameObject* figure) {
        if (PlayerManager* m = self.Get()) m->Dress(figure);
        else engine::GameObject::Destroy(figure);
    });
}

void PlayerManager::ReSetPlayerToStartPoint() {
    if (!player) return;
    player->ReSetState();
    player->ReSetPoition({0, 0, 0});
}

engine::GameObject* PlayerManager::PlayerObject() const {
    return gameObject() ? gameObject()->Find("Player") : nullptr;
}

void PlayerManager::ReSetPlayerToSandBoxSavePoint() {
    if (!player) return;
    player->ReSetState();
    player->ReSetPoition(mapService ? mapService->GetSavePlayerPosition() : engine::Vec3{});
}

engine::Vec3 PlayerManager::RebirthPoint() const {
    if (!mapService) return {};
    engine::Vec3 p = mapService->mapData.playerRebirthPoint;
    // A record without a bed slept in holds the origin there; a bed spot is never the origin (it lies
    // half a unit off the grid).
    if (p.x == 0 && p.y == 0 && p.z == 0) return mapService->sandBoxSpawnPoint;
    return p;
}

void PlayerManager::PlayerRebirth() {
    if (!player) return;
    player->ReSetState();
    player->ReSetPoition(RebirthPoint());
    if (auto* sdk = SDKManager::Ins()) sdk->GAEvent("AD_SandBoxRevive");
}
