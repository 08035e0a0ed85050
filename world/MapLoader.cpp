#include "world/MapLoader.h"

#include <cctype>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include <fmt/format.h>

#include "data/ItemService.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/util/Log.h"

using nlohmann::json;

namespace {

const bool kRegistered = (engine::Assets::RegisterTemplateReader(".map", &MapLoader::Read), true);

constexpr int32_t kRandomBlockItem = 5;
constexpr int32_t kSignItem = 26;
constexpr const char* kFlagTemplate = "Flag";

// One thing a legend character puts into its cell.
struct Thing {
    enum Kind { Block, Random, Sign, Enemy, Neutral, Flag, Origin, Marker } kind = Block;
    int32_t itemID = 0;
    int signIndex = -1; // sign: explicit text number (from 1), or -1 for the next text
    std::string name;   // creature kind, marker name
    std::vector<std::string> rewards;
};
using Cell = std::vector<Thing>;

std::string Trim(const std::string& s) {
    size_t a = 0, b = s.size();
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

std::optional<int32_t> ParseInt(const std::string& s) {
    if (s.empty()) return std::nullopt;
    size_t used = 0;
    try {
        long v = std::stol(s, &used);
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
    auto item = [&](const std::string& s) -> bool {
        auto id = ParseInt(s);
        if (!id || *id < 0) {
            *why = "'" + s + "' is not an item id";
            return false;
        }
        t.itemID = *id;
        return true;
    };
    if (std::isdigit(static_cast<unsigned char>(head[0]))) {
        if (w.size() != 1 || !item(head)) return std::nullopt;
        t.kind = Thing::Block;
    } else if (head == "block") {
        if (w.size() != 2 || !item(w[1])) {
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
            t.signIndex = *n;
        } else if (w.size() > 2) {
            *why = "'sign' takes at most one text number";
            return std::nullopt;
        }
    } else if (head == "enemy" || head == "neutral") {
        auto kind = w.size() == 2 ? PoolTypeFromName(w[1]) : std::nullopt;
        bool monster = kind && (*kind == ePoolType::Enemey_0 || *kind == ePoolType::Enemey_1 ||
                                *kind == ePoolType::Enemey_2);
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
        legend[c] = {*ParseThing(text, &why)};
    };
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
        if (!size.is_array() || size.size() < 2 || !size[1].is_number()) break;
        float oy =
            offset.is_array() && offset.size() >= 2 && offset[1].is_number() ? offset[1].get<float>() : 0.0f;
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

std::string MapLoader::PoolTemplateKey(ePoolType kind) {
    return std::string("Pool_") + PoolTypeName(kind);
}

const char* MapLoader::BlockClassName(ePoolType kind) {
    switch (kind) {
    case ePoolType::Block_Random:
        return "Block_Random";
    case ePoolType::Block_Harm:
        return "Block_Harm";
    case ePoolType::Block_TNT:
        return "Block_TNT";
    case ePoolType::Block_Tips:
        return "Block_Tips";
    default:
        return "BaseBlock";
    }
}

MapLoader::Result MapLoader::Parse(const std::string& key, const std::string& text) {
    Result r;
    enum Section { None, Settings, Legend, Grid, Signs } section = None;
    std::map<char, Cell> legend = DefaultLegend();
    std::vector<std::pair<int, std::string>> rows; // line number, row text
    std::vector<std::string> signs;
    json settings = json::object();
    bool sawGrid = false;
    auto problem = [&](int line, const std::string& what) {
        r.problems.push_back(fmt::format("{} line {}: {}", key, line, what));
    };

    std::istringstream in(text);
    std::string raw;
    for (int lineNo = 1; std::getline(in, raw); ++lineNo) {
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::string trimmed = Trim(raw);
        if (trimmed.rfind("//", 0) == 0) continue;
        if (trimmed.size() > 2 && trimmed.front() == '[' && trimmed.back() == ']') {
            std::string name = trimmed.substr(1, trimmed.size() - 2);
            if (name == "settings")
                section = Settings;
            else if (name == "legend")
                section = Legend;
            else if (name == "grid")
                section = Grid, sawGrid = true;
            else if (name == "signs")
                section = Signs;
            else {
                problem(lineNo, "unknown section [" + name + "]");
                section = None;
            }
            continue;
        }
        // Text after "//" is a comment, except in grid rows and sign texts, which are taken as written.
        auto uncommented = [&] {
            auto at = raw.find("//");
            return Trim(at == std::string::npos ? raw : raw.substr(0, at));
        };
        switch (section) {
        case None:
            if (!trimmed.empty()) problem(lineNo, "text outside a section");
            break;
        case Settings: {
            std::string line = uncommented();
            if (line.empty()) break;
            auto eq = line.find('=');
            if (eq == std::string::npos) {
                problem(lineNo, "a setting is written name = value");
                break;
            }
            std::string name = Trim(line.substr(0, eq)), value = Trim(line.substr(eq + 1));
            if (name == "title")
                settings["title"] = value;
            else if (name == "cameraTop" || name == "cameraBottom") {
                if (auto v = ParseFloat(value))
                    settings[name] = *v;
                else
                    problem(lineNo, name + " needs a number");
            } else
                problem(lineNo, "unknown setting '" + name + "'");
            break;
        }
        case Legend: {
            std::string line = uncommented();
            if (line.empty()) break;
            // "X = thing + thing"; the character itself may be '=' only when written first.
            auto eq = line.find('=', 1);
            if (eq == std::string::npos || Trim(line.substr(0, eq)).size() != 1) {
                problem(lineNo, "a legend entry is written X = thing, with a single character X");
                break;
            }
            char c = Trim(line.substr(0, eq))[0];
            if (c == '/') {
                problem(lineNo, "'/' cannot be a legend character (it starts comments)");
                break;
            }
            Cell cell;
            bool bad = false;
            std::string rest = line.substr(eq + 1);
            for (size_t start = 0; start <= rest.size();) {
                size_t plus = rest.find('+', start);
                std::string part =
                    Trim(rest.substr(start, plus == std::string::npos ? std::string::npos : plus - start));
                std::string why;
                if (part == "empty" && cell.empty() && plus == std::string::npos) break;
                auto thing = ParseThing(part, &why);
                if (!thing) {
                    problem(lineNo, fmt::format("'{}': {}", c, why));
                    bad = true;
                    break;
                }
                cell.push_back(*thing);
                if (plus == std::string::npos) break;
                start = plus + 1;
            }
            if (!bad) legend[c] = std::move(cell);
            break;
        }
        case Grid:
            rows.emplace_back(lineNo, raw);
            break;
        case Signs:
            if (!trimmed.empty()) signs.push_back(trimmed);
            break;
        }
    }
    // Blank lines at the end of the grid belong to no row.
    while (!rows.empty() && Trim(rows.back().second).empty())
        rows.pop_back();
    while (!rows.empty() && Trim(rows.front().second).empty())
        rows.erase(rows.begin());
    if (!sawGrid || rows.empty()) {
        r.problems.push_back(key + ": no [grid] rows");
        return r;
    }

    // The origin first: every position is counted from it.
    std::optional<std::pair<int, int>> origin; // row, column
    for (size_t row = 0; row < rows.size(); ++row)
        for (size_t col = 0; col < rows[row].second.size(); ++col) {
            auto it = legend.find(rows[row].second[col]);
            if (it == legend.end()) continue;
            for (const Thing& t : it->second)
                if (t.kind == Thing::Origin) {
                    if (origin)
                        problem(rows[row].first, "a second origin; the first one counts");
                    else
                        origin = {static_cast<int>(row), static_cast<int>(col)};
                }
        }
    if (!origin) {
        r.problems.push_back(
            key + ": no origin ('origin' in the legend, '@' by default); the lower-left cell is used");
        origin = {static_cast<int>(rows.size()) - 1, 0};
    }

    json children = json::array();
    int flags = 0, nextSign = 0;
    std::set<int> usedSigns;
    float lowest = 0, highest = 0;
    std::map<std::string, float> lifts;
    std::map<std::string, int> markerNames;
    for (size_t row = 0; row < rows.size(); ++row) {
        const std::string& line = rows[row].second;
        int lineNo = rows[row].first;
        for (size_t col = 0; col < line.size(); ++col) {
            char c = line[col];
            auto it = legend.find(c);
            if (it == legend.end()) {
                problem(lineNo, fmt::format("column {}: '{}' is not in the legend; the cell stays empty",
                                            col + 1, c));
                continue;
            }
            float x = static_cast<float>(static_cast<int>(col) - origin->second);
            float y = static_cast<float>(origin->first - static_cast<int>(row));
            if (!it->second.empty()) {
                lowest = std::min(lowest, y);
                highest = std::max(highest, y);
            }
            for (const Thing& t : it->second) {
                switch (t.kind) {
                case Thing::Block:
                case Thing::Random:
                case Thing::Sign: {
                    ePoolType kind =
                        t.kind == Thing::Sign ? ePoolType::Block_Tips : ItemService::BlockPoolType(t.itemID);
                    json fields = {{"type", BlockClassName(kind)}, {"itemID", t.itemID}};
                    if (t.kind == Thing::Random && !t.rewards.empty()) fields["rewardTemplates"] = t.rewards;
                    if (t.kind == Thing::Sign) {
                        int index = t.signIndex > 0 ? t.signIndex - 1 : nextSign++;
                        usedSigns.insert(index);
                        if (index < static_cast<int>(signs.size()))
                            fields["content"] = signs[static_cast<size_t>(index)];
                        else
                            problem(lineNo, fmt::format("column {}: sign {} has no text in [signs]", col + 1,
                                                        index + 1));
                    }
                    children.push_back({{"template", PoolTemplateKey(kind)},
                                        {"name", PoolTypeName(kind)},
                                        {"position", {x, y, 0}},
                                        {"overrides", json::array({fields})}});
                    break;
                }
                case Thing::Enemy:
                case Thing::Neutral: {
                    std::string templateKey = std::string("Pool_") + t.name;
                    if (!lifts.count(templateKey)) lifts[templateKey] = CreatureLift(templateKey);
                    // Level set-up sorts creatures by name: monsters carry "Enemy" in theirs.
                    std::string name = TemplateRootName(templateKey, t.name);
                    bool named = name.find("Enemy") != std::string::npos;
                    if (t.kind == Thing::Enemy && !named) name = "Enemy_" + name;
                    if (t.kind == Thing::Neutral && named) name = "Neutral_" + t.name;
                    children.push_back({{"template", templateKey},
                                        {"name", name},
                                        {"position", {x, y + lifts[templateKey], 0}}});
                    break;
                }
                case Thing::Flag:
                    ++flags;
                    children.push_back(
                        {{"template", kFlagTemplate}, {"name", "Flag"}, {"position", {x, y, 0}}});
                    break;
                case Thing::Marker:
                    if (markerNames[t.name]++ == 1)
                        problem(lineNo, "the marker " + t.name + " is placed twice; the first one is found");
                    children.push_back({{"name", t.name}, {"position", {x, y, 0}}});
                    break;
                case Thing::Origin:
                    break;
                }
            }
        }
    }
    if (flags == 0) r.problems.push_back(key + ": no flag; the level cannot be won by reaching it");
    for (size_t i = 0; i < signs.size(); ++i)
        if (!usedSigns.count(static_cast<int>(i)))
            r.problems.push_back(fmt::format("{}: sign text {} is on no sign", key, i + 1));

    // The camera shows the layout with a row to spare below; above, room for the sky.
    float bottom = settings.value("cameraBottom", lowest - 1.5f);
    float top = settings.value("cameraTop", std::max(highest + 8.5f, bottom + 16.0f));
    json levelSettings = {{"type", "LevelSettings"},
                          {"title", settings.value("title", std::string())},
                          {"cameraTop", top},
                          {"cameraBottom", bottom}};
    r.tree = {{"name", key}, {"components", json::array({levelSettings})}, {"children", std::move(children)}};
    r.ok = true;
    return r;
}

std::shared_ptr<const engine::ObjectTemplate> MapLoader::Read(const std::string& key, const std::string& text,
                                                              std::string* error) {
    Result r = Parse(key, text);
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
