#pragma once
// Builds and clears the world: the sandbox from noise (or from its saved record) with its spawn waves,
// walls and camera limits, or a level from its map template with its counters and win checks.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/ManagerBase.h"
#include "core/OrganismAssetConfigs.h"
#include "data/WorldSides.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Stream.h"
#include "world/BlockCells.h"

namespace engine {
class ObjectTemplate;
class GameObject;
}
class GameService;
class MapService;
class ItemService;
class UserDataService;
class PlayerSide;
struct ItemConfig;

namespace engine {
class Prototype;
}

class MapManager : public ManagerBase, public WorldRoots {
  public:
    BW_CLASS_NAME(MapManager)
    static constexpr float kEnemyExclusion = 7; // no monster spawns this close to the player
    static constexpr float kCameraTop = 30;

    engine::GameObject* mapRoot = nullptr;
    engine::GameObject* MapRoot() const override { return mapRoot; }
    engine::GameObject* monsterRoot = nullptr;
    engine::GameObject* neutralRoot = nullptr;
    engine::GameObject* leftWall = nullptr;
    engine::GameObject* rightWall = nullptr;
    float deadZoneY = -15;
    // Tree group templates by key.
    std::vector<std::string> trees{"Tree_Oak", "Tree_Birch", "Tree_Tall"};
    int32_t horizonHeight = 10;
    int32_t horizonWidth = 40;
    // Half the width, between its walls, of the sandbox world in play: horizonWidth for a new one;
    // a saved one has the extent of its blocks (the saved world does not store a width).
    int32_t sandBoxWidth = 40;
    // New sandbox worlds are this many times horizonWidth wide (a developer option for measuring
    // large worlds; levels are not affected).
    int32_t widthFactor = 1;
    float sandBoxScale = 5;
    float sandBoxOffset = 10;
    float sandBoxSeed = 0;
    float mapLowerLimit = -40;
    int32_t treeMinCount = 5;
    GameService* gameService = nullptr;
    MapService* mapService = nullptr;
    ItemService* itemService = nullptr;
    UserDataService* userDataService = nullptr;
    PlayerSide* playerManager = nullptr;
    std::vector<engine::Vec3> organismOriginPoints;
    std::vector<engine::Vec3> organismPoints;
    std::vector<engine::Vec3> enemyOrganismPoints;
    OrganismAssetConfigs organismConfigs;
    int32_t updateNeutralTime = 0;
    int32_t updateMonsterTime = 0;
    engine::SubscriptionGroup sandBoxComp;
    int32_t currentRandomBlockCount = 0;
    int32_t currentMonsterCount = 0;
    engine::Ref<engine::GameObject> curMapRandomBlock;
    int32_t curCheckLevel = -1;
    engine::Subscription delayGameFinishedIDisposable;

    void Deserialize(const nlohmann::json& fields) override;
    void Init() override;
    void OnStart() override;
    void OnDestroy() override;

    void LoadSandBoxMap(bool isLoadMap);
    void LoadSaveMap();
    void CreateNewMap();
    void CreateMonster(int count);
    void CreateNeutralOrganism(int count);
    void CreateTree(std::vector<engine::Vec3> points);
    void UpdateGroupPoint();
    // Saves the world together with the player record, in one store transaction.
    void SaveCurrentMap();
    void ReSetMap();
    // The level that could not be played for want of its layout, once (0 when none): the menu
    // that the game returns to tells the player.
    int TakeMissingLevel();
    void DeleteCurrentMap();
    void CheckGameFinished();
    void LevelClear();
    void UpdateMonsterCount();
    void UpdateRandomBlockCount();
    int GetRandomBlockCount() const { return currentRandomBlockCount; }
    engine::Subscription SubLastMonsterCount(std::function<void(const int32_t&)> fn) {
        return monsterCountStream_->Subscribe(std::move(fn));
    }
    engine::Subscription SubLastRandomBlockCount(std::function<void(const int32_t&)> fn) {
        return randomBlockCountStream_->Subscribe(std::move(fn));
    }
    engine::Vec2 GetCurrentMapRandomBlockPosition();
    void ClearTempCurrentMapRandomBlock() { curMapRandomBlock.Reset(); }
    engine::Vec2 GetRootGuideClickPoint(int index);
    engine::Vec2 GetRootGuideMaskPoint(int index);

    // The ground point of column 0 where a new world puts the player.
    engine::Vec3 SandBoxSpawnPoint() const { return sandBoxSpawnPoint_; }
    // The spawn waves run (between LoadSandBoxMap and DeleteCurrentMap).
    bool SandBoxRunning() const { return sandBoxComp.Count() > 0; }
    // The blocks of the world being built, by cell (tracking only during a build).
    BlockCells& buildCells() { return buildCells_; }

  private:
    void EnsureRoots();
    void EnsureWalls();
    void SetWall(engine::GameObject* wall, float x, bool shown);
    void WaveTick();
    // Takes a block of the item from the pools, puts it at the point and configures it.
    engine::GameObject* PlaceBlock(int32_t itemID, engine::Vec3 position);
    int LivingChildren(const engine::GameObject* root) const;
    template <class Spawn>
    void CreateCreatures(engine::GameObject* root, int cap, int count,
                         const std::vector<engine::Vec3>& points, Spawn spawn);
    float PlayerCenterX() const;
    engine::Vec2 GuidePoint(const std::string& name) const;
    // The trees, each prepared once as a prototype that every tree of its kind is copied from.
    const std::vector<std::unique_ptr<engine::Prototype>>& Trees();
    // The level being played: the record's, or the replayed one.
    int CurrentLevel() const;

    std::unique_ptr<engine::Subject<int32_t>> randomBlockCountStream_;
    std::unique_ptr<engine::Subject<int32_t>> monsterCountStream_;
    std::vector<std::unique_ptr<engine::Prototype>> trees_;
    bool treesResolved_ = false;
    float levelDeadZoneY_ = -15;
    engine::Vec3 sandBoxSpawnPoint_{};
    engine::SubscriptionGroup subs_;
    int missingLevel_ = 0;
    engine::Subscription backToMenu_;
    BlockCells buildCells_;
};
