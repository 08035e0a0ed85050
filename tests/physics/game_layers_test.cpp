/*
 * Registers the game's layers and compares the collision matrix that leaves behind with a table of
 * layer pairs. Register has to run before the matrix is read.
 */
#include <gtest/gtest.h>

#include "engine/assets/ObjectTemplate.h"
#include "engine/physics/Physics2D.h"
#include "world/GameLayers.h"

namespace {

using engine::Physics2D;

TEST(GameLayersTest, CollisionMatrixMatchesTheGamesRules) {
    GameLayers::Register();
    using namespace GameLayers;
    struct Case {
        int a, b;
        bool touch;
    };
    // A pair marked false passes through: a Pickup ignores Player but meets PlayerPickup, which in
    // turn ignores Block.
    for (Case c :
         {Case{Pickup, Block, true},       Case{Pickup, Harm, true},        Case{Pickup, PlayerPickup, true},
          Case{Pickup, Player, false},     Case{Pickup, Monster, false},    Case{Pickup, Pickup, false},
          Case{Player, Block, true},       Case{Player, RandomBlock, true}, Case{Monster, Block, true},
          Case{Neutral, Harm, true},       Case{Player, Bed, true},         Case{Player, Workbench, true},
          Case{Player, TNT, true},         Case{Player, Climb, true},       Case{Player, Flag, true},
          Case{Player, Sign, true},        Case{PlayerPickup, Bed, false},  Case{PlayerPickup, Block, false},
          Case{Player, Monster, false},    Case{Monster, Monster, false},   Case{Monster, Neutral, false},
          Case{Block, Block, false},       Case{Default, Default, true},    Case{Default, Player, true},
          Case{Background, Player, false}, Case{UI, Default, false}}) {
        // The getter answers whether a pair is ignored, so it is negated to compare with touch.
        EXPECT_EQ(!Physics2D::GetIgnoreLayerCollision(c.a, c.b), c.touch)
            << engine::Layers::LayerToName(c.a) << " / " << engine::Layers::LayerToName(c.b);
        // The table lists a pair in one order only; this holds the matrix to the same answer in
        // the other.
        EXPECT_EQ(Physics2D::GetIgnoreLayerCollision(c.a, c.b), Physics2D::GetIgnoreLayerCollision(c.b, c.a));
    }
}

} // namespace
