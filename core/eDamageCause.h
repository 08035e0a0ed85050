#pragma once
// What took the player's hit points: shown by the HUD and named by the result windows after a death.
#include <cstdint>

enum class eDamageCause : int32_t {
    None = 0,  // not known (a hit from code that gives no reason)
    Starved,   // the survival clock: hunger
    Monster,   // a monster's strike
    Explosion, // a TNT or an exploding monster
    Fall,      // fell out of the world
    Hazard,    // a harmful block
};

// Stable lower-case name for snapshots and logs ("none", "starved", ...).
const char* DamageCauseName(eDamageCause cause);
// The text-table line naming a cause of death (0 for None).
int DeathCauseTextId(eDamageCause cause);
