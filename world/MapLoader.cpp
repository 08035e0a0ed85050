/*
 * Turns the text of a character-grid layout into the JSON object tree of a level template. At
 * start-up Read is registered as the reader for ".map" assets; it calls Parse, which hands the
 * text to a fresh LayoutReader. The reader first sorts lines into settings, legend, grid rows and
 * sign texts, then fixes the origin, then walks the cells and appends one child per placed thing.
 * That order lets sections stand in any sequence in the text, because nothing is placed before the
 * whole text has been read. Mistakes gather as problems along the way, and only a layout without
 * grid rows gives no tree.
 */
#include "world/MapLoader.h"

#include <cctype>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include <fmt/format.h>

#include "engine/assets/Assets.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/util/Log.h"

using nlohmann::json;

namespace {

// The registration runs as a side effect of initialising this constant during static
// initialisation; the comma operator then yields true, so there is a value to store.
const bool kRegistered = (engine::Assets::RegisterTemplateReader(".map", &MapLoader::Read), true);

constexpr int32_t kRandomBlockItem = 5;
constexpr int32_t kSignItem = 26;
constexpr const char* kFlagTemplate = "Flag";

// One thing a legend character puts into its cell.
struct Thing {
    // Block, Random and Sign are placed by PlaceBlock, Enemy and Neutral by PlaceCreature. Origin
    // yields no object; it only fixes where the coordinates start.
    enum Kind { Block, Random, Sign, Enemy, Neutral, Flag, Origin, Marker } kind = Block;
    // Set for Block, Random and Sign only; the other kinds leave it at 0.
    int32_t itemID = 0;
    int signIndex = -1; // sign: explicit text number (from 1), or -1 for the next text
    std::string name;   // creature kind, marker name
    // Template names after "random reward"; empty for a plain "random", and then no
    // rewardTemplates field is written.
    std::vector<std::string> rewards;
};
using Cell = std::vector<Thing>;

// Two indices close in from both ends, so text of nothing but white space ends with a equal to b
// and gives an empty string.
std::string Trim(const std::string& s) {
    size_t a = 0, b = s.size();
    // The cast matters for bytes above 127, as in UTF-8 titles: std::isspace is undefined for a
    // negative char.
    while (a < b && std::isspace(static_cast<unsigned char>(s[a])))
        ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1])))
        --b;
    return s.substr(a, b - a);
}

