#pragma once
// Drop tables ("ItemDropConfigs", "OrganismDropConfigs"): per item, weighted options, each option a
// comma-separated list of item ids with the matching comma-separated counts.
#include <cstdint>
#include <string>
#include <vector>

#include "data/TableReader.h"

struct DropConfigRoot {
    int32_t ItemID = 0;
    std::vector<std::string> ID;
    std::vector<std::string> Count;
    std::vector<int32_t> Weights;

    static DropConfigRoot FromRow(TableRow& r) {
        DropConfigRoot c;
        r.Field("ItemID", c.ItemID);
        r.Field("ID", c.ID);
        r.Field("Count", c.Count);
        r.Field("Weights", c.Weights);
        return c;
    }
};

// A drop row as held in memory.
struct DropConfig {
    std::vector<std::string> id;
    std::vector<std::string> count;
    std::vector<int32_t> weights;
    int32_t totalWeights = 0;
};

// One pickup kind of a drop option: the item and how many pickups (at least one).
struct DropPiece {
    int32_t itemID = 0;
    int32_t count = 1;
};

// Reads option `option` of a row: the id pieces with their counts. A piece whose id is not a
// number is left out; a missing or unreadable count reads as 1, and a count below 2 gives one
// pickup. Each fault is described in *faults when given.
std::vector<DropPiece> ReadDropOption(const DropConfig& config, size_t option, std::vector<std::string>* faults = nullptr);
