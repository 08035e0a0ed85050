#pragma once
// The blocks of a world while it is being built, by cell. A block's first configuration clears the
// other blocks from its cell; during a build that is a look-up here instead of a physics query per
// block (which would also need each new shape in the broad phase at once). It answers exactly as the
// query would for blocks standing on whole cells whose colliders hold their cells' centres; the
// first block that does not fit stops it for the rest of the build, and the query is asked again.
#include <cstdint>
#include <vector>

#include "engine/util/CellGrid.h"
#include "world/GameLayers.h"

class BaseBlock;

class BlockCells {
  public:
    // Every layer a block can stand on: the same-cell check clears blocks of any kind.
    static constexpr uint32_t kLayers = (1u << GameLayers::Block) | (1u << GameLayers::Harm) |
                                        (1u << GameLayers::RandomBlock) | (1u << GameLayers::Bed) |
                                        (1u << GameLayers::Workbench) | (1u << GameLayers::TNT) |
                                        (1u << GameLayers::Climb) | (1u << GameLayers::Sign);

    // A build starts with no blocks filed, and ends forgetting them.
    void Begin();
    void End();
    bool tracking() const { return tracking_; }

    // A block just configured: with `clear`, the others in its cell give way; then it is filed.
    // False when it cannot be answered for here (the cells are no longer used): the caller asks the
    // physics world.
    bool Enter(BaseBlock* block, bool clear);
    // The block left the world (its collider is off).
    void Leave(BaseBlock* block);

  private:
    struct Filed {
        BaseBlock* block;
        int x, y;
        int32_t next; // the next block filed in the same cell, -1 at the end
    };
    void Unlink(int32_t index);

    engine::CellGrid<int32_t> heads_; // first filed block of each cell, plus one (0: none)
    std::vector<Filed> filed_;
    bool tracking_ = false;
};
