#pragma once
// The saved sandbox world, stored as JSON under "MapData". Field order is the stored order.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/util/Json.h"

struct MapData {
    // Saved positions lie within this many units of the origin: far beyond any sandbox we generate
    // (80 columns, 40 rows deep) and well inside what the physics can hold.
    static constexpr float kWorldLimit = 1000;

    float sandBoxTime = 0;
    int32_t sandBoxDay = 0;
    engine::Vec3 playerPosition{};
    engine::Vec3 playerRebirthPoint{};
    // One entry per creature, monsters and neutral creatures alike, in parallel.
    std::vector<engine::Vec3> monsterPositions;
    std::vector<std::string> monsterTypes;
    std::vector<float> monsterHP;
    // One entry per block, in parallel.
    std::vector<engine::Vec3> blockPositions;
    std::vector<int32_t> blockIDs;

    // The nine keys, in declared order; vectors as {"x", "y", "z"}.
    nlohmann::ordered_json ToJson() const;
    std::string ToText() const;

    // Reads a stored record. The root must be an object, else none. A field that is missing or of the
    // wrong type keeps the new-record value and is named in *rejected; parallel lists of different
    // lengths are cut to the shortest, which is named there too. A creature or block whose position
    // is not finite or lies outside kWorldLimit (or a creature without finite hit points) is left
    // out and named; the clock is finite and not negative, the day number at least 1.
    static std::optional<MapData> FromText(std::string_view text, std::vector<std::string>* rejected,
                                           std::string* error);
};
