/*
 * Pairs an item and its count with the weight it is drawn by, and fills all three from a table row
 * by column name.
 */
#pragma once
// One entry of the sandbox treasure table "SandBoxTreasureConfigs".
#include <cstdint>

#include "data/TableReader.h"

struct SandBoxTreasureConfig {
    int32_t ItemID = 0;
    int32_t Count = 0;
    int32_t Weights = 0;

    static SandBoxTreasureConfig FromRow(TableRow& r) {
        SandBoxTreasureConfig c;
        r.Field("ItemID", c.ItemID);
        r.Field("Count", c.Count);
        r.Field("Weights", c.Weights);
        return c;
    }
};
