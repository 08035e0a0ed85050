#pragma once
// The physics layers of the game, named in one place. Templates refer to them by name.

namespace GameLayers {
constexpr int Default = 0;
constexpr int UI = 5;
constexpr int Block = 8;
constexpr int Pickup = 9;
constexpr int Player = 10;
constexpr int PlayerPickup = 11;  // the player's pick-up trigger
constexpr int Monster = 12;
constexpr int Neutral = 13;
constexpr int Bed = 14;
constexpr int Workbench = 15;
constexpr int TNT = 16;
constexpr int Climb = 17;
constexpr int Flag = 18;
constexpr int Sign = 19;
constexpr int Harm = 20;
constexpr int RandomBlock = 21;
constexpr int Background = 22;

// Registers the names with the engine's layer table and sets the collision matrix.
void Register();
// Which layers touch which (see the table in GameLayers.cpp).
void SetupCollisionMatrix();
}  // namespace GameLayers
