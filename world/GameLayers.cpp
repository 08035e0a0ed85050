#include "world/GameLayers.h"

#include "engine/assets/ObjectTemplate.h"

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
}
