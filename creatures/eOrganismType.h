#pragma once
// The three creature kinds. Creature classes are told apart by their class; this value is a label.
#include <cstdint>

enum class eOrganismType : int32_t {
    Player = 0,
    Enemy = 1,
    Neutral = 2,
};
