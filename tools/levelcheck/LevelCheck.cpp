#include "tools/levelcheck/LevelCheck.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <queue>
#include <set>
#include <sstream>
#include <tuple>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "data/ItemConfig.h"
#include "data/LevelRewardConfig.h"
#include "data/TableReader.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ObjectTemplate.h"
#include "world/MapLoader.h"

namespace levelcheck {
namespace {

constexpr int kRandomItem = 5;
constexpr int kLadderItem = 23;
constexpr int kVineItem = 24;
constexpr int kSpikesItem = 8;
constexpr int kMagmaItem = 9;
// The level is lost below this height (the level set-up's dead zone).
constexpr int kDeadZoneY = -15;

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Finds the first component of `type` in a template tree.
const nlohmann::json* FindComponent(const nlohmann::json& node, const std::string& type) {
    if (!node.is_object()) return nullptr;
    if (auto it = node.find("components"); it != node.end() && it->is_array())
        for (const auto& c : *it)
            if (c.is_object() && c.value("type", "") == type) return &c;
    if (auto it = node.find("children"); it != node.end() && it->is_array())
        for (const auto& child : *it)
            if (auto* found = FindComponent(child, type)) return found;
    return nullptr;
}

struct Pos {
    int x = 0, y = 0;
    auto operator<=>(const Pos&) const = default;
};

// The layout as the search sees it: solid cells, climbable cells, and cells where placing is allowed.
class Grid {
public:
    Grid(const ItemRules& items) : items_(items) {}
    void Put(Pos p, int item) { blocks_[p] = item; Grow(p); }
    void MarkBuild(Pos p) { build_.insert(p); Grow(p); }
    int Item(Pos p) const {
        auto it = blocks_.find(p);
        return it == blocks_.end() ? -1 : it->second;
    }
    bool Solid(Pos p) const { int id = Item(p); return id >= 0 && items_.Solid(id); }
    bool Breakable(Pos p) const { int id = Item(p); return id >= 0 && items_.Solid(id) && items_.Breakable(id); }
    bool Climbable(Pos p) const { int id = Item(p); return id == kLadderItem || id == kVineItem; }
    bool Build(Pos p) const { return build_.count(p) > 0; }
    bool Harm(Pos p) const { int id = Item(p); return id == kSpikesItem || id == kMagmaItem; }
    // Feet below the dead zone lose the level.
    bool Inside(Pos p) const { return p.x >= minX_ - 1 && p.x <= maxX_ + 1 && p.y > kDeadZoneY && p.y <= maxY_ + 4; }
    int minX_ = 0, maxX_ = 0, minY_ = 0, maxY_ = 0;

private:
    void Grow(Pos p) {
        minX_ = std::min(minX_, p.x), maxX_ = std::max(maxX_, p.x);
        minY_ = std::min(minY_, p.y), maxY_ = std::max(maxY_, p.y);
    }
    const ItemRules& items_;
    std::map<Pos, int> blocks_;
    std::set<Pos> build_;
};

// Cheapest way (fewest blocks broken) from the start to any of the goal cells.
class Search {
public:
    Search(const Grid& g, const Movement& m, bool mayBreak, bool mayBuild) : g_(g), m_(m), mayBreak_(mayBreak), mayBuild_(mayBuild) {}

    // Every position reachable from the start.
    std::set<Pos> Reach(Pos start) {
        std::set<Pos> seen{start};
        for (std::vector<Pos> todo{start}; !todo.empty();) {
            Pos p = todo.back();
            todo.pop_back();
            Moves(p, [&](Pos to, int) {
                if (seen.insert(to).second) todo.push_back(to);
            });
        }
        return seen;
    }

    // Of the given positions, those from which the goal is out of reach for good.
    std::vector<Pos> Traps(const std::set<Pos>& among, const std::function<bool(Pos)>& goal) {
        std::map<Pos, std::vector<Pos>> into;  // position -> the positions that lead to it
        std::set<Pos> seen(among.begin(), among.end());
        std::vector<Pos> todo(among.begin(), among.end()), goals;
        while (!todo.empty()) {
            Pos p = todo.back();
            todo.pop_back();
            if (goal(p) || goal({p.x, p.y + 1})) goals.push_back(p);
            Moves(p, [&](Pos to, int) {
                into[to].push_back(p);
                if (seen.insert(to).second) todo.push_back(to);
            });
        }
        std::set<Pos> out(goals.begin(), goals.end());
        for (std::vector<Pos> back = goals; !back.empty();) {
            Pos p = back.back();
            back.pop_back();
            for (Pos q : into[p])
                if (out.insert(q).second) back.push_back(q);
        }
        std::vector<Pos> traps;
        for (Pos p : among)
            if (!out.count(p)) traps.push_back(p);
        return traps;
    }

