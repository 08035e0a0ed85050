#pragma once
// A block of the world: one item of the item table standing in a grid cell. Its item decides the
// sprite, whether creatures collide with it, whether it breaks and what it drops.
#include <cstdint>

#include "data/DropConfig.h"
#include "data/ItemConfig.h"
#include "world/PoolObject.h"

namespace engine {
class Collider2D;
class SpriteRenderer;
} // namespace engine
class BlockCells;
class ItemService;
class PoolManager;
class MapManager;

class BaseBlock : public PoolObject {
  public:
    BW_COMPONENT(BaseBlock)
    // Blocks of the plain kind are copied from a prototype that is never configured (world building).
    std::shared_ptr<engine::Component> Clone() const override;

    // Template setting: the first configuration clears other blocks from the cell.
    bool checkOverlapping = false;
    bool active = false;
    int32_t itemID = 0;
    DropConfigRoot dropData;
    engine::Collider2D* blockCollider = nullptr;
    engine::SpriteRenderer* spriteRenderer = nullptr;
    ItemConfig itemConfig;
    ItemService* itemService = nullptr;
    PoolManager* poolManager = nullptr;
    MapManager* mapManager = nullptr;

    virtual void Init(const ItemConfig& config);
    virtual void BlockOnUpdate(const ItemConfig& config);
    // Breaks the block; true when it left the world.
    virtual bool BlockOnDestroy(bool dropItem);
    void CheckOverlapping();
    // The services a block looks up on its first configuration, handed over by a world builder
    // that already holds them (before Init; all three or none).
    void UseServices(ItemService* items, PoolManager* pools, MapManager* map);

    void Deserialize(const nlohmann::json& fields) override;

    // Finds the sprite's renderer (on the child "Sprite") and the collider, once per block; a copy
    // takes them from where its prototype has them when its own tree still has that shape.
    void ResolveReferences();

  protected:
    // The plain breaking: drops (or becomes a pickup) and goes back to the pool.
    bool BaseBlockOnDestroy(bool dropItem);
    bool referencesResolved_ = false;

  private:
    friend class BlockCells;
    struct Layout;
    static const Layout* LayoutOf(const engine::GameObject& tree);
    bool ResolveFromLayout();
    int32_t filedAt_ = -1; // where the world being built files it
    // Where a prototype has them; worked out when it is first copied, shared by every copy (kept for
    // the life of the program, one per shape of block).
    mutable const Layout* layout_ = nullptr;
};
