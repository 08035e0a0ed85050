#pragma once
// Spawn settings of the sandbox, an authored data asset.
#include <cstdint>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/ePoolType.h"

struct OrganismAssetConfigs {
    int32_t monsterCycle = 45;
    std::vector<ePoolType> monsters{ePoolType::Enemey_0, ePoolType::Enemey_1, ePoolType::Enemey_2};
    int32_t startCreateMonsterCount = 3;
    int32_t cycleCreateMonsterCount = 2;
    int32_t maxMonsterCount = 8;
    int32_t neutralOrganismCycle = 30;
    std::vector<ePoolType> neutralOrganisms{ePoolType::Neutral_0};
    int32_t startCreateNeutralOrganismCount = 4;
    int32_t cycleCreateNeutralOrganismrCount = 2;
    int32_t maxNeutralOrganismCount = 8;

    // Reads the fields present; a missing or ill-typed field keeps its default (logged).
    static OrganismAssetConfigs FromJson(const nlohmann::json& j);
};