    int Cheapest(Pos start, const std::function<bool(Pos)>& goal) {
        using Item = std::pair<int, Pos>;
        std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
        best.clear();
        std::map<Pos, Pos> from;
        Pos at{};
        auto push = [&](Pos p, int cost) {
            auto it = best.find(p);
            if (it != best.end() && it->second <= cost) return;
            best[p] = cost;
            if (!(p == start)) from[p] = at;
            open.push({cost, p});
        };
        push(start, 0);
        while (!open.empty()) {
            auto [cost, p] = open.top();
            open.pop();
            if (best[p] < cost) continue;
            if (goal(p) || goal({p.x, p.y + 1})) {
                path.clear();
                for (Pos q = p; !(q == start); q = from[q]) path.insert(path.begin(), q);
                return cost;
            }
            at = p;
            Moves(p, [&](Pos to, int extra) { push(to, cost + extra); });
        }
        return -1;
    }

    std::vector<Pos> path;  // the cheapest way found, start excluded
    std::map<Pos, int> best;  // every feet position reached, with its fewest breaks

private:
    bool Supported(Pos p) const {
        Pos below{p.x, p.y - 1};
        return g_.Solid(below) || g_.Climbable(below) || g_.Climbable(p) || (mayBuild_ && g_.Build(below));
    }
    // Whether a tap from feet at `from` reaches some point of the cell.
    bool InReach(Pos from, Pos cell) const {
        float cx = static_cast<float>(from.x), cy = static_cast<float>(from.y) + 0.5f;
        float dx = std::max(0.0f, std::abs(static_cast<float>(cell.x) - cx) - 0.5f);
        float dy = std::max(0.0f, std::abs(static_cast<float>(cell.y) - cy) - 0.5f);
        return dx * dx + dy * dy <= m_.reach * m_.reach + 1e-4f;
    }
    // Cost of having the cell clear before moving from `from`: 0 empty, 1 broken, -1 impossible.
    int Clear(Pos from, Pos cell) const {
        if (!g_.Inside(cell)) return -1;
        if (!g_.Solid(cell)) return 0;
        if (mayBreak_ && g_.Breakable(cell) && InReach(from, cell)) return 1;
        return -1;
    }
    // Adds the cost of clearing every cell, or answers -1.
    int ClearAll(Pos from, std::initializer_list<Pos> cells, int sum = 0) const {
        for (Pos c : cells) {
            int k = Clear(from, c);
            if (k < 0) return -1;
            sum += k;
        }
        return sum;
    }
    // Drops a body with nothing under it to where it lands; none when it falls out of the world or
    // lands on a harm block (a fair level never makes the player stand on one).
    std::optional<Pos> Settle(Pos p) const {
        if (!g_.Inside(p)) return std::nullopt;
        while (!Supported(p)) {
            Pos below{p.x, p.y - 1};
            if (!g_.Inside(below)) return std::nullopt;
            if (g_.Solid(below)) break;
            p = below;
        }
        if (g_.Harm({p.x, p.y - 1})) return std::nullopt;
        return p;
    }

    template <class Emit>
    void Moves(Pos p, Emit emit) const {
        auto land = [&](Pos to, int cost) {
            if (auto at = Settle(to)) emit(*at, cost);
        };
        for (int d : {-1, 1}) {
            // Walking (through broken blocks too).
            int c = ClearAll(p, {{p.x + d, p.y}, {p.x + d, p.y + 1}});
            if (c >= 0) land({p.x + d, p.y}, c);
            // Jumps: straight up `rise` rows, then across; blocks are broken before the take-off. A
            // ceiling over the take-off or over a column passed lowers the arc, and so the reach.
            int room = static_cast<int>(std::ceil(m_.jumpHeight));
            // Rows of air a jump that lands `rise` higher has over column x (the body's own cells are
            // cleared before the take-off).
            // A block over the arc that is in reach is broken before the take-off.
            auto headroom = [&](int x, int rise, int& cost) {
                int n = rise;
                for (int k; n < room && (k = Clear(p, {x, p.y + 2 + n})) >= 0; ++n) cost += k;
                return static_cast<float>(n);
            };
            for (int rise = 0; rise <= m_.MaxStep(); ++rise) {
                int cost = 0;
                bool ok = true;
                for (int r = 2; r <= rise + 1 && ok; ++r) {
                    int k = Clear(p, {p.x, p.y + r});
                    ok = k >= 0, cost += std::max(k, 0);
                }
                float height = std::min(m_.jumpHeight, headroom(p.x, rise, cost));
                for (int i = 1; ok; ++i) {
                    Pos at{p.x + d * i, p.y + rise};
                    height = std::min(height, headroom(at.x, rise, cost));
                    if (rise > m_.MaxStep(height) || i > m_.JumpColumns(rise, height)) break;
                    int k = ClearAll(p, {at, {at.x, at.y + 1}});
                    if (k < 0) break;
                    cost += k;
                    land(at, cost);
                }
            }
        }
        // Climbing up and down a ladder or vine; placing a block under the feet where allowed.
        bool onClimb = g_.Climbable(p) || g_.Climbable({p.x, p.y + 1});
        if (onClimb || (mayBuild_ && g_.Build(p))) {
            int c = Clear(p, {p.x, p.y + 2});
            if (c >= 0) emit({p.x, p.y + 1}, c);
        }
        Pos below{p.x, p.y - 1};
        if (g_.Climbable(below) || g_.Climbable(p)) {
            int c = Clear(p, below);
            if (c >= 0) land(below, c);
        } else if (g_.Solid(below) && mayBreak_ && g_.Breakable(below) && InReach(p, below)) {
            land(below, 1);  // digging down
        }
    }

