/*
 * Gives the three game states fixed numbers and printable names; a value outside the enum reads as
 * "Unknown".
 */
#pragma once
#include <cstdint>

enum class eGameState : int32_t { NotStarted = 0, Processing = 1, Finished = 2 };

inline const char* GameStateName(eGameState s) {
    switch (s) {
        case eGameState::NotStarted: return "NotStarted";
        case eGameState::Processing: return "Processing";
        case eGameState::Finished: return "Finished";
    }
    return "Unknown";
}
