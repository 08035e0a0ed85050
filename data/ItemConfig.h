#pragma once
// One row of the item table "ItemConfigs". Every block is an item.
#include <cstdint>

#include "data/TableReader.h"

struct ItemConfig {
    int32_t ID = 0;
    int32_t ItemType = 0;  // 1 weapon, 2 food, 3 random block, else block or material
    int32_t CanPlace = 0;
    int32_t CanUse = 0;
    int32_t CanDestroy = 0;
    int32_t Stacked = 0;
    float EffectValue = 0;
    int32_t IsCollider = 0;
    int32_t BlockSpriteIndex = 0;

    bool IsStacked() const { return Stacked == 1; }

    static ItemConfig FromRow(TableRow& r) {
        ItemConfig c;
        r.Field("ID", c.ID);
        r.Field("ItemType", c.ItemType);
        r.Field("CanPlace", c.CanPlace);
        r.Field("CanUse", c.CanUse);
        r.Field("CanDestroy", c.CanDestroy);
        r.Field("Stacked", c.Stacked);
        r.Field("EffectValue", c.EffectValue);
        r.Field("IsCollider", c.IsCollider);
        r.Field("BlockSpriteIndex", c.BlockSpriteIndex);
        return c;
    }
};
