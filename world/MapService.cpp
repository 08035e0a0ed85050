/*
 * Looks after the level templates and the stored sandbox world. On the level side it keeps a
 * window of three templates loaded, starting at the record's level, and makes the map of the level
 * being played from one of them. On the sandbox side it reads the stored world into mapData,
 * writes the living scene back together with the player record, and rebuilds the scene from
 * mapData. Init must run before OnStart: it works on a private copy of the player record, which
 * OnStart swaps for the live one. Flags set while reading decide whether the stored world may be
 * continued, overwritten or deleted.
 */
#include "world/MapService.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "core/ePoolType.h"
#include "core/GameLanuncher.h"
#include "core/GameService.h"
#include "data/ItemService.h"
#include "data/UserDataService.h"
#include "data/WorldSides.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameTimes.h"
#include "engine/core/GameObject.h"
#include "engine/util/Log.h"
#include "engine/util/PlayerPrefs.h"
#include "world/BackGroupManager.h"
#include "world/BaseBlock.h"
#include "world/WorldCreature.h"
#include "world/BlockObject.h"
#include "world/MapManager.h"
#include "world/PoolManager.h"

using engine::GameObject;
using engine::Log;

namespace {


// The % operator keeps the sign of its left side, so m is added before the second %: with a = -1
// and m = 5, -1 becomes 4. Holds for a positive m.
int PositiveMod(int a, int m) {
    return ((a % m) + m) % m;
}

// The number after "Map_"; -1 when there is none.
int MapNumber(const std::string& key) {
    auto under = key.find('_');
    if (under == std::string::npos) return -1;
    try {
        size_t used = 0;
        int n = std::stoi(key.substr(under + 1), &used);
        // The number must fill the whole rest of the key. "Map_12" uses 2 of 2 characters and
        // gives 12, while "Map_12a" uses 2 of 3 and gives -1. A rest without leading digits, or
        // one too large for an int, makes stoi throw and ends in -1 as well.
        return used == key.size() - under - 1 ? n : -1;
    } catch (...) {
        return -1;
    }
}

// A block still standing in the world (not broken, not on its way out).
BaseBlock* StandingBlock(const GameObject& obj) {
    if (obj.IsDestroying()) return nullptr;
    auto* block = obj.GetComponent<BaseBlock>();
    return block && block->active ? block : nullptr;
}

} // namespace

// ---- start-up ------------------------------------------------------------------------------------

void MapService::Init() {
    asyncLoadDone = false;
    asyncLoadedCount = 0;
    mapTemplates.clear();
    requested_.clear();
    ReadStoredMapData();

    // A private copy of the record, only for the level: the record's own service reads it next and
    // deals with unreadable text; this one never writes it.
    ownUserData_ = std::make_unique<UserData>();
    engine::KeyValueStore& store = engine::PlayerPrefs::Store();
    if (store.Has(UserDataService::PlayerPrefUserDataKey)) {
        auto json = engine::ParseJson(store.GetString(UserDataService::PlayerPrefUserDataKey),
                                      "the stored player record");
        // Text that does not parse, or is not an object, leaves the default record in place, so
        // there is still a level to start from.
        if (json && json->is_object()) *ownUserData_ = UserData::FromJson(*json);
    }
    // A level past the last one is held at kMapCount + 1, which WindowStart turns into index 0:
    // the window starts again at the first map.
    if (ownUserData_->level > kMapCount) ownUserData_->level = kMapCount + 1;
    if (ownUserData_->level < 1) ownUserData_->level = 1;  // the record's service mends it the same way
    userData = ownUserData_.get();

    // The window wraps at the end: starting at the last index, it takes the last, the first and
    // the second map. Both lookup lists were emptied above, so different keys each start a load
    // and count towards asyncLoadDone.
    int s = WindowStart();
    for (int k = s; k < s + 3; ++k)
        RequestTemplate(MapKey(k % kMapCount), true);
}

