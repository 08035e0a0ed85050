#pragma once
// One inventory slot: an item id and how many of it; an empty slot has id -1 and count 0.
#include <cstdint>

struct ItemData {
    int32_t id = -1;
    int32_t count = 0;

    bool HasData() const { return id >= 0; }
    void SetDataEmpty() {
        id = -1;
        count = 0;
    }
    bool operator==(const ItemData&) const = default;
};
