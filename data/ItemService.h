#pragma once
// Item, recipe and drop tables with their lookups and the block sprites; takes blocks of the right
// kind from the pools and performs the weighted drop of a broken block.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/ServiceBase.h"
#include "data/DropConfig.h"
#include "data/ItemCompositeConfig.h"
#include "data/ItemConfig.h"
#include "data/ItemData.h"
#include "engine/core/Math.h"
#include "engine/core/Stream.h"
#include "core/ePoolType.h"

namespace engine {
class GameObject;
}
class PoolManager;
class WorldRoots;

class ItemService : public ServiceBase {
public:
    BW_CLASS_NAME(ItemService)

    std::map<int32_t, ItemConfig> itemConfigDIC;
    std::map<int32_t, std::string> blockSpriteDIC;  // sprite keys of the art
    std::map<int32_t, DropConfig> ItemDropConfigsDIC;
    std::map<int32_t, DropConfig> OrganismDropConfigsDIC;
    std::vector<ItemCompositeConfig> itemCompositesConfigs;
    PoolManager* poolManager = nullptr;
    WorldRoots* mapManager = nullptr;
    int32_t asyncDoneCount = 0;
    engine::Subscription checkAsyncDoneDisposable;

    void Init() override;
    void OnStart() override;

    const ItemConfig* GetItemConfig(int32_t id) const;
    const ItemConfig* GetItemConfig(const ItemData& data) const { return GetItemConfig(data.id); }
    // The sprite key, or none (logged) when the table has no sprite under the key.
    const std::string* GetBlockSprite(int32_t key) const;
    const std::string* GetBlockSprite(const ItemData& data) const;

    // A block of the kind that belongs to the item (core/ePoolType.h), taken from the pools under the
    // map root.
    engine::GameObject* GetBlock(int32_t itemID);

    // Rolls the item's drop row and puts its pickups at the position; false when it has none.
    bool DropItem(int32_t itemID, engine::Vec3 position);
    // One pickup of the item from the pools, under the map root, at the position.
    engine::GameObject* SpawnPickup(const ItemConfig& config, engine::Vec3 position);
    engine::GameObject* MapRoot() const;

    // Table readers, used by the loads and by the data check.
    void ReadBlockSprites(const nlohmann::json& asset);
    void ReadItemConfigs(std::string_view text);
    void ReadItemComposites(std::string_view text);
    static void ReadDropConfigs(std::string_view text, std::map<int32_t, DropConfig>& into, std::string_view table,
                                const char* mismatchError);

private:
    void CheckAsyncDone();
};