void MapService::OnStart() {
    auto* l = GameLanuncher::Ins();
    if (!l) return;
    itemService = l->GetService<ItemService>();
    userDataService = l->GetService<UserDataService>();
    gameService = l->GetService<GameService>();
    poolManager = l->GetManager<PoolManager>();
    playerManager = l->GetManager<PlayerSide>();
    backGroupManager = l->GetManager<BackGroupManager>();
    // From here the level follows the live record instead of the copy taken at start-up. Without
    // the service, the private copy stays in use.
    if (userDataService) userData = userDataService->userData.get();
}

void MapService::ReadStoredMapData() {
    mapData = MapData();
    storedUnreadable_ = false;
    blockListUnreadable_ = false;
    storedKeptAside_ = false;
    engine::KeyValueStore& store = engine::PlayerPrefs::Store();
    if (!store.Has(PlayerPrefMapDataKey)) return;
    std::string text = store.GetString(PlayerPrefMapDataKey);
    std::vector<std::string> rejected;
    std::string error;
    auto read = MapData::FromText(text, &rejected, &error);
    if (!read) {
        // Nothing of it can be used: it is kept aside and the key freed, so the player gets a new
        // world instead of an empty one. The player record is not touched.
        if (KeepUnreadable(text, error))
            store.DeleteKey(PlayerPrefMapDataKey);
        else
            storedUnreadable_ = true;
        return;
    }
    mapData = std::move(*read);
    if (!rejected.empty()) {
        std::string names;
        for (const std::string& name : rejected)
            names += (names.empty() ? "" : ", ") + name;
        Log::Error("MapData: {} could not be read; the rest of the saved world is used", names);
        // Remembered so that SetAsideSavedWorld does not copy the same text a second time.
        storedKeptAside_ = KeepUnreadable(text, "parts unreadable");
        // Positions and item IDs are paired by index, so losing either list makes the blocks
        // unusable, whereas other rejected parts still leave a world to continue.
        blockListUnreadable_ = std::any_of(rejected.begin(), rejected.end(), [](const std::string& name) {
            return name == "blockPositions" || name == "blockIDs";
        });
    }
}

// An empty result means that the world can be continued, or that there is none.
std::string MapService::SavedWorldProblem() const {
    if (!HasMapData()) return {};
    if (blockListUnreadable_) return "its block list cannot be read";
    bool anyBlock = std::any_of(mapData.blockIDs.begin(), mapData.blockIDs.end(), [this](int32_t id) {
        // Without the item service an ID cannot be checked and counts as makeable. One makeable
        // block is enough; an empty list has none and is reported as a problem.
        return !itemService || itemService->GetItemConfig(id) != nullptr;
    });
    if (!anyBlock) return "it has no block that can be made";
    return {};
}

void MapService::SetAsideSavedWorld(const std::string& why) {
    engine::KeyValueStore& store = engine::PlayerPrefs::Store();
    if (!store.Has(PlayerPrefMapDataKey)) return;
    Log::Error("MapData: the saved world cannot be rebuilt ({}); it is not continued", why);
    mapData = MapData();
    blockListUnreadable_ = false;
    // The copy comes before the deletion, and is skipped when reading already made one. If it
    // fails, the function leaves before DeleteKey and the stored text stays.
    if (!storedKeptAside_ && !KeepUnreadable(store.GetString(PlayerPrefMapDataKey), why)) {
        // Left where it is and never overwritten; no world is offered to continue.
        storedUnreadable_ = true;
        return;
    }
    storedKeptAside_ = false;
    store.DeleteKey(PlayerPrefMapDataKey);
}

bool MapService::KeepUnreadable(const std::string& text, const std::string& why) {
    engine::KeyValueStore& store = engine::PlayerPrefs::Store();
    std::optional<std::string> kept = store.KeepAside(UnreadableKeyPrefix, text);
    if (!kept) {
        Log::Error(
            "MapData: the saved world ({}) could not be copied aside; it is left as it is and this run does "
            "not save the world",
            why);
        return false;
    }
    Log::Error("MapData: the saved world is unreadable ({}); it is kept under {}", why, *kept);
    return true;
}

// ---- level templates ----------------------------------------------------------------------------

