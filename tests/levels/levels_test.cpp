// The level validator on small layouts that show each fault, and over every shipped layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "tools/levelcheck/LevelCheck.h"
#include "world/MapLoader.h"

using namespace levelcheck;

namespace {

// A hand-made item table, so the small layouts don't depend on the shipped item data. Item 23,
// which the legend below maps to H, is breakable but has no collider; item 11 can't be broken.
ItemRules Items() {
    ItemRules r;
    r.breakable = {{0, true}, {1, true}, {4, true}, {5, true}, {11, false}, {23, true}, {26, true}};
    r.collider = {{23, false}, {26, false}};
    return r;
}

// Matches a fragment of any failure text, so a case names just the telling words and other faults
// may be reported beside it.
bool Names(const Report& r, const std::string& what) {
    return std::any_of(r.failures.begin(), r.failures.end(), [&](const std::string& f) { return f.find(what) != std::string::npos; });
}

}  // namespace

// Many cases come in pairs that differ in one thing. A gap of four cells is too wide to jump, yet
// passes once its cells are the markers 1 to 4; a two-cell gap passes until a ceiling right above
// the player takes away the height of the jump.
TEST(LevelCheck, FaultsInSmallLayouts) {
    Movement move;  // jump 2.5: two blocks up, not three
    struct Case {
        const char* name;
        const char* grid;
        RewardRow row;
        const char* fault;  // empty: the layout is good
    };
    // Grid rows run from top to bottom, with @ as the start and F as the flag. An empty reward row
    // asks for no random blocks and no monsters.
    const Case cases[] = {
        {"flat walk", "@...F\nBBBBB", {}, ""},
        {"no flag", "@....\nBBBBB", {}, "0 flags"},
        {"two flags", "@.F.F\nBBBBB", {}, "2 flags"},
        {"start in the air", "@...F\n.BBBB", {}, "solid ground"},
        {"two-block step", "...BF\n..BBB\n@.BBB\nBBBBB", {}, ""},
        {"three-block bedrock cliff", "...BF\n..BBB\n..BBB\n@.BBB\nBBBBB", {}, "cannot be reached"},
        {"three-block dirt cliff is dug through", "....F\n..DDD\n..DDD\n@.DDD\nBBBBB", {}, ""},
        {"bedrock wall", "..B..\n..B..\n@.B.F\nBBBBB", {}, "cannot be reached"},
        {"ladder up a tall wall", "..HBBF\n..HBBB\n..HB..\n..HB..\n@.HB..\nBBBBBB", {}, ""},
        {"two-cell gap", "@......F\nBBB..BBB", {}, ""},
        {"a low ceiling cuts the jump short", "BBBBBBBB\n@......F\nBBB..BBB", {}, "cannot be reached"},
        {"gap too wide to jump", "@......F\nBB....BB", {}, "cannot be reached"},
        {"pit dug out of dirt", "@....\nBDDDB\nBB.BB\nBBFBB\nBBBBB", {}, ""},
        {"random blocks counted", "@.?.?F\nBBBBBB", {1, 0, 0, ""}, "2 random blocks, the reward row asks for 1"},
        {"monsters counted", "@.E..F\nBBBBBB", {0, 2, 0, ""}, "1 monsters, the reward row asks for 2"},
        {"landing on spikes is no way on", "@....F\nBB^^^B", {}, "cannot be reached"},
        {"a bedrock hole too deep to jump out of traps the player", "@....F\nBB.BBB\nBB.BBB\nBB.BBB\nBBBBBB", {}, "get stuck"},
        {"a dirt hole is dug out of", "@....F\nDD.DDD\nDD.DDD\nDD.DDD\nBBBBBB", {}, ""},
        {"placing only where marked", "@......F\nBB1234BB", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every grid gets the same legend, whether or not it uses H or the markers.
        std::string text = std::string("[legend]\nH = 23\n1 = marker Build_1\n2 = marker Build_2\n3 = marker Build_3\n"
                                       "4 = marker Build_4\n[grid]\n") + c.grid + "\n";
        Report r = CheckLayout("Map_T", text, move, Items(), c.row);
        // An expected fault needs one matching failure, while a good layout must have none at all.
        // The message on the first branch checks for an empty list because front() on one is
        // undefined; on the second, it is evaluated only when the list has entries.
        if (*c.fault) EXPECT_TRUE(Names(r, c.fault)) << (r.failures.empty() ? "no fault" : r.failures.front());
        else EXPECT_TRUE(r.failures.empty()) << r.failures.front();
    }
}

TEST(LevelCheck, CountsBreaksAndBuilding) {
    Movement move;
    const char* legend = "[legend]\n1 = marker Build_1\n2 = marker Build_2\n3 = marker Build_3\n[grid]\n";
    // No reward row is passed here, as these layouts test digging and building rather than counts.
    Report dig = CheckLayout("Map_T", std::string(legend) + "..D..\n..D..\n@.D.F\nBBBBB\n", move, Items(), std::nullopt);
    EXPECT_EQ(dig.fewestBreaks, 1);  // only the top block: the two below are a step to jump onto
    // The pit is five cells wide, columns 1 to 5, with markers on the middle three. Needing to
    // build is not a failure: the layout passes, and the report gives the three cells to fill.
    Report bridge = CheckLayout("Map_T", std::string(legend) + "@.....F\nB.123.B\n", move, Items(), std::nullopt);
    EXPECT_TRUE(bridge.failures.empty());
    EXPECT_TRUE(bridge.needsBuild);
    EXPECT_EQ(bridge.buildCells, 3);
}

TEST(LevelCheck, JumpReachFollowsTheTemplateValues) {
    // The step is the whole blocks within the jump height, so 2.5 gives 2 and 3.2 gives 3.
    // flatColumns is the reach when landing at the same height.
    const struct {
        float jump, walk;
        int step, flatColumns;
    } cases[] = {{2.5f, 4, 2, 3}, {1.5f, 4, 1, 2}, {3.2f, 5, 3, 4}};
    for (auto c : cases) {
        Movement m;
        m.jumpHeight = c.jump, m.walkSpeed = c.walk;
        EXPECT_EQ(m.MaxStep(), c.step) << c.jump;
        EXPECT_EQ(m.JumpColumns(0), c.flatColumns) << c.jump;
        // Reach shrinks as the landing gets higher, and one block above the highest step it is 0.
        EXPECT_LT(m.JumpColumns(c.step), m.JumpColumns(0));
        EXPECT_EQ(m.JumpColumns(c.step + 1), 0);
    }
}

TEST(LevelCheck, EveryShippedLevelPasses) {
    engine::Assets assets;
    auto reports = CheckAll(assets);
    // Without the count, an empty result would pass the loop below with nothing checked.
    EXPECT_EQ(reports.size(), 50u);
    for (const Report& r : reports)
        for (const std::string& f : r.failures) ADD_FAILURE() << f;
    // Levels that cannot be finished without placing blocks.
    long building = std::count_if(reports.begin(), reports.end(), [](const Report& r) { return r.needsBuild; });
    // A lower bound, so levels may gain or lose building as long as five still need it.
    EXPECT_GE(building, 5);
}

// The tutorial points at markers in level 1; each must stand in the stretch its step covers, after
// the previous step's threshold and by its own, so the step's action is what lets the player on.
TEST(LevelCheck, TutorialMarkersStandWhereTheirStepsPoint) {
    engine::Assets assets;
    std::ifstream in(assets.PathOf(engine::AssetKind::Template, "Map_0"));
    std::stringstream text;
    text << in.rdbuf();
    std::map<std::string, std::vector<float>> found;
    MapLoader::Result layout = MapLoader::Parse("Map_0", text.str());
    // Children without a template are taken as markers. Their x values are gathered in a list by
    // name, so a marker placed twice shows up as two entries rather than overwriting the first.
    for (const auto& c : layout.tree["children"])
        if (!c.contains("template")) found[c.value("name", "")].push_back(c["position"][0].get<float>());
    const struct {
        const char* marker;
        float after, by;  // the x thresholds around the step
    } cases[] = {{"Mask_0", 2, 3}, {"Mask_1", 2, 3}, {"Mask_2", 3, 8}, {"Mask_3", 8, 12}, {"Mask_4", 14, 20}, {"Mask_5", 14, 20}};
    for (auto c : cases) {
        SCOPED_TRACE(c.marker);
        // Looking up an absent name yields an empty list, so this catches a marker that is gone as
        // well as a doubled one, and guards the [0] below.
        ASSERT_EQ(found[c.marker].size(), 1u);
        // The lower threshold is excluded and the upper included: Mask_2 may stand at 8 but not at
        // 3.
        EXPECT_GT(found[c.marker][0], c.after);
        EXPECT_LE(found[c.marker][0], c.by);
    }
}
