#pragma once
// One row of the skin table "SkinConfigs". The table is numbered by skin number: the row of ID k
// is skin k, and skin 0 is the one every new record owns.
#include <cstdint>

#include "data/TableReader.h"

struct SkinConfigs {
    int32_t ID = 0;
    int32_t GoldUnlockCost = 0;
    int32_t TurntableUnlock = 0;
    int32_t ADSUnlock = 0;

    static SkinConfigs FromRow(TableRow& r) {
        SkinConfigs c;
        r.Field("ID", c.ID);
        r.Field("GoldUnlockCost", c.GoldUnlockCost);
        r.Field("TurntableUnlock", c.TurntableUnlock);
        r.Field("ADSUnlock", c.ADSUnlock);
        return c;
    }
};
