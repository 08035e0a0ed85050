#pragma once
// A hand-made group of blocks, pickups and creatures placed as one piece: trees of the generated
// world and the rewards of random blocks.
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"

class ItemService;
class MapManager;

class BlockObject : public engine::Component {
  public:
    BW_COMPONENT(BlockObject)
    // Trees are copied from a prototype.
    BW_CLONEABLE(BlockObject)
    ItemService* itemService = nullptr;
    MapManager* mapManager = nullptr;

    // Configures a freshly instanced group: its blocks and pickups by their item ids, its creatures
    // moved to the creature roots and started.
    void Init();
};