std::vector<std::string> Words(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// Accepts the text only when the number uses all of it: for "4x" stol consumes one character of
// two, and the result is none.
std::optional<int32_t> ParseInt(const std::string& s) {
    if (s.empty()) return std::nullopt;
    size_t used = 0;
    try {
        long v = std::stol(s, &used);
        // The range test matters where long has 64 bits; where it has 32, stol throws instead and
        // the catch below gives the same answer.
        if (used != s.size() || v < INT32_MIN || v > INT32_MAX) return std::nullopt;
        return static_cast<int32_t>(v);
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<float> ParseFloat(const std::string& s) {
    size_t used = 0;
    try {
        float v = std::stof(s, &used);
        // stof also reads "inf" and "nan", so finiteness is tested apart from the length. Empty
        // text makes it throw and ends as none too.
        if (used != s.size() || !std::isfinite(v)) return std::nullopt;
        return v;
    } catch (...) {
        return std::nullopt;
    }
}

// "0", "block 4", "random", "random reward Reward_A Reward_B", "sign", "sign 2", "enemy Enemey_1",
// "neutral Neutral_0", "flag", "origin", "marker Guide_1".
std::optional<Thing> ParseThing(const std::string& text, std::string* why) {
    std::vector<std::string> w = Words(text);
    if (w.empty()) {
        *why = "nothing named";
        return std::nullopt;
    }
    Thing t;
    const std::string& head = w[0];
    // Stores the id in t or explains the refusal in why. The caller below must therefore not
    // overwrite a reason that is already there.
    auto item = [&](const std::string& s) -> bool {
        auto id = ParseInt(s);
        if (!id || *id < 0) {
            *why = "'" + s + "' is not an item id";
            return false;
        }
        t.itemID = *id;
        return true;
    };
    // A bare number is short for a block: "4" gives the same Thing as "block 4". A minus sign is
    // no digit, so "-1" ends up as an unknown thing.
    if (std::isdigit(static_cast<unsigned char>(head[0]))) {
        if (w.size() != 1 || !item(head)) return std::nullopt;
        t.kind = Thing::Block;
    } else if (head == "block") {
        if (w.size() != 2 || !item(w[1])) {
            // A non-empty reason came from item() and is the more exact one; this text covers a
            // wrong number of words. It relies on callers passing an empty string.
            if (why->empty()) *why = "'block' needs one item id";
            return std::nullopt;
        }
        t.kind = Thing::Block;
    } else if (head == "random") {
        t.kind = Thing::Random;
        t.itemID = kRandomBlockItem;
        if (w.size() > 1) {
            if (w[1] != "reward" || w.size() < 3) {
                *why = "'random' takes 'reward' and one or more reward group templates";
                return std::nullopt;
            }
            // The first two words are "random" and "reward": from "random reward Reward_A
            // Reward_B" the list becomes Reward_A and Reward_B.
            t.rewards.assign(w.begin() + 2, w.end());
        }
    } else if (head == "sign") {
        t.kind = Thing::Sign;
        t.itemID = kSignItem;
        if (w.size() == 2) {
            auto n = ParseInt(w[1]);
            if (!n || *n < 1) {
                *why = "'sign' takes the number of a text from 1";
                return std::nullopt;
            }
            // Kept counting from 1 as written; PlaceBlock subtracts 1 when it indexes the sign
            // texts.
            t.signIndex = *n;
        } else if (w.size() > 2) {
            *why = "'sign' takes at most one text number";
            return std::nullopt;
        }
    } else if (head == "enemy" || head == "neutral") {
        // A wrong word count gives no kind at all, so it falls into the same refusal below as an
        // unknown or mismatched kind name.
        auto kind = w.size() == 2 ? PoolTypeFromName(w[1]) : std::nullopt;
        bool monster = kind && IsMonsterKind(*kind);
        bool neutral = kind && *kind == ePoolType::Neutral_0;
        if (head == "enemy" ? !monster : !neutral) {
            *why = head == "enemy" ? "'enemy' needs a monster kind: Enemey_0, Enemey_1 or Enemey_2"
                                   : "'neutral' needs a neutral kind: Neutral_0";
            return std::nullopt;
        }
        t.kind = head == "enemy" ? Thing::Enemy : Thing::Neutral;
        t.name = w[1];
    } else if (head == "flag" || head == "origin") {
        if (w.size() != 1) {
            *why = "'" + head + "' takes nothing more";
            return std::nullopt;
        }
        t.kind = head == "flag" ? Thing::Flag : Thing::Origin;
    } else if (head == "marker") {
        if (w.size() != 2) {
            *why = "'marker' needs one name, such as Guide_1 or Mask_0";
            return std::nullopt;
        }
        t.kind = Thing::Marker;
        // Becomes the object's name, by which MapManager::GuidePoint looks the marker up.
        t.name = w[1];
    } else {
        *why = "unknown thing '" + head + "'";
        return std::nullopt;
    }
    return t;
}

// What a layout may use without declaring it.
std::map<char, Cell> DefaultLegend() {
    std::map<char, Cell> legend;
    auto add = [&](char c, const char* text) {
        std::string why;
        // The result is dereferenced without a test, so each text passed to add must be one that
        // ParseThing accepts.
        legend[c] = {*ParseThing(text, &why)};
    };
    // Known but empty cells: they raise no problem, place nothing and do not stretch the height
    // the camera is fitted to.
    legend['.'] = {};
    legend[' '] = {};
    add('@', "origin");
    add('F', "flag");
    add('?', "random");
    add('T', "sign");
    add('G', "0");
    add('D', "1");
    add('S', "4");
    add('B', "11");
    add('E', "enemy Enemey_0");
    add('N', "neutral Neutral_0");
    return legend;
}

// Where a creature template's pivot stands above the bottom of its cell, so its feet rest on the
// block below: read from its box collider, half a unit up when it has none.
float CreatureLift(const std::string& templateKey) {
    auto* assets = engine::Assets::Current();
    auto t = assets ? assets->LoadTemplateNow(templateKey) : nullptr;
    if (!t) return 0.5f;
    for (const json& c : t->json().value("components", json::array())) {
        if (c.value("type", "") != "BoxCollider2D") continue;
        const json size = c.value("size", json::array({1, 1}));
        const json offset = c.value("offset", json::array({0, 0}));
        // A collider whose size cannot be read ends the search, and the half-unit default applies.
        if (!size.is_array() || size.size() < 2 || !size[1].is_number()) break;
        float oy =
            offset.is_array() && offset.size() >= 2 && offset[1].is_number() ? offset[1].get<float>() : 0.0f;
        // The collider's bottom lies at pivot + oy - height / 2 and has to meet the cell's bottom,
        // 0.5 below its centre. Height 2 with offset 0 gives -0.5 - (0 - 1) = 0.5; height 1 gives
        // 0.
        return -0.5f - (oy - size[1].get<float>() * 0.5f);
    }
    return 0.5f;
}

std::string TemplateRootName(const std::string& templateKey, const std::string& fallback) {
    auto* assets = engine::Assets::Current();
    auto t = assets ? assets->LoadTemplateNow(templateKey) : nullptr;
    return t ? t->rootName() : fallback;
}

} // namespace

namespace {

// One reading of a layout: the sections first, then the grid cell by cell into the tree.
class LayoutReader {
  public:
    // The key is held by reference, so the caller's string must outlive the reader.
    explicit LayoutReader(const std::string& key) : key_(key) {}

    // The steps depend on each other: trimming settles which row is last for the fallback origin,
    // the origin must exist before cells get coordinates, and the closing checks and camera bounds
    // use what placing has counted. The result is moved out, so a reader serves for one text.
    MapLoader::Result Read(const std::string& text) {
        ReadSections(text);
        TrimGrid();
        if (!sawGrid_ || rows_.empty()) {
            // Returns with ok still false. This entry is the last in the list, which is why
            // MapLoader::Read quotes the last problem as its error.
            r_.problems.push_back(key_ + ": no [grid] rows");
            return std::move(r_);
        }
        FindOrigin();
        PlaceCells();
        CheckWhole();
        Finish();
        return std::move(r_);
    }

  private:
    enum Section { None, Settings, Legend, Grid, Signs };

    void Problem(int line, const std::string& what) {
        r_.problems.push_back(fmt::format("{} line {}: {}", key_, line, what));
    }

    void ReadSections(const std::string& text) {
        std::istringstream in(text);
        std::string raw;
        for (int lineNo = 1; std::getline(in, raw); ++lineNo) {
            // Without this, a Windows line ending would count as one more cell at the end of each
            // grid row.
            if (!raw.empty() && raw.back() == '\r') raw.pop_back();
            std::string trimmed = Trim(raw);
            // Applies in every section, the grid included. Such a line adds no row, so the rows
            // above and below it become neighbours.
            if (trimmed.rfind("//", 0) == 0) continue;
            // Tested before the section is looked at, so a grid row or sign text wholly inside
            // square brackets switches sections instead. A bare "[]" is too short and stays
            // ordinary text.
            if (trimmed.size() > 2 && trimmed.front() == '[' && trimmed.back() == ']') {
                EnterSection(lineNo, trimmed.substr(1, trimmed.size() - 2));
                continue;
            }
            // Text after "//" is a comment, except in grid rows and sign texts, which are taken as written.
            auto at = raw.find("//");
            std::string uncommented = Trim(at == std::string::npos ? raw : raw.substr(0, at));
            switch (section_) {
            case None:
                if (!trimmed.empty()) Problem(lineNo, "text outside a section");
                break;
            case Settings:
                if (!uncommented.empty()) ReadSetting(lineNo, uncommented);
                break;
            case Legend:
                if (!uncommented.empty()) ReadLegendEntry(lineNo, uncommented);
                break;
            case Grid:
                // The untrimmed line is stored, since leading spaces are columns. Blank lines are
                // kept as well: between two rows they count as a row of height.
                rows_.emplace_back(lineNo, raw);
                break;
            case Signs:
                // Each non-blank line is one text, and its place in this list is the number that
                // "sign N" refers to.
                if (!trimmed.empty()) signs_.push_back(trimmed);
                break;
            }
        }
    }

    void EnterSection(int lineNo, const std::string& name) {
        if (name == "settings")
            section_ = Settings;
        else if (name == "legend")
            section_ = Legend;
        else if (name == "grid")
            section_ = Grid, sawGrid_ = true;
        else if (name == "signs")
            section_ = Signs;
        else {
            // With the section set to None, every non-blank line that follows is reported too,
            // until a known header comes.
            Problem(lineNo, "unknown section [" + name + "]");
            section_ = None;
        }
    }

    void ReadSetting(int lineNo, const std::string& line) {
        // Splits at the first '=', so a value may itself contain that character.
        auto eq = line.find('=');
        if (eq == std::string::npos) {
            Problem(lineNo, "a setting is written name = value");
            return;
        }
        std::string name = Trim(line.substr(0, eq)), value = Trim(line.substr(eq + 1));
        if (name == "title")
            settings_["title"] = value;
        else if (name == "cameraTop" || name == "cameraBottom") {
            if (auto v = ParseFloat(value))
                settings_[name] = *v;
            else
                Problem(lineNo, name + " needs a number");
        } else
            Problem(lineNo, "unknown setting '" + name + "'");
    }

    // "X = thing + thing"; the character itself may be '=' only when written first.
    void ReadLegendEntry(int lineNo, const std::string& line) {
        // The search starts at 1 so that '=' can be defined: in "= = block 4" it finds the second
        // sign and leaves "=" as the character.
        auto eq = line.find('=', 1);
        // One character means one byte here, so a UTF-8 character of several bytes is refused.
        if (eq == std::string::npos || Trim(line.substr(0, eq)).size() != 1) {
            Problem(lineNo, "a legend entry is written X = thing, with a single character X");
            return;
        }
        char c = Trim(line.substr(0, eq))[0];
        if (c == '/') {
            Problem(lineNo, "'/' cannot be a legend character (it starts comments)");
            return;
        }
        Cell cell;
        std::string rest = line.substr(eq + 1);
        // The bound includes rest.size() so that the empty part after a trailing '+' is still
        // examined: "random +" fails with "nothing named" instead of passing unnoticed.
        for (size_t start = 0; start <= rest.size();) {
            size_t plus = rest.find('+', start);
            std::string part =
                Trim(rest.substr(start, plus == std::string::npos ? std::string::npos : plus - start));
            std::string why;
            // "empty" counts only when it stands alone; in "empty + flag" it goes on to ParseThing
            // and is refused as an unknown thing.
            if (part == "empty" && cell.empty() && plus == std::string::npos) break;
            auto thing = ParseThing(part, &why);
            if (!thing) {
                Problem(lineNo, fmt::format("'{}': {}", c, why));
                // Leaves without touching legend_, so an earlier or default meaning of the
                // character stays in force.
                return;
            }
            cell.push_back(*thing);
            if (plus == std::string::npos) break;
            start = plus + 1;
        }
        // Replaces the whole earlier entry, defaults included; the things of two entries are not
        // merged.
        legend_[c] = std::move(cell);
    }

    // Blank lines at either end of the grid belong to no row.
    void TrimGrid() {
        while (!rows_.empty() && Trim(rows_.back().second).empty())
            rows_.pop_back();
        while (!rows_.empty() && Trim(rows_.front().second).empty())
            rows_.erase(rows_.begin());
    }

    // The origin first: every position is counted from it.
    void FindOrigin() {
        for (size_t row = 0; row < rows_.size(); ++row)
            for (size_t col = 0; col < rows_[row].second.size(); ++col) {
                auto it = legend_.find(rows_[row].second[col]);
                // Skipped silently here because PlaceCells reports unknown characters; otherwise
                // each would be listed twice.
                if (it == legend_.end()) continue;
                for (const Thing& t : it->second)
                    if (t.kind == Thing::Origin) {
                        if (origin_)
                            Problem(rows_[row].first, "a second origin; the first one counts");
                        else
                            origin_ = {static_cast<int>(row), static_cast<int>(col)};
                    }
            }
        if (!origin_) {
            r_.problems.push_back(
                key_ + ": no origin ('origin' in the legend, '@' by default); the lower-left cell is used");
            // Row and column of the lower-left cell, counted after the blank rows were trimmed.
            origin_ = {static_cast<int>(rows_.size()) - 1, 0};
        }
    }

    void PlaceCells() {
        for (size_t row = 0; row < rows_.size(); ++row) {
            const std::string& line = rows_[row].second;
            int lineNo = rows_[row].first;
            for (size_t col = 0; col < line.size(); ++col) {
                auto it = legend_.find(line[col]);
                if (it == legend_.end()) {
                    Problem(lineNo, fmt::format("column {}: '{}' is not in the legend; the cell stays empty",
                                                col + 1, line[col]));
                    continue;
                }
                float x = static_cast<float>(static_cast<int>(col) - origin_->second);
                // Rows are read downwards while y grows upwards, hence the reversed subtraction.
                // With the origin at row 5, column 3, the cell at row 2, column 4 lies at (1, 3).
                // The casts to int keep cells left of or below the origin from wrapping round as
                // unsigned values.
                float y = static_cast<float>(origin_->first - static_cast<int>(row));
                if (!it->second.empty()) {
                    // Both bounds start at 0, so the origin's row is within the camera range
                    // whatever the other cells hold.
                    lowest_ = std::min(lowest_, y);
                    highest_ = std::max(highest_, y);
                }
                for (const Thing& t : it->second) Place(t, lineNo, static_cast<int>(col) + 1, x, y);
            }
        }
    }

    void Place(const Thing& t, int lineNo, int column, float x, float y) {
        switch (t.kind) {
        case Thing::Block:
        case Thing::Random:
        case Thing::Sign:
            PlaceBlock(t, lineNo, column, x, y);
            break;
        case Thing::Enemy:
        case Thing::Neutral:
            PlaceCreature(t, x, y);
            break;
        case Thing::Flag:
            ++flags_;
            children_.push_back({{"template", kFlagTemplate}, {"name", "Flag"}, {"position", {x, y, 0}}});
            break;
        case Thing::Marker:
            // The postfix count is 0 at the first placing and 1 at the second, so a name used
            // three times is reported once.
            if (markerNames_[t.name]++ == 1)
                Problem(lineNo, "the marker " + t.name + " is placed twice; the first one is found");
            // A marker has no template: it is a bare named position in the tree.
            children_.push_back({{"name", t.name}, {"position", {x, y, 0}}});
            break;
        case Thing::Origin:
            break;
        }
    }

    void PlaceBlock(const Thing& t, int lineNo, int column, float x, float y) {
        ePoolType kind = t.kind == Thing::Sign ? ePoolType::Block_Tips : BlockPoolType(t.itemID);
        json fields = {{"type", BlockClassName(kind)}, {"itemID", t.itemID}};
        if (t.kind == Thing::Random && !t.rewards.empty()) fields["rewardTemplates"] = t.rewards;
        if (t.kind == Thing::Sign) {
            // "sign 2" takes index 1, while a plain "sign" takes the next number in reading order.
            // Explicit numbers do not advance that counter.
            int index = t.signIndex > 0 ? t.signIndex - 1 : nextSign_++;
            usedSigns_.insert(index);
            if (index < static_cast<int>(signs_.size()))
                fields["content"] = signs_[static_cast<size_t>(index)];
            else
                Problem(lineNo, fmt::format("column {}: sign {} has no text in [signs]", column, index + 1));
        }
        children_.push_back({{"template", PoolTemplateKey(kind)},
                             {"name", PoolTypeName(kind)},
                             {"position", {x, y, 0}},
                             {"overrides", json::array({fields})}});
    }

    void PlaceCreature(const Thing& t, float x, float y) {
        std::string templateKey = std::string("Pool_") + t.name;
        // Kept per template, so many creatures of one kind have their collider looked up once for
        // each layout.
        if (!lifts_.count(templateKey)) lifts_[templateKey] = CreatureLift(templateKey);
        // Level set-up sorts creatures by name: monsters carry "Enemy" in theirs.
        std::string name = TemplateRootName(templateKey, t.name);
        // MapManager::ReSetMap sorts by the same test, so the name must agree with the legend's
        // word and not merely with the template.
        bool named = IsMonsterName(name);
        if (t.kind == Thing::Enemy && !named) name = "Enemy_" + name;
        // Built from the kind, not from the template's root name, because a prefix would leave the
        // monster mark inside it. Neutral_0 would become Neutral_Neutral_0.
        if (t.kind == Thing::Neutral && named) name = "Neutral_" + t.name;
        children_.push_back(
            {{"template", templateKey}, {"name", name}, {"position", {x, y + lifts_[templateKey], 0}}});
    }

    void CheckWhole() {
        if (flags_ == 0) r_.problems.push_back(key_ + ": no flag; the level cannot be won by reaching it");
        for (size_t i = 0; i < signs_.size(); ++i)
            if (!usedSigns_.count(static_cast<int>(i)))
                r_.problems.push_back(fmt::format("{}: sign text {} is on no sign", key_, i + 1));
    }

    // The camera shows the layout with a row to spare below; above, room for the sky.
    void Finish() {
        // Half a row reaches the lowest cell's edge, the rest is the spare row. With cells from -3
        // to 4 the bottom is -4.5 and the top max(12.5, 11.5) = 12.5. A flat layout at 0 gets -1.5
        // and 14.5, as the 16-unit minimum wins. Values from the settings replace either one.
        float bottom = settings_.value("cameraBottom", lowest_ - 1.5f);
        float top = settings_.value("cameraTop", std::max(highest_ + 8.5f, bottom + 16.0f));
        json levelSettings = {{"type", "LevelSettings"},
                              {"title", settings_.value("title", std::string())},
                              {"cameraTop", top},
                              {"cameraBottom", bottom}};
        r_.tree = {{"name", key_},
                   {"components", json::array({levelSettings})},
                   {"children", std::move(children_)}};
        r_.ok = true;
    }

    const std::string& key_;
    MapLoader::Result r_;
    Section section_ = None;
    // Starts with the defaults, which the layout's own entries then overwrite.
    std::map<char, Cell> legend_ = DefaultLegend();
    std::vector<std::pair<int, std::string>> rows_;  // line number, row text
    std::vector<std::string> signs_;
    json settings_ = json::object();
    bool sawGrid_ = false;
    std::optional<std::pair<int, int>> origin_;  // row, column
    json children_ = json::array();
    int flags_ = 0, nextSign_ = 0;
    std::set<int> usedSigns_;
    float lowest_ = 0, highest_ = 0;
    std::map<std::string, float> lifts_;
    std::map<std::string, int> markerNames_;
};

}  // namespace

MapLoader::Result MapLoader::Parse(const std::string& key, const std::string& text) {
    return LayoutReader(key).Read(text);
}

std::shared_ptr<const engine::ObjectTemplate> MapLoader::Read(const std::string& key, const std::string& text,
                                                              std::string* error) {
    Result r = Parse(key, text);
    // Problems are logged even when the layout is usable, so authoring slips show up although the
    // level loads.
    for (const std::string& p : r.problems)
        engine::Log::Error("关卡布局有误: {}", p);
    if (!r.ok) {
        if (error)
            *error =
                "not a level layout: " + (r.problems.empty() ? std::string("no grid") : r.problems.back());
        return nullptr;
    }
    return engine::ObjectTemplate::Parse(key, std::move(r.tree), error);
}
