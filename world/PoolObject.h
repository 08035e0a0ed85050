#pragma once
// Base component of every pooled world object (blocks, pickups, creatures). Templates set the kind
// they supply and how many copies the pool prepares and keeps.
#include <cstdint>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "core/ePoolType.h"

class PoolObject : public engine::Component {
public:
    BW_COMPONENT(PoolObject)
    ePoolType poolType = ePoolType::BaseBlock;
    int32_t createCount = 0;
    int32_t maxCount = 10;

    // Reads "poolType" (a kind name such as "BaseBlock", or its number), "createCount", "maxCount".
    void Deserialize(const nlohmann::json& fields) override;
};
