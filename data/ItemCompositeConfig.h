#pragma once
// One crafting recipe of "ItemCompositeConfigs".
#include <cstdint>

#include "data/TableReader.h"

struct ItemCompositeConfig {
    int32_t ID = 0;
    int32_t NeedItemID = 0;
    int32_t NeedCount = 0;
    int32_t ResultID = 0;
    int32_t ResultCount = 0;
    int32_t Manual = 0;          // 1: made by hand, away from a workbench
    int32_t ADSUnlock = 0;       // 1: unlocked by a rewarded video
    int32_t LimitLevel = 0;      // non-zero: sandbox games only
    int32_t GoldUnlockCost = 0;  // above 0: can be bought with gold

    static ItemCompositeConfig FromRow(TableRow& r) {
        ItemCompositeConfig c;
        r.Field("ID", c.ID);
        r.Field("NeedItemID", c.NeedItemID);
        r.Field("NeedCount", c.NeedCount);
        r.Field("ResultID", c.ResultID);
        r.Field("ResultCount", c.ResultCount);
        r.Field("Manual", c.Manual);
        r.Field("ADSUnlock", c.ADSUnlock);
        r.Field("LimitLevel", c.LimitLevel);
        r.Field("GoldUnlockCost", c.GoldUnlockCost);
        return c;
    }
};
