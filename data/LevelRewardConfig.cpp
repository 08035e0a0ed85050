/*
 * Turns a treasure text into item and count pairs, skipping malformed pieces and keeping the order
 * and any repeats of the others.
 */
#include "data/LevelRewardConfig.h"

#include <fmt/format.h>

std::vector<LevelTreasure> ParseLevelTreasure(const std::string& text, std::vector<std::string>* faults) {
    std::vector<LevelTreasure> out;
    if (text.empty()) return out;
    // One piece without "," or several separated by it; the split handles both.
    for (const std::string& piece : SplitText(text, ',')) {
        std::vector<std::string> parts = SplitText(piece, '_');
        // Exactly two parts are required: "12_3" gives three of item 12, while "12" and "12_3_1"
        // are left out.
        std::optional<int32_t> id = parts.size() == 2 ? ParseDecimal(parts[0]) : std::nullopt;
        std::optional<int32_t> count = parts.size() == 2 ? ParseDecimal(parts[1]) : std::nullopt;
        if (!id || !count) {
            if (faults) faults->push_back(fmt::format("treasure piece \"{}\" is not of the form id_count", piece));
            continue;
        }
        out.push_back({*id, *count});
    }
    return out;
}