int MapService::WindowStart() const {
    // Levels count from 1 and indices from 0: level 1 gives 0, and level kMapCount + 1 gives 0
    // again.
    return PositiveMod((userData ? userData->level : 1) - 1, kMapCount);
}
int MapService::MapIndex() const {
    int level = userData ? userData->level : 1;
    // Unlike WindowStart, this asks the game service which level is played, so the result can lie
    // outside the loaded window. GetCurrentMapObject then loads that template on the spot.
    return PositiveMod((gameService ? gameService->PlayedLevel(level) : level) - 1, kMapCount);
}
int MapService::NextLoadMapIndex() const {
    // The index just after the window of three: level 1 has 0, 1 and 2 in its window and gives 3
    // here, wrapped at kMapCount.
    return PositiveMod((userData ? userData->level : 1) + 2, kMapCount);
}

std::shared_ptr<const engine::ObjectTemplate> MapService::FindTemplate(const std::string& key) const {
    for (auto& [k, t] : mapTemplates)
        if (k == key) return t;
    return nullptr;
}

void MapService::AddTemplate(const std::string& key, std::shared_ptr<const engine::ObjectTemplate> t) {
    // The first template under a key wins. A second arrival, such as a background load finishing
    // after a direct one, is dropped.
    if (FindTemplate(key)) return;
    if (t->rootName() != key) Log::Error("关卡模板 {} 的根对象名为 {}; 以键为准", key, t->rootName());
    mapTemplates.emplace_back(key, std::move(t));
}

std::vector<std::string> MapService::LoadedMapKeys() const {
    std::vector<std::string> keys;
    for (auto& [k, t] : mapTemplates)
        keys.push_back(k);
    return keys;
}

void MapService::RequestTemplate(const std::string& key, bool countsForStartUp) {
    if (FindTemplate(key) || requested_.count(key)) return;
    // Marked before the load starts, so that even a callback run at once finds the key to erase.
    requested_.insert(key);
    std::weak_ptr<bool> alive = alive_;
    engine::Engine::Get().assets.LoadTemplateAsync(
        key, [this, alive, key, countsForStartUp](std::shared_ptr<const engine::ObjectTemplate> t) {
            // The load can finish after this service is gone, so the token is tested before any
            // member is touched.
            if (alive.expired()) return;
            // Erased on failure too, so a later call can request the key again.
            requested_.erase(key);
            if (t) AddTemplate(key, std::move(t));
            // A missing layout must not keep the whole game from starting: the level that needs it
            // reports it when it is played.
            else
                Log::Error("没有该指定名称的地图: {} (加载失败)", key);
            if (!countsForStartUp) return;
            // Successes and failures both count; the third counted answer sets the flag.
            if (++asyncLoadedCount > 2) asyncLoadDone = true;
        });
}

engine::GameObject* MapService::GetCurrentMapObject(engine::GameObject* parent) {
    // Runs first because it removes the previous instance and requests the window again before the
    // template is looked up.
    DestroyCurrentMap();
    std::string key = MapKey(MapIndex());
    auto t = FindTemplate(key);
    if (!t) {
        // Not yet arrived (a jump of several levels): read it now rather than play without a map.
        if (auto now = engine::Engine::Get().assets.Exists(engine::AssetKind::Template, key)
                           ? engine::Engine::Get().assets.LoadTemplateNow(key)
                           : nullptr) {
            // A background request for the same key may still be under way; its result is then
            // ignored by AddTemplate.
            AddTemplate(key, now);
            t = now;
        }
    }
    if (!t) {
        Log::Error("没有该指定名称的地图: {}", key);
        return nullptr;
    }
    GameObject* instance = t->Instantiate(parent);
    currentMapInstantiate = instance;
    return instance;
}

void MapService::DestroyCurrentMap() {
    if (GameObject* current = currentMapInstantiate.Get()) GameObject::Destroy(current);
    currentMapInstantiate.Reset();

    int s = WindowStart();
    forMapKeyArray = LoadedMapKeys();
    for (const std::string& key : forMapKeyArray) {
        int n = MapNumber(key);
        // Releases at most one template per call, the first in the list below the window. With s =
        // 4 and maps 2, 3 and 4 loaded in that order, 2 goes now and 3 on the next call. When the
        // window has wrapped to 0, nothing lies below it and nothing is released.
        if (n >= 0 && n < s) {
            engine::Engine::Get().assets.Release(key);
            std::erase_if(mapTemplates, [&](const auto& entry) { return entry.first == key; });
            break;
        }
    }
    // The current template and the next two; after a jump back in levels these are missing too.
    for (int k = s; k < s + 3; ++k)
        RequestTemplate(MapKey(k % kMapCount), false);
}

