#pragma once
// The game's state machine (not started, processing, finished) with its state stream, the game clock
// in whole seconds of play, time formatting, and random creatures for the spawn waves.
#include <memory>
#include <string>

#include "core/GameStateSteps.h"
#include "core/OrganismAssetConfigs.h"
#include "core/ServiceBase.h"
#include "core/eGameState.h"
#include "engine/core/Math.h"
#include "engine/core/Stream.h"

namespace engine {
class GameObject;
}
class MapService;
class UserDataService;
struct UserData;
class PoolManager;
class UIManager;
class BackGroupManager;
class OrganismBase;

class GameService : public ServiceBase {
public:
    BW_CLASS_NAME(GameService)

    bool isWin = false;
    bool isSandBox = false;
    float gameTime = 0;
    OrganismAssetConfigs organismConfigs;
    MapService* mapService = nullptr;
    UserDataService* userDataService = nullptr;
    UserData* userData = nullptr;
    PoolManager* poolManager = nullptr;
    UIManager* uIManager = nullptr;
    BackGroupManager* backGroupManager = nullptr;
    eGameState gameState = eGameState::NotStarted;

    bool IsNotStarted() const { return gameState == eGameState::NotStarted; }
    bool IsProcessing() const { return gameState == eGameState::Processing; }
    bool IsFinished() const { return gameState == eGameState::Finished; }

    // The transitions' steps above the foundation, supplied by the program before start-up.
    void SetSteps(GameStateSteps* s) { steps_ = s; }

    void Init() override;
    void OnStart() override;
    void LoadOrganismAssetConfigs();

    engine::Subscription SubOnGameStateChange(std::function<void(const eGameState&)> fn) {
        return gameStateChange->Subscribe(std::move(fn));
    }

    void GameNotStarted();
    void GameProcessing(bool sandBox);
    void GameFinished(bool win);

    // A replay plays an earlier level's layout again: the record's level stays as it is, no level
    // reward is paid and no treasure offered; its result goes to the replay's own result window.
    // 0 while no replay runs; set before the game starts, cleared when the menu comes back.
    int replayLevel = 0;
    bool IsReplay() const { return replayLevel > 0 && !isSandBox; }
    void StartReplay(int level);
    // The level being played: the replayed one, else the record's (`recordLevel`).
    int PlayedLevel(int recordLevel) const { return IsReplay() ? replayLevel : recordLevel; }

    OrganismBase* GetRandomMonster(engine::GameObject* parent, engine::Vec3 position);
    OrganismBase* GetRandomNeutralOrganisms(engine::GameObject* parent, engine::Vec3 position);
    std::string GetGameFinishTime() const;
    static std::string FloatToTime(float toConvert, const std::string& format);

private:
    void ChangeState(eGameState s);
    OrganismBase* GetRandomFrom(const std::vector<ePoolType>& kinds, engine::GameObject* parent, engine::Vec3 position);

    GameStateSteps* steps_ = nullptr;
    std::unique_ptr<engine::Subject<eGameState>> gameStateChange = std::make_unique<engine::Subject<eGameState>>();
    engine::SubscriptionGroup timers_;
};
