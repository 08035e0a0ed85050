/*
 * Loads five tables asynchronously, keeps them in memory and answers lookups, pool requests and
 * drop rolls from them. Each load callback hands its asset to a reader and adds one to
 * asyncDoneCount; a per-frame check sets asyncLoadDone once all five have counted. OnStart fetches
 * the pool and map managers, and while there is no pool manager, requests for blocks and pickups
 * return null. A drop goes from DropItem through ReadDropOption and GetItemConfig to SpawnPickup,
 * which places each pickup under the map root.
 */
#include "data/ItemService.h"

#include <fmt/format.h>

#include "core/ePoolType.h"
#include "core/GameLanuncher.h"
#include "data/ItemPickup.h"
#include "engine/assets/Assets.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scheduler.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "data/WorldSides.h"
#include "world/PoolManager.h"

using engine::Log;

namespace {
// Must equal the number of loads that Init starts: with a higher value asyncLoadDone would never
// be set, with a lower one it could be set before the last table is in.
constexpr int kLoadCount = 5;
}

void ItemService::Init() {
    asyncLoadDone = false;
    asyncDoneCount = 0;
    auto& assets = engine::CurrentAssets();
    // A load that never arrives keeps start-up waiting; the loading screen names it.
    blockSpriteDIC.clear();
    Log::Info("ItemService 开始加载方块资源配置");
    assets.LoadDataAsync("BlockAssetConfigs", [this](std::shared_ptr<const nlohmann::json> asset) {
        if (!asset) return;
        Log::Info("ItemService 方块资源配置加载完毕");
        ReadBlockSprites(*asset);
        // Counts the arrival, not the success of the reader: an asset that arrives but is rejected
        // leaves its map empty and does not hold up start-up.
        ++asyncDoneCount;
    });
    itemConfigDIC.clear();
    Log::Info("ItemService 开始加载方块数据配置");
    assets.LoadTextAsync("ItemConfigs", [this](std::shared_ptr<const std::string> text) {
        if (!text) return;
        Log::Info("ItemService 方块数据配置加载完毕");
        ReadItemConfigs(*text);
        ++asyncDoneCount;
    });
    // No clear is needed for the recipes: their reader replaces the whole list, while the other
    // readers only add to their maps.
    Log::Info("ItemService 开始加载合成表配置");
    assets.LoadTextAsync("ItemCompositeConfigs", [this](std::shared_ptr<const std::string> text) {
        if (!text) return;
        Log::Info("ItemService 合成表配置加载完毕");
        ReadItemComposites(*text);
        ++asyncDoneCount;
    });
    ItemDropConfigsDIC.clear();
    Log::Info("ItemService 开始加载物品掉落表配置");
    assets.LoadTextAsync("ItemDropConfigs", [this](std::shared_ptr<const std::string> text) {
        if (!text) return;
        Log::Info("ItemService 物品掉落表配置加载完毕");
        ReadDropConfigs(*text, ItemDropConfigsDIC, "ItemDropConfigs", "物品掉落表中 ID 与 Count 数量不符");
        ++asyncDoneCount;
    });
    OrganismDropConfigsDIC.clear();
    Log::Info("ItemService 开始加载生物掉落表配置");
    assets.LoadTextAsync("OrganismDropConfigs", [this](std::shared_ptr<const std::string> text) {
        if (!text) return;
        Log::Info("ItemService 生物掉落表配置加载完毕");
        ReadDropConfigs(*text, OrganismDropConfigsDIC, "OrganismDropConfigs", "生物掉落表中 ID 与 Count 数量不符");
        ++asyncDoneCount;
    });
    // Ends the check of an earlier Init before a new one starts.
    checkAsyncDoneDisposable.Dispose();
    checkAsyncDoneDisposable = engine::CurrentScheduler().EveryFrame([this] { CheckAsyncDone(); });
}

