#pragma once
// The pooled kinds of world objects. Their names are stored in saved worlds.
#include <cstdint>
#include <optional>
#include <string>

enum class ePoolType : int32_t {
    BaseBlock = 0,
    BaseItem = 1,
    Block_Random = 2,
    Block_Workbench = 3,
    Block_Bed = 4,
    Block_TNT = 5,
    Block_Climb = 6,
    Enemey_0 = 7,
    Enemey_1 = 8,
    Enemey_2 = 9,
    Neutral_0 = 10,
    Block_Harm = 11,
    Block_Tips = 12,
};
constexpr int kPoolTypeCount = 13;

const char* PoolTypeName(ePoolType t);
std::optional<ePoolType> PoolTypeFromName(const std::string& name);
