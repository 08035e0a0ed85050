/*
 * Maps each damage cause to a fixed name and to a text-table line from 504 to 508.
 */
#include "core/eDamageCause.h"

const char* DamageCauseName(eDamageCause cause) {
    switch (cause) {
    case eDamageCause::Starved: return "starved";
    case eDamageCause::Monster: return "monster";
    case eDamageCause::Explosion: return "explosion";
    case eDamageCause::Fall: return "fall";
    case eDamageCause::Hazard: return "hazard";
    // None and values outside the enum end at the final return. Without a default case, compilers
    // can warn when a new cause is not handled.
    case eDamageCause::None: break;
    }
    return "none";
}

int DeathCauseTextId(eDamageCause cause) {
    switch (cause) {
    case eDamageCause::Starved: return 504;
    case eDamageCause::Monster: return 505;
    case eDamageCause::Explosion: return 506;
    case eDamageCause::Fall: return 507;
    case eDamageCause::Hazard: return 508;
    case eDamageCause::None: break;
    }
    return 0;
}
