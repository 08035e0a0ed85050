#include "core/eDamageCause.h"

const char* DamageCauseName(eDamageCause cause) {
    switch (cause) {
    case eDamageCause::Starved: return "starved";
    case eDamageCause::Monster: return "monster";
    case eDamageCause::Explosion: return "explosion";
    case eDamageCause::Fall: return "fall";
    case eDamageCause::Hazard: return "hazard";
    case eDamageCause::None: break;
    }
    return "none";
}