void ItemService::CheckAsyncDone() {
    if (asyncDoneCount < kLoadCount) return;
    Log::Info("ItemService 全部配置加载完毕");
    asyncLoadDone = true;
    // Ends the per-frame check, so that completion is logged and flagged once per Init.
    checkAsyncDoneDisposable.Dispose();
}

void ItemService::OnStart() {
    auto* launcher = GameLanuncher::Ins();
    if (!launcher) return;
    poolManager = launcher->GetManager<PoolManager>();
    mapManager = launcher->GetManager<WorldRoots>();
}

void ItemService::ReadBlockSprites(const nlohmann::json& asset) {
    // In nlohmann::json, find gives end() on a value that is not an object, so the lookup may come
    // before the type test.
    auto list = asset.find("blockSpriteList");
    if (!asset.is_object() || list == asset.end() || !list->is_array()) {
        Log::Error("BlockAssetConfigs: no blockSpriteList; no block has a sprite");
        return;
    }
    for (const auto& entry : *list) {
        if (!entry.is_string()) {
            Log::Error("BlockAssetConfigs: sprite entry {} is not a sprite name", entry.dump());
            continue;
        }
        const std::string name = entry.get<std::string>();
        // The key is the number between the first and the second "_": block_12 has key 12.
        std::vector<std::string> pieces = SplitText(name, '_');
        // A name such as block_12_3 also has key 12 and so clashes with block_12; a name without
        // "_" splits into one piece and has no key.
        std::optional<int32_t> key = pieces.size() >= 2 ? ParseDecimal(pieces[1]) : std::nullopt;
        if (!key) {
            Log::Error("BlockAssetConfigs: sprite {} has no number after its first \"_\" and is left out", name);
            continue;
        }
        if (auto found = blockSpriteDIC.find(*key); found != blockSpriteDIC.end()) {
            Log::Error("BlockAssetConfigs: sprite key {} is used by {} and {}; {} is kept", *key, found->second, name,
                       found->second);
            continue;
        }
        blockSpriteDIC.emplace(*key, name);
    }
}

void ItemService::ReadItemConfigs(std::string_view text) {
    auto rows = ReadTable<ItemConfig>(text, "ItemConfigs");
    if (!rows) return;
    for (const ItemConfig& row : *rows) {
        // emplace alone would also keep the first row; the test is there to report the duplicate.
        if (itemConfigDIC.count(row.ID)) {
            Log::Error("物品配置表中含有相同ID: {} 请检查Json ItemConfigs", row.ID);
            continue;
        }
        itemConfigDIC.emplace(row.ID, row);
    }
}

void ItemService::ReadItemComposites(std::string_view text) {
    auto rows = ReadTable<ItemCompositeConfig>(text, "ItemCompositeConfigs");
    // A table that cannot be read empties the list instead of leaving the former recipes in it.
    itemCompositesConfigs = rows ? std::move(*rows) : std::vector<ItemCompositeConfig>{};
}

// Static and handed its target map, so the item and organism tables go through the same checks.
void ItemService::ReadDropConfigs(std::string_view text, std::map<int32_t, DropConfig>& into, std::string_view table,
                                  const char* mismatchError) {
    auto rows = ReadTable<DropConfigRoot>(text, table);
    if (!rows) return;
    for (const DropConfigRoot& row : *rows) {
        // The three lists are parallel: position k in each describes option k, and DropItem uses
        // the index it finds in the weights to read the ids and counts.
        if (row.ID.size() != row.Count.size() || row.ID.size() != row.Weights.size()) {
            // The rows before stay; this one and every later one are left out.
            Log::Error(mismatchError);
            return;
        }
        if (into.count(row.ItemID)) {
            Log::Error("{}: item {} has a second drop row; the first is kept", table, row.ItemID);
            continue;
        }
        DropConfig config{row.ID, row.Count, row.Weights, 0};
        // Taken by reference so that the correction lands in config. A zero weight keeps the
        // option at its position but out of the draw: weights 3, -2, 5 become 3, 0, 5 with a total
        // of 8.
        for (int32_t& weight : config.weights) {
            if (weight < 0) {
                Log::Error("{}: item {} has the negative weight {}; it counts as 0", table, row.ItemID, weight);
                weight = 0;
            }
            config.totalWeights += weight;
        }
        // A trial read of each option just to log its faults; the pieces are thrown away and the
        // row is stored even when some are faulty.
        for (size_t option = 0; option < config.id.size(); ++option) {
            std::vector<std::string> faults;
            ReadDropOption(config, option, &faults);
            for (const std::string& fault : faults) Log::Error("{}: item {}: {}", table, row.ItemID, fault);
        }
        into.emplace(row.ItemID, std::move(config));
    }
}

