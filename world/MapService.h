#pragma once
// The level templates, three loaded at a time around the current level, and the saved sandbox world
// ("MapData" in the key-value store): written from the live world, rebuilt from the record.
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/ServiceBase.h"
#include "data/UserData.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Stream.h"
#include "world/MapData.h"

namespace engine {
class GameObject;
class ObjectTemplate;
} // namespace engine
class ItemService;
class UserDataService;
class PoolManager;
class PlayerSide;
class BackGroupManager;
class GameService;

class MapService : public ServiceBase {
  public:
    BW_CLASS_NAME(MapService)
    static constexpr const char* PlayerPrefMapDataKey = "MapData";
    // Stored text that could not be read is kept under this prefix plus a time stamp.
    static constexpr const char* UnreadableKeyPrefix = "MapData.unreadable.";
    static constexpr const char* MapKeyPrefix = "Map_";
    static constexpr int kMapCount = 50;

    // Loaded level templates by name, in the order they arrived.
    std::vector<std::pair<std::string, std::shared_ptr<const engine::ObjectTemplate>>> mapTemplates;
    std::vector<std::string> forMapKeyArray;
    ItemService* itemService = nullptr;
    UserDataService* userDataService = nullptr;
    // The player record: a private copy read at start-up, the service's record from OnStart on.
    UserData* userData = nullptr;
    MapData mapData;
    PoolManager* poolManager = nullptr;
    PlayerSide* playerManager = nullptr;
    BackGroupManager* backGroupManager = nullptr;
    GameService* gameService = nullptr;
    engine::Ref<engine::GameObject> currentMapInstantiate;
    int32_t asyncLoadedCount = 0;
    // Where a player stands in the current sandbox world when nothing else places it.
    engine::Vec3 sandBoxSpawnPoint{};

    int MapCount() const { return kMapCount; }
    bool HasMapData() const;
    // The map of the level being played: the record's, or the replayed one.
    int MapIndex() const;
    int NextLoadMapIndex() const;
    static std::string MapKey(int index) { return MapKeyPrefix + std::to_string(index); }

    void Init() override;
    void OnStart() override;

    void LoadMapDataToInstantiate(engine::GameObject* mapRoot, engine::GameObject* monsterRoot,
                                  engine::GameObject* neutralRoot);
    void SaveMapData(engine::GameObject* mapRoot, engine::GameObject* monsterRoot,
                     engine::GameObject* neutralRoot);
    void DeleteMapData();
    // Each time the world has been written to the store (the HUD shows a short toast).
    engine::Subscription SubOnMapSaved(std::function<void(const bool&)> fn) { return mapSaved_.Subscribe(std::move(fn)); }
    engine::Vec3 GetSavePlayerPosition() const;
    engine::GameObject* GetCurrentMapObject(engine::GameObject* parent);
    void DestroyCurrentMap();
    void SavePlayerResetPoint(engine::Vec3 point);
    // The day and time of the saved world; false when no world is saved.
    bool GetSavedClock(int& day, float& time) const;
    // Why the saved world cannot be rebuilt (its block list is unreadable, or it names no block
    // that can be made), so continuing it would drop the player into empty space; empty when it
    // can be, or when no world is saved.
    std::string SavedWorldProblem() const;
    // Keeps the saved world's text aside and frees its key: from then on it is as if no world had
    // been saved, and the next save writes a new one.
    void SetAsideSavedWorld(const std::string& why);

    // The player character's object (the player manager's child "Player"), or none.
    engine::GameObject* PlayerObject() const;
    bool HasMapTemplate(const std::string& key) const { return FindTemplate(key) != nullptr; }
    std::vector<std::string> LoadedMapKeys() const;

  private:
    engine::Subject<bool> mapSaved_;
    void ReadStoredMapData();
    void WriteWorldAndRecord();
    bool KeepUnreadable(const std::string& text, const std::string& why);
    void RequestTemplate(const std::string& key, bool countsForStartUp);
    std::shared_ptr<const engine::ObjectTemplate> FindTemplate(const std::string& key) const;
    void AddTemplate(const std::string& key, std::shared_ptr<const engine::ObjectTemplate> t);
    int WindowStart() const;

    std::unique_ptr<UserData> ownUserData_;
    std::set<std::string> requested_;
    // Unreadable stored text that could not be kept aside is neither used nor overwritten.
    bool storedUnreadable_ = false;
    // The stored block lists could not be read; the stored text is already kept aside.
    bool blockListUnreadable_ = false;
    bool storedKeptAside_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