    const Grid& g_;
    const Movement& m_;
    bool mayBreak_, mayBuild_;
};

}  // namespace

int Movement::MaxStep(float height) const { return static_cast<int>(std::floor(height - 0.05f)); }

int Movement::JumpColumns(int rise, float height) const {
    float h = std::max(height, 0.0f);
    float fall = h - static_cast<float>(rise);
    if (fall < 0) return 0;
    float air = std::sqrt(2 * h / gravity) + std::sqrt(2 * fall / gravity);
    // The body's own width helps at take-off and landing, so the distance flown alone is a safe bound.
    return std::max(0, static_cast<int>(std::floor(walkSpeed * air)));
}

Movement ReadMovement(const engine::Assets& assets) {
    Movement m;
    for (const std::string& key : assets.Keys(engine::AssetKind::Template)) {
        auto path = assets.PathOf(engine::AssetKind::Template, key);
        if (path.extension() != ".json") continue;
        auto tree = nlohmann::json::parse(ReadFile(path), nullptr, false);
        if (tree.is_discarded()) continue;
        const nlohmann::json* player = FindComponent(tree, "Player");
        if (!player) continue;
        m.jumpHeight = player->value("jumpHeight", m.jumpHeight);
        m.reach = player->value("clickRaduis", m.reach);
        // The player character moves at its run speed whenever the stick is pushed.
        m.walkSpeed = player->value("maxRunSpeed", player->value("maxWalkSpped", m.walkSpeed));
        m.fromTemplate = true;
        break;
    }
    return m;
}

bool ItemRules::Solid(int id) const {
    auto it = collider.find(id);
    return it == collider.end() || it->second;
}
bool ItemRules::Breakable(int id) const {
    auto it = breakable.find(id);
    return it != breakable.end() && it->second;
}

std::optional<ItemRules> ReadItemRules(const std::string& text) {
    auto rows = ReadTable<ItemConfig>(text, "ItemConfigs");
    if (!rows) return std::nullopt;
    ItemRules r;
    for (const ItemConfig& c : *rows) {
        r.collider[c.ID] = c.IsCollider == 1;
        r.breakable[c.ID] = c.CanDestroy == 1;
    }
    return r;
}

std::optional<std::map<int, RewardRow>> ReadRewardRows(const std::string& text) {
    auto rows = ReadTable<LevelRewardConfig>(text, "LevelRewardConfig");
    if (!rows) return std::nullopt;
    std::map<int, RewardRow> out;
    for (const auto& r : *rows) out[r.Level] = {r.RandomBlockCount, r.MonsterCount, r.RewardCount, r.Treasure};
    return out;
}

Report CheckLayout(const std::string& key, const std::string& text, const Movement& move, const ItemRules& items,
                   const std::optional<RewardRow>& row) {
    Report rep;
    rep.key = key;
    auto fail = [&](std::string why) { rep.failures.push_back(key + ": " + std::move(why)); };
    MapLoader::Result parsed = MapLoader::Parse(key, text);
    if (!parsed.ok) {
        fail("does not load as a layout");
        return rep;
    }
    for (const std::string& p : parsed.problems) fail(p);
    std::string error;
    if (!engine::ObjectTemplate::Parse(key, parsed.tree, &error)) fail("the loader's tree is not a template: " + error);

    Grid grid(items);
    std::vector<Pos> flags;
    std::set<Pos> lessons;  // cells the tutorial points at
    std::vector<Pos> randoms;
    for (const auto& child : parsed.tree["children"]) {
        const auto& at = child["position"];
        Pos p{static_cast<int>(std::lround(at[0].get<float>())), static_cast<int>(std::lround(at[1].get<float>()))};
        std::string name = child.value("name", "");
        std::string tmpl = child.value("template", "");
        if (tmpl == "Flag") flags.push_back(p);
        else if (tmpl.rfind("Pool_Enemey_", 0) == 0) ++rep.monsters;
        else if (tmpl.rfind("Pool_Neutral_", 0) == 0) ++rep.neutrals;
        else if (tmpl.empty() && name.rfind("Build_", 0) == 0) grid.MarkBuild(p), ++rep.buildCells;
        else if (tmpl.empty() && name.rfind("Mask_", 0) == 0) lessons.insert(p);
        else if (child.contains("overrides")) {
            int id = child["overrides"][0].value("itemID", -1);
            grid.Put(p, id);
            if (id == kRandomItem) randoms.push_back(p);
            rep.signs += tmpl == "Pool_Block_Tips";
        }
    }
    // A random block the tutorial points at is its lesson, not the level's goal.
    for (Pos p : randoms) rep.randomBlocks += !lessons.count(p);
    rep.width = grid.maxX_ - grid.minX_ + 1;
    rep.height = grid.maxY_ - grid.minY_ + 1;

    if (flags.size() != 1) fail(fmt::format("{} flags; a level has exactly one", flags.size()));
    if (!grid.Solid({0, -1}) || grid.Climbable({0, -1})) fail("the start does not stand on solid ground");
    if (grid.Solid({0, 0}) || grid.Solid({0, 1})) fail("the start is inside a block");
    if (row) {
        if (row->randomBlocks != rep.randomBlocks)
            fail(fmt::format("{} random blocks, the reward row asks for {}", rep.randomBlocks, row->randomBlocks));
        if (row->monsters != rep.monsters)
            fail(fmt::format("{} monsters, the reward row asks for {}", rep.monsters, row->monsters));
    }
    if (flags.size() == 1) {
        Pos flag = flags[0];
        auto atFlag = [&](Pos p) { return p == flag; };
        Search search(grid, move, true, true);
        rep.fewestBreaks = search.Cheapest({0, 0}, atFlag);
        for (Pos p : search.path) rep.path.emplace_back(p.x, p.y);
        for (auto& [p, cost] : search.best) rep.reached.emplace_back(p.x, p.y);
        rep.reachable = rep.fewestBreaks >= 0;
        if (!rep.reachable) fail(fmt::format("the flag at ({}, {}) cannot be reached from the start", flag.x, flag.y));
        if (rep.reachable && rep.buildCells > 0)
            rep.needsBuild = Search(grid, move, true, false).Cheapest({0, 0}, atFlag) < 0;
        if (rep.reachable) {
            // Places the player walks, jumps or climbs into (a hole it digs itself is its own
            // doing) from which no way, breaking and building included, leads to the flag.
            auto traps = search.Traps(Search(grid, move, false, false).Reach({0, 0}), atFlag);
            rep.traps = static_cast<int>(traps.size());
            if (!traps.empty())
                fail(fmt::format("{} places the player can get stuck in, the first at ({}, {})", traps.size(), traps[0].x, traps[0].y));
        }
    }
    return rep;
}

std::vector<Report> CheckAll(const engine::Assets& assets) {
    std::vector<Report> out;
    Movement move = ReadMovement(assets);
    auto items = ReadItemRules(ReadFile(assets.PathOf(engine::AssetKind::Text, "ItemConfigs")));
    auto rows = ReadRewardRows(ReadFile(assets.PathOf(engine::AssetKind::Text, "LevelRewardConfig")));
    std::vector<std::pair<int, std::string>> keys;
    for (const std::string& key : assets.Keys(engine::AssetKind::Template)) {
        if (key.rfind("Map_", 0) != 0) continue;
        auto n = ParseDecimal(key.substr(4));
        if (n) keys.emplace_back(*n, key);
    }
    std::sort(keys.begin(), keys.end());
    for (auto& [n, key] : keys) {
        std::optional<RewardRow> row;
        if (rows && rows->count(n + 1)) row = rows->at(n + 1);
        Report r = CheckLayout(key, ReadFile(assets.PathOf(engine::AssetKind::Template, key)), move, items.value_or(ItemRules{}), row);
        if (!items) r.failures.push_back("the item table does not read");
        if (!rows) r.failures.push_back("the level reward table does not read");
        else if (!row) r.failures.push_back(fmt::format("{}: no reward row for level {}", key, n + 1));
        out.push_back(std::move(r));
    }
    return out;
}

}  // namespace levelcheck