// ---- the saved world ----------------------------------------------------------------------------

bool MapService::HasMapData() const {
    // Text that could neither be read nor copied aside still occupies the key, but does not count
    // as a world to continue.
    return !storedUnreadable_ && engine::PlayerPrefs::Store().Has(PlayerPrefMapDataKey);
}

engine::GameObject* MapService::PlayerObject() const {
    return playerManager ? playerManager->PlayerObject() : nullptr;
}

void MapService::SaveMapData(GameObject* mapRoot, GameObject* monsterRoot, GameObject* neutralRoot) {
    engine::FrameTimes::Scope timed(engine::FrameTimes::Save);
    // Built from scratch and moved into mapData at the end, so whatever is no longer in the scene
    // drops out. Fields to be kept must be carried over here.
    MapData record;
    // The revive point belongs to the player's last sleep, not to this moment.
    record.playerRebirthPoint = mapData.playerRebirthPoint;
    if (GameObject* player = PlayerObject()) record.playerPosition = player->position();
    if (backGroupManager) {
        record.sandBoxTime = backGroupManager->worldTime;
        record.sandBoxDay = backGroupManager->worldDay;
    }
    auto addBlock = [&](const GameObject& obj) {
        if (BaseBlock* block = StandingBlock(obj)) {
            // Both lists grow together, so index i names the same block in each; loading relies on
            // this.
            record.blockPositions.push_back(obj.position());
            record.blockIDs.push_back(block->itemID);
        }
    };
    if (mapRoot) {
        for (const auto& child : mapRoot->children()) {
            if (child->IsDestroying()) continue;
            // Blocks stand either directly under the root or one level down, inside a BlockObject.
            // Children of other kinds are not saved.
            if (child->GetComponent<BaseBlock>())
                addBlock(*child);
            else if (child->GetComponent<BlockObject>())
                for (const auto& part : child->children())
                    addBlock(*part);
        }
    }
    for (GameObject* root : {monsterRoot, neutralRoot}) {
        if (!root) continue;
        for (const auto& child : root->children()) {
            if (child->IsDestroying()) continue;
            auto* creature = child->GetComponent<WorldCreature>();
            // A creature that has died is on its way out and does not come back.
            if (!creature || creature->IsDeadCreature()) continue;
            record.monsterPositions.push_back(child->position());
            // The kind is stored by name, and PoolTypeFromName turns it back on loading.
            record.monsterTypes.push_back(PoolTypeName(creature->PoolKind()));
            record.monsterHP.push_back(creature->HitPoints());
        }
    }
    mapData = std::move(record);
    WriteWorldAndRecord();
}

void MapService::WriteWorldAndRecord() {
    // The world and the record go into the store in one transaction: blocks mined into the bag (or
    // placed out of it) are then never lost or doubled by a kill between two writes.
    std::vector<std::pair<std::string, std::string>> entries;
    // The player record is still written when the world may not be.
    if (storedUnreadable_)
        Log::Error("MapData: not saved, the unreadable saved world could not be kept aside");
    else
        entries.emplace_back(PlayerPrefMapDataKey, mapData.ToText());
    // What was read at start-up is replaced by the live world.
    if (!storedUnreadable_) blockListUnreadable_ = storedKeptAside_ = false;
    if (userDataService)
        if (std::optional<std::string> record = userDataService->RecordTextToSave())
            entries.emplace_back(UserDataService::PlayerPrefUserDataKey, std::move(*record));
    if (!entries.empty() && !engine::PlayerPrefs::Store().SetStrings(entries)) {
        Log::Error("MapData: the world and the player record could not be written");
        return;
    }
    // Subscribers hear of a save only after the store accepted it and the world was part of it.
    if (!storedUnreadable_) mapSaved_.OnNext(true);
}

