/*
 * Turns one weighted option of a drop row into item and count pairs by splitting its two
 * comma-separated strings. It runs when the tables are read, with the faults collected for the
 * log, and again on a drop, without them.
 */
#include "data/DropConfig.h"

#include <fmt/format.h>

std::vector<DropPiece> ReadDropOption(const DropConfig& config, size_t option, std::vector<std::string>* faults) {
    std::vector<DropPiece> pieces;
    if (option >= config.id.size()) return pieces;
    std::vector<std::string> ids = SplitText(config.id[option], ',');
    std::vector<std::string> counts =
        option < config.count.size() ? SplitText(config.count[option], ',') : std::vector<std::string>{};
    // Ids and counts match by position, and a skipped id still uses up its count: ids "5,x,7" with
    // counts "1,2,3" give one of item 5 and three of item 7.
    for (size_t j = 0; j < ids.size(); ++j) {
        auto id = ParseDecimal(ids[j]);
        if (!id) {
            if (faults) faults->push_back(fmt::format("option {} id piece \"{}\" is not a number", option, ids[j]));
            continue;
        }
        DropPiece piece{*id, 1};
        if (j >= counts.size()) {
            if (faults) faults->push_back(fmt::format("option {} has no count for id {}", option, *id));
        } else if (auto count = ParseDecimal(counts[j])) {
            piece.count = *count >= 2 ? *count : 1;
        } else if (faults) {
            faults->push_back(fmt::format("option {} count piece \"{}\" is not a number", option, counts[j]));
        }
        pieces.push_back(piece);
    }
    if (faults && counts.size() > ids.size())
        faults->push_back(fmt::format("option {} has more counts than ids", option));
    return pieces;
}
