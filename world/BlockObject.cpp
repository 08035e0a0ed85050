/*
 * Turns a freshly instanced group into working world objects by walking its direct children. The
 * first matching component decides how a child is handled: pickup, then block, then creature.
 * Pickups and blocks are configured from the item config of their id and stay in the group, while
 * creatures are handed to the map's roots.
 */
#include "world/BlockObject.h"

#include <memory>
#include <vector>

#include "core/GameLanuncher.h"
#include "world/WorldCreature.h"
#include "data/ItemService.h"
#include "engine/core/GameObject.h"
#include "engine/util/Log.h"
#include "world/BaseBlock.h"
#include "world/BaseItem.h"
#include "world/MapManager.h"

BW_REGISTER_COMPONENT(BlockObject);

void BlockObject::Init() {
    if (auto* launcher = GameLanuncher::Ins()) {
        // A manager or service set beforehand is kept; the launcher fills in just the missing
        // ones.
        if (!mapManager) mapManager = launcher->GetManager<MapManager>();
        if (!itemService) itemService = launcher->GetService<ItemService>();
    }
    // Returns null after logging, so a child with an unknown id stays unconfigured and the walk
    // goes on with the rest.
    auto configOf = [this](int32_t id, const std::string& child) -> const ItemConfig* {
        const ItemConfig* config = itemService ? itemService->GetItemConfig(id) : nullptr;
        if (!config)
            engine::Log::Error("BlockObject {}: child {} names item {}, which is not in ItemConfigs",
                               gameObject()->name(), child, id);
        return config;
    };
    // Creatures move out of the group during the walk, so it runs over a copy, last to first.
    std::vector<std::shared_ptr<engine::GameObject>> children = gameObject()->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        engine::GameObject* child = it->get();
        if (auto* item = child->GetComponent<BaseItem>()) {
            child->SetName("BaseItem");
            if (const ItemConfig* config = configOf(item->itemID, child->name())) item->Init(*config);
        } else if (auto* block = child->GetComponent<BaseBlock>()) {
            if (const ItemConfig* config = configOf(block->itemID, child->name())) block->Init(*config);
        } else if (auto* creature = child->GetComponent<WorldCreature>()) {
            // A copy named "Enemy_Shambler (2)" gets its template's name back.
            std::string name = child->name();
            if (auto blank = name.find(' '); blank != std::string::npos)
                child->SetName(name.substr(0, blank));
            engine::GameObject* home = nullptr;
            if (mapManager) home = creature->IsMonster() ? mapManager->monsterRoot : mapManager->neutralRoot;
            // The move comes before Init, so the creature starts under its final parent. Without a
            // map manager or root it starts inside the group.
            if (home) child->SetParent(home, true);
            creature->Init();
        }
    }
}