// The pointer leads into the map's own node: adding other rows leaves it valid, but clearing the
// map, as Init does, ends it.
const ItemConfig* ItemService::GetItemConfig(int32_t id) const {
    auto it = itemConfigDIC.find(id);
    return it == itemConfigDIC.end() ? nullptr : &it->second;
}

const std::string* ItemService::GetBlockSprite(int32_t key) const {
    auto it = blockSpriteDIC.find(key);
    if (it == blockSpriteDIC.end()) {
        Log::Error("方块精灵配置表中不存在该ID: {} 请检查资源配置表 BlockAssetConfigs", key);
        return nullptr;
    }
    return &it->second;
}

// An item without a row gives null silently; a row whose sprite index has no sprite is logged by
// the other overload.
const std::string* ItemService::GetBlockSprite(const ItemData& data) const {
    const ItemConfig* config = GetItemConfig(data.id);
    return config ? GetBlockSprite(config->BlockSpriteIndex) : nullptr;
}

engine::GameObject* ItemService::MapRoot() const { return mapManager ? mapManager->MapRoot() : nullptr; }

engine::GameObject* ItemService::GetBlock(int32_t itemID) {
    if (!poolManager) return nullptr;
    return poolManager->Get(BlockPoolType(itemID), MapRoot());
}

engine::GameObject* ItemService::SpawnPickup(const ItemConfig& config, engine::Vec3 position) {
    if (!poolManager) return nullptr;
    engine::GameObject* pickup = poolManager->Get(ePoolType::BaseItem, MapRoot());
    if (!pickup) return nullptr;
    // The position is set before Init, so the component is already in its place when it takes on
    // the item. A pickup without an ItemPickup component is still returned, placed but not given
    // its item.
    pickup->SetPosition(position);
    if (auto* item = pickup->GetComponent<ItemPickup>()) item->Init(config);
    return pickup;
}

bool ItemService::DropItem(int32_t itemID, engine::Vec3 position) {
    auto it = ItemDropConfigsDIC.find(itemID);
    if (it == ItemDropConfigsDIC.end()) return false;
    const DropConfig& config = it->second;
    int32_t r = engine::Random::Range(0, config.totalWeights);
    int32_t sum = 0;
    size_t chosen = config.weights.size();
    // Walks the running sum until it passes the roll. With weights 3, 0, 5 a roll of 0 to 2 takes
    // option 0 and 3 to 7 takes option 2; the strict comparison keeps a zero weight from being
    // chosen.
    for (size_t i = 0; i < config.weights.size(); ++i) {
        sum += config.weights[i];
        if (sum > r) {
            chosen = i;
            break;
        }
    }
    if (chosen == config.weights.size()) return true;  // every weight is 0
    for (const DropPiece& piece : ReadDropOption(config, chosen)) {
        // The drop tables can arrive before ItemConfigs, so their ids are checked here at the
        // drop; an unknown item does not stop the remaining pieces.
        const ItemConfig* item = GetItemConfig(piece.itemID);
        if (!item) {
            Log::Error("ItemDropConfigs: item {} drops item {}, which is not in ItemConfigs", itemID, piece.itemID);
            continue;
        }
        for (int32_t n = 0; n < piece.count; ++n) SpawnPickup(*item, position);
    }
    // True says that the item has a drop row, even when nothing was spawned.
    return true;
}
