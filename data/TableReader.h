#pragma once
// Reads the game's JSON tables: one object whose "configs" holds the rows, each row an object
// whose keys are the field names. A field that is missing or of the wrong type keeps its default
// and is reported with the table, the row and the field, so a bad row is easy to find.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/util/Json.h"
#include "engine/util/Log.h"

class TableRow {
public:
    TableRow(const engine::Json& row, std::string_view table, size_t index) : row_(row), table_(table), index_(index) {}

    template <class T>
    void Field(const char* name, T& out) {
        auto it = row_.find(name);
        if (it == row_.end()) {
            engine::Log::Error("{}: row {} has no field {}", table_, index_, name);
            return;
        }
        if (!engine::ReadValue(*it, out))
            engine::Log::Error("{}: row {} field {} has the wrong type ({})", table_, index_, name, it->dump());
    }

private:
    const engine::Json& row_;
    std::string table_;
    size_t index_;
};

// The row objects of a table text; none, with an error line, when the text is not a table.
std::optional<std::vector<engine::Json>> ReadTableRows(std::string_view text, std::string_view table);

// The rows of a table text read by Row::FromRow(TableRow&), in file order.
template <class Row>
std::optional<std::vector<Row>> ReadTable(std::string_view text, std::string_view table) {
    auto rows = ReadTableRows(text, table);
    if (!rows) return std::nullopt;
    std::vector<Row> out;
    out.reserve(rows->size());
    for (size_t i = 0; i < rows->size(); ++i) {
        TableRow row((*rows)[i], table, i);
        out.push_back(Row::FromRow(row));
    }
    return out;
}

// Splits text at every separator; "a,,b" gives three pieces, "" gives one empty piece.
std::vector<std::string> SplitText(std::string_view text, char separator);
// Reads a whole piece as a decimal int32 (surrounding blanks allowed); none otherwise.
std::optional<int32_t> ParseDecimal(std::string_view text);
