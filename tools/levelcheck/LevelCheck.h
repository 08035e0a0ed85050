#pragma once
// Checks the hand-made level layouts: each must load through the game's map loader, have one flag,
// start on solid ground, match its reward row's counts, and have a flag the player can reach with
// its real movement (walking, jumping as high and far as the player template allows, climbing, and
// breaking breakable blocks within reach). Placing blocks is allowed only in cells marked with a
// "Build_n" marker; everywhere else the search ignores it.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Assets;
}

namespace levelcheck {

// How the player moves, read from the player template where there is one.
struct Movement {
    float jumpHeight = 2.5f;  // units the take-off rises (clears two blocks, not three)
    float reach = 2.0f;       // tap radius around the point one unit above the feet
    float walkSpeed = 4.0f;   // units per second
    float gravity = 30.0f;
    bool fromTemplate = false;

    // The highest step a jump climbs (under a ceiling the jump rises only `height`).
    int MaxStep(float height) const;
    int MaxStep() const { return MaxStep(jumpHeight); }
    // How many columns a jump carries the body when it lands `rise` rows higher.
    int JumpColumns(int rise, float height) const;
    int JumpColumns(int rise) const { return JumpColumns(rise, jumpHeight); }
};

// The player template's values, the defaults above where no template has a "Player" component.
Movement ReadMovement(const engine::Assets& assets);

struct RewardRow {
    int randomBlocks = 0;
    int monsters = 0;
    int rewardCount = 0;
    std::string treasure;
};
// Level number -> row, from the reward table's text; none when it is not a table.
std::optional<std::map<int, RewardRow>> ReadRewardRows(const std::string& text);

struct Report {
    std::string key;
    std::vector<std::string> failures;  // empty: the layout is good
    int width = 0, height = 0;
    // Random blocks that are the level's goal (a tutorial marker's block is a lesson, left out).
    int randomBlocks = 0, monsters = 0, neutrals = 0, signs = 0, buildCells = 0;
    bool reachable = false;
    int fewestBreaks = -1;   // blocks broken on the cheapest way to the flag
    bool needsBuild = false; // the flag is out of reach unless blocks are placed
    int traps = 0;           // reachable places from which the flag is out of reach
    std::vector<std::pair<int, int>> path;     // feet positions on the cheapest way
    std::vector<std::pair<int, int>> reached;  // every feet position the search reached
};

// Checks one layout text. `row` is its level's reward row (none: no counts to compare).
// `solid` and `breakable` answer for an item id (from the item table).
struct ItemRules {
    std::map<int, bool> collider;
    std::map<int, bool> breakable;
    bool Solid(int id) const;
    bool Breakable(int id) const;
};
std::optional<ItemRules> ReadItemRules(const std::string& itemTableText);

Report CheckLayout(const std::string& key, const std::string& text, const Movement& move, const ItemRules& items,
                   const std::optional<RewardRow>& row);

// Every "Map_<n>" layout of the assets, level n + 1, with the game's tables. Reports in level order.
std::vector<Report> CheckAll(const engine::Assets& assets);

}  // namespace levelcheck
