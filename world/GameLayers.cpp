#include "world/GameLayers.h"

#include <initializer_list>

#include "engine/assets/ObjectTemplate.h"
#include "engine/physics/Physics2D.h"

void GameLayers::Register() {
    using engine::Layers;
    Layers::Register(Default, "Default");
    Layers::Register(UI, "UI");
    Layers::Register(Block, "Block");
    Layers::Register(Pickup, "Pickup");
    Layers::Register(Player, "Player");
    Layers::Register(PlayerPickup, "PlayerPickup");
    Layers::Register(Monster, "Monster");
    Layers::Register(Neutral, "Neutral");
    Layers::Register(Bed, "Bed");
    Layers::Register(Workbench, "Workbench");
    Layers::Register(TNT, "TNT");
    Layers::Register(Climb, "Climb");
    Layers::Register(Flag, "Flag");
    Layers::Register(Sign, "Sign");
    Layers::Register(Harm, "Harm");
    Layers::Register(RandomBlock, "RandomBlock");
    Layers::Register(Background, "Background");
    SetupCollisionMatrix();
}

// Who touches whom ("x": collides or reports a trigger). Terrain is every block layer: Block, Harm,
// RandomBlock, Bed, Workbench, TNT, Climb, Flag, Sign.
//
//                 Default  Terrain  Pickup  Player  PlayerPickup  Monster  Neutral
//   Default          x        x        x       x                     x        x
//   Terrain          x                 x       x                     x        x
//   Pickup           x        x                         x
//   Player           x        x
//   PlayerPickup                       x
//   Monster          x        x
//   Neutral          x        x
//   UI, Background: nothing.
//
// Pickups fall onto the ground but pass through creatures and each other; the player collects them
// with its pick-up trigger only, so a pickup is never reported twice. Creatures walk on every block
// kind and pass through each other (attacks are box queries, not contacts). The player's own body
// meets the bed, workbench, TNT, climb, flag and sign blocks: those report trigger reactions when
// their collider is a trigger; a solid block that must be noticed carries a trigger child of its
// own layer. Blocks are static, so terrain never needs to touch terrain.
void GameLayers::SetupCollisionMatrix() {
    using engine::Physics2D;
    const std::initializer_list<int> terrain{Block, Harm,  RandomBlock, Bed, Workbench,
                                             TNT,   Climb, Flag,        Sign};
    const std::initializer_list<int> creatures{Player, Monster, Neutral};
    Physics2D::ResetLayerCollisionMatrix();
    for (int layer = 0; layer < Physics2D::kLayerCount; ++layer) {
        if (layer == Default) continue;
        Physics2D::SetLayerCollisionMask(layer, 1u << Default);
    }
    for (int t : terrain) {
        for (int c : creatures)
            Physics2D::IgnoreLayerCollision(t, c, false);
        Physics2D::IgnoreLayerCollision(t, Pickup, false);
    }
    Physics2D::IgnoreLayerCollision(Pickup, PlayerPickup, false);
    Physics2D::IgnoreLayerCollision(PlayerPickup, Default, true);
    for (int layer : {UI, Background})
        Physics2D::SetLayerCollisionMask(layer, 0);
}
