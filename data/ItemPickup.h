#pragma once
// What the item tables ask of a pickup taken from the pools: to take on its item. The world's
// pickup component (BaseItem) implements it; until then a taken pickup is left as the pool made it.
struct ItemConfig;

class ItemPickup {
public:
    virtual ~ItemPickup() = default;
    virtual void Init(const ItemConfig& config) = 0;
};
