/*
 * Turns the text of a JSON table into row objects and offers two helpers for cutting text into
 * pieces and reading a piece as a number. ReadTableRows checks the outer shape first, then copies
 * out the entries that are objects; the ReadTable template in the header builds typed rows from
 * them.
 */
#include "data/TableReader.h"

#include <charconv>

std::optional<std::vector<engine::Json>> ReadTableRows(std::string_view text, std::string_view table) {
    auto json = engine::TryParseJson(text, table);
    if (!json) return std::nullopt;
    if (!json->is_object() || !json->contains("configs") || !(*json)["configs"].is_array()) {
        engine::Log::Error("{}: not a table (an object with a \"configs\" list)", table);
        return std::nullopt;
    }
    std::vector<engine::Json> rows;
    size_t index = 0;
    for (const engine::Json& row : (*json)["configs"]) {
        if (row.is_object()) rows.push_back(row);
        else engine::Log::Error("{}: row {} is not an object and is left out", table, index);
        // Advances past left-out entries too, so the logged number is the position in the list: in
        // {}, 5, {} the message names row 1.
        ++index;
    }
    return rows;
}

std::vector<std::string> SplitText(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::optional<int32_t> ParseDecimal(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    int32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so "12a" is caught by the end test,
    // while 3000000000 is caught by ec as out of range.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}
