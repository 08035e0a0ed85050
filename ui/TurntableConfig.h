#pragma once
// The lucky wheel's table rows ("TurntableConfigs"), the prizes inside them and the wheel's art list
// ("TurntableAssetConfigs").
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "data/TableReader.h"

// One step of one slot. Rows of the same slot, in file order, are its steps 0, 1, 2, ...
struct TurntableConfig {
    int32_t ID = 0;
    std::vector<std::string> Rewards;  // "type,id,count"
    int32_t Weights = 0;
    int32_t TurntablePoint = 0;

    static TurntableConfig FromRow(TableRow& r) {
        TurntableConfig c;
        r.Field("ID", c.ID);
        r.Field("Rewards", c.Rewards);
        r.Field("Weights", c.Weights);
        r.Field("TurntablePoint", c.TurntablePoint);
        return c;
    }
};

// One prize string read: type 0 gold (count is the amount), 1 skin id, 2 recipe id.
struct TurntablePrize {
    static constexpr int32_t kGold = 0, kSkin = 1, kRecipe = 2;
    int32_t type = -1;
    int32_t id = 0;
    int32_t count = 0;

    // None when the text is not three decimal integers separated by commas.
    static std::optional<TurntablePrize> Parse(std::string_view text);
};

// Sprite names of the wheel's prize pictures.
struct TurntableAssetConfigs {
    std::vector<std::string> turntableGoldSprites;  // gold piles: 1, up to 10, 11 to 50, more
    std::vector<std::string> turntableRootSprites;  // small bundle, large bundle, skin prize
    std::vector<std::string> playerSkinSprites;     // one picture per skin number

    // Reads the asset; a missing or malformed list is logged and left empty.
    static TurntableAssetConfigs Read(const nlohmann::json& asset);
};
