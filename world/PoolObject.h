#pragma once
// Base component of every pooled world object (blocks, pickups, creatures).
#include <cstdint>

#include "engine/core/Component.h"
#include "world/ePoolType.h"

class PoolObject : public engine::Component {
public:
    ePoolType poolType = ePoolType::BaseBlock;
    int32_t createCount = 0;
    int32_t maxCount = 10;
};