void MapService::LoadMapDataToInstantiate(GameObject* mapRoot, GameObject* monsterRoot,
                                          GameObject* neutralRoot) {
    if (!HasMapData()) return;
    auto* launcher = GameLanuncher::Ins();
    MapManager* mapManager = launcher ? launcher->GetManager<MapManager>() : nullptr;
    // Type, position and hit points are read with the same index, so the three lists must be
    // equally long. An entry that cannot be made is logged and skipped, and the rest still load.
    for (size_t i = 0; i < mapData.monsterTypes.size(); ++i) {
        auto kind = PoolTypeFromName(mapData.monsterTypes[i]);
        if (!kind) {
            Log::Error("MapData: creature {} has the unknown kind {}; left out", i, mapData.monsterTypes[i]);
            continue;
        }
        GameObject* home = IsMonsterKind(*kind) ? monsterRoot : neutralRoot;
        GameObject* obj = poolManager ? poolManager->Get(*kind, home) : nullptr;
        auto* creature = obj ? obj->GetComponent<WorldCreature>() : nullptr;
        if (!creature) {
            Log::Error("MapData: no creature of kind {} could be made", mapData.monsterTypes[i]);
            // The object was already taken from the pool, so it is handed back rather than left in
            // the scene.
            if (obj && poolManager) poolManager->Recycle(obj);
            continue;
        }
        obj->SetPosition(mapData.monsterPositions[i]);
        creature->Init();
        // Set on both sides of Init: before, so that Init runs with the creature at its saved
        // place, and after, so that this place holds whatever Init does.
        obj->SetPosition(mapData.monsterPositions[i]);
        float hp = mapData.monsterHP[i];
        // A saved value outside 0..maxHP is not one the game wrote; keep it within the bar.
        creature->SetHitPoints(std::clamp(hp > 0 ? hp : creature->MaxHitPoints(), 0.0f, creature->MaxHitPoints()));
    }
    for (size_t i = 0; i < mapData.blockIDs.size(); ++i) {
        int32_t id = mapData.blockIDs[i];
        const ItemConfig* config = itemService ? itemService->GetItemConfig(id) : nullptr;
        if (!config) {
            Log::Error("MapData: block {} is of the unknown item {}; left out", i, id);
            continue;
        }
        // The item service needs no further check, since a config was just obtained from it.
        GameObject* obj = itemService->GetBlock(id);
        if (!obj) continue;
        if (obj->parent() != mapRoot && mapRoot) obj->SetParent(mapRoot, true);
        obj->SetPosition(mapData.blockPositions[i]);
        if (auto* block = obj->GetComponent<BaseBlock>()) {
            // The services are handed over before Init, so the block already has them when it is
            // configured.
            block->UseServices(itemService, poolManager, mapManager);
            block->Init(*config);
        }
    }
}

void MapService::DeleteMapData() {
    // The revive point stays for the running game: a death deletes the world, and the revive that
    // may follow still needs the last bed.
    engine::Vec3 rebirth = mapData.playerRebirthPoint;
    mapData = MapData();
    mapData.playerRebirthPoint = rebirth;
    blockListUnreadable_ = storedKeptAside_ = false;
    // Text that could not be copied aside stays under its key even when the world is deleted.
    if (!storedUnreadable_) engine::PlayerPrefs::Store().DeleteKey(PlayerPrefMapDataKey);
}

engine::Vec3 MapService::GetSavePlayerPosition() const {
    // Without a world to continue, the player goes to the sandbox spawn point.
    return HasMapData() ? mapData.playerPosition : sandBoxSpawnPoint;
}

void MapService::SavePlayerResetPoint(engine::Vec3 point) {
    // Changes only the record in memory; the next SaveMapData carries it over and writes it to the
    // store.
    mapData.playerRebirthPoint = point;
}

bool MapService::GetSavedClock(int& day, float& time) const {
    // On false, day and time keep the caller's values.
    if (!HasMapData()) return false;
    day = mapData.sandBoxDay;
    time = mapData.sandBoxTime;
    return true;
}
