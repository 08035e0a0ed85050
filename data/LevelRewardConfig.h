#pragma once
// One row of the level reward table "LevelRewardConfig", and one entry of a level treasure.
#include <cstdint>
#include <string>
#include <vector>

#include "data/TableReader.h"

struct LevelRewardConfig {
    int32_t Level = 0;
    int32_t RewardCount = 0;
    int32_t RandomBlockCount = 0;
    int32_t MonsterCount = 0;
    std::string Treasure;  // "12_3,7_1": three of item 12, one of item 7

    static LevelRewardConfig FromRow(TableRow& r) {
        LevelRewardConfig c;
        r.Field("Level", c.Level);
        r.Field("RewardCount", c.RewardCount);
        r.Field("RandomBlockCount", c.RandomBlockCount);
        r.Field("MonsterCount", c.MonsterCount);
        r.Field("Treasure", c.Treasure);
        return c;
    }
};

struct LevelTreasure {
    int32_t rewardID = 0;
    int32_t rewardCount = 0;
    bool operator==(const LevelTreasure&) const = default;
};

// Reads a treasure text. A piece that is not two numbers joined by "_" is left out and described in
// *faults when given; an empty text is no treasure.
std::vector<LevelTreasure> ParseLevelTreasure(const std::string& text, std::vector<std::string>* faults = nullptr);
