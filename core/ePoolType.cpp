#include "core/ePoolType.h"

namespace {
const char* const kNames[kPoolTypeCount] = {"BaseBlock",   "BaseItem",   "Block_Random", "Block_Workbench", "Block_Bed",
                                            "Block_TNT",   "Block_Climb", "Enemey_0",    "Enemey_1",        "Enemey_2",
                                            "Neutral_0",   "Block_Harm", "Block_Tips"};
}

const char* PoolTypeName(ePoolType t) {
    auto i = static_cast<int32_t>(t);
    return i >= 0 && i < kPoolTypeCount ? kNames[i] : "Unknown";
}

std::optional<ePoolType> PoolTypeFromName(const std::string& name) {
    for (int i = 0; i < kPoolTypeCount; ++i)
        if (name == kNames[i]) return static_cast<ePoolType>(i);
    return std::nullopt;
}
