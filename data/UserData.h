#pragma once
// The player record, stored as JSON under "UserDatas".
#include <cstdint>

struct UserData {
    int32_t level = 1;
};
