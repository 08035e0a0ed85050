// Levels: the window of loaded templates, level set-up from a layout, counters and win checks,
// and the layout format itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "creatures/OrganismBase.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/FrameTimes.h"
#include "engine/input/InputScript.h"
#include "engine/render/Camera.h"
#include "map_fixture.h"
#include "world/BaseBlock.h"
#include "world/Block_Tips.h"
#include "world/LevelSettings.h"
#include "world/MapLoader.h"

using maptest::MapFixture;

namespace {

// The stored user record holds nothing but the level, so Record(10) gives {"level":10} and the
// other fields are left to however the user data is read.
std::string Record(int level) {
    return nlohmann::json{{"level", level}}.dump();
}

// LoadedMapKeys is compared as a set, so its order is taken out here. The sort is by text, which
// is why "Map_10" and "Map_11" stand before "Map_9" in the expected lists.
std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// Watches which templates MapService holds as the level changes. The tests drive the service
// directly through Instance and never start a game.
struct LevelWindow : MapFixture {
    // Stand-in layouts for every index, so the window can be watched across all fifty.
    void BootAtLevel(int level) {
        BootSeeded({{UserDataService::PlayerPrefUserDataKey, Record(level)}}, [] {
            for (int i = 0; i < MapService::kMapCount; ++i) {
                std::string key = MapService::MapKey(i);
                // The template's name is its own key, so the name of an object made from it tells
                // which template was used.
                engine::Engine::Get().assets.AddTemplate(key,
                                                         engine::ObjectTemplate::Parse(key, {{"name", key}}));
            }
        });
    }
    // Moves the user to a level and returns the name of the object the service makes for it, or an
    // empty string when it makes none, so a failure shows as a wrong name and not as a null
    // access. Levels count from 1 and keys from 0: level 10 gives "Map_9".
    std::string Instance(int level) {
        user->userData->level = level;
        engine::GameObject* obj = mapService->GetCurrentMapObject(map->gameObject());
        return obj ? obj->name() : "";
    }
};

} // namespace

TEST_F(LevelWindow, TheCurrentTemplateAndTheNextTwoStayLoaded) {
    BootAtLevel(10);
    // Level 10 has index 9, so the window is 9, 10 and 11.
    EXPECT_EQ(Sorted(mapService->LoadedMapKeys()), (std::vector<std::string>{"Map_10", "Map_11", "Map_9"}));
    EXPECT_EQ(Instance(10), "Map_9");
    Step();
    // Restarting the same level releases nothing and requests nothing.
    EXPECT_EQ(Instance(10), "Map_9");
    // Checked before any further Step, because a frame could deliver a pending load and hide that
    // one had been requested.
    EXPECT_EQ(engine::Engine::Get().assets.PendingCount(), 0u);
    EXPECT_EQ(Sorted(mapService->LoadedMapKeys()), (std::vector<std::string>{"Map_10", "Map_11", "Map_9"}));
    // The next level releases index 9 and asks for index 12; a released template is read afresh.
    auto& assets = engine::Engine::Get().assets;
    // Kept from before the move to level 11, so that the last line can tell the template loaded
    // then from the one held now.
    auto held = assets.LoadTemplateNow("Map_9");
    EXPECT_EQ(Instance(11), "Map_10");
    // The request for index 12 is made inside Instance; this frame lets it arrive before the
    // window is read again.
    Step();
    EXPECT_EQ(Sorted(mapService->LoadedMapKeys()), (std::vector<std::string>{"Map_10", "Map_11", "Map_12"}));
    EXPECT_NE(assets.LoadTemplateNow("Map_9"), held);
}

TEST_F(LevelWindow, LevelsUseTheirTemplatesRoundTheFifty) {
    BootAtLevel(1);
    EXPECT_EQ(Sorted(mapService->LoadedMapKeys()), (std::vector<std::string>{"Map_0", "Map_1", "Map_2"}));
    // The index is the level less one, round fifty: 50 gives 49, 51 gives 0 and 52 gives 1. The
    // jumps from 2 to 49 and from 52 back to 3 land outside the window of the level before.
    const std::pair<int, const char*> cases[] = {{1, "Map_0"},  {2, "Map_1"},  {49, "Map_48"}, {50, "Map_49"},
                                                 {51, "Map_0"}, {52, "Map_1"}, {3, "Map_2"}};
    for (auto [level, key] : cases) {
        // The right object is expected at once, before the Step, even after a jump to a template
        // that was not in the window.
        EXPECT_EQ(Instance(level), key) << "level " << level;
        Step();
        EXPECT_TRUE(mapService->HasMapTemplate(key)) << key;
    }
    // The earlier instance is gone once the next one is made.
    Step();
    // The last two cases were level 52, which made "Map_1", and level 3, which made "Map_2", so
    // just the second may still hang under the map manager.
    EXPECT_EQ(map->gameObject()->Find("Map_1"), nullptr);
    EXPECT_NE(map->gameObject()->Find("Map_2"), nullptr);
}

namespace {
// Plays levels through the game and the map manager, on layouts put in place of the loaded ones
// during start-up, before the first frame.
struct LevelPlay : MapFixture {
    void SetUp() override {
        MapFixture::SetUp();
        BootSeeded({}, [] {
            auto& assets = engine::Engine::Get().assets;
            // A level whose reward row asks for random blocks (level 6: one), laid out here.
            const char* layout = "[grid]\n..........\n@...??..F.\nGGGGGGGGGG\n";
            // The row has two question marks, so a test can break one random block and still have
            // one standing.
            auto r = MapLoader::Parse("Map_5", layout);
            assets.AddTemplate("Map_5", engine::ObjectTemplate::Parse("Map_5", r.tree));
            // Levels 1 and 4 play the small test layouts, so the shipped levels can change freely.
            for (auto [test, level] : {std::pair{"Test_0", "Map_0"}, std::pair{"Test_3", "Map_3"}}) {
                std::ifstream in(assets.PathOf(engine::AssetKind::Template, test));
                std::stringstream text;
                text << in.rdbuf();
                // The text comes from the test layout but is parsed under the level's key. The
                // parser puts that key into the tree as the root's name, which is why a test can
                // expect the map root of level 4 to be called "Map_3".
                assets.AddTemplate(level, engine::ObjectTemplate::Parse(level, MapLoader::Parse(level, text.str()).tree));
            }
        });
    }
    // Starts a level as a level, not as a sandbox. The level number has to be set first, since it
    // decides which map the reset builds.
    void Play(int level) {
        user->userData->level = level;
        game->GameProcessing(false);
        map->ReSetMap();
    }
    // Collects the random blocks still standing, which are the active ones of item type 3. A
    // broken block drops out of the next call, so call it again after breaking one and don't reuse
    // an older list.
    std::vector<BaseBlock*> RandomBlocks() {
        std::vector<BaseBlock*> out;
        for (auto* b : map->mapRoot->GetComponentsInChildren<BaseBlock>(true))
            if (b->active && b->itemConfig.ItemType == 3) out.push_back(b);
        return out;
    }
};
} // namespace

TEST_F(LevelPlay, SetUpConfiguresTheLayoutAndPublishesTheCounters) {
    std::vector<std::pair<char, int>> published;
    // Both subscriptions are made before Play, so the list catches every count published while the
    // level is set up, in order. The letter tells the two streams apart.
    map->SubLastMonsterCount([&](const int32_t& n) { published.emplace_back('m', n); })
        .AddTo(map->disposables());
    map->SubLastRandomBlockCount([&](const int32_t& n) { published.emplace_back('r', n); })
        .AddTo(map->disposables());
    // A leftover count from an earlier level. Without it the published 0 could not show that
    // set-up resets the counter.
    map->currentRandomBlockCount = 3;
    Play(4);
    // Comparing the whole list also fails on an extra publication or on the random count coming
    // before the monster count.
    EXPECT_EQ(published, (std::vector<std::pair<char, int>>{{'m', 1}, {'r', 0}}));
    ASSERT_TRUE(map->mapRoot);
    EXPECT_EQ(map->mapRoot->name(), "Map_3");
    // The monster has left the layout for the monster root and is alive; the blocks are configured.
    ASSERT_EQ(map->monsterRoot->childCount(), 1u);
    auto* monster = map->monsterRoot->GetChild(0)->GetComponent<OrganismBase>();
    ASSERT_TRUE(monster);
    EXPECT_EQ(monster->currentHP, monster->maxHP);
    // Monsters are moved, not copied: none may remain under the map root, or it would exist twice.
    EXPECT_EQ(map->mapRoot->GetComponentsInChildren<OrganismBase>(true).size(), 0u);
    for (auto* b : map->mapRoot->GetComponentsInChildren<BaseBlock>(true)) {
        EXPECT_TRUE(b->active);
        // The layout gives a block just its itemID; a matching ID in itemConfig shows that the
        // item's row was looked up for it.
        EXPECT_EQ(b->itemConfig.ID, b->itemID);
    }
    auto* sign = map->mapRoot->GetComponentInChildren<Block_Tips>(true);
    ASSERT_TRUE(sign);
    EXPECT_EQ(sign->content, "A monster ahead! Tap it to strike, and keep your distance.");
    EXPECT_NE(map->mapRoot->Find("Flag"), nullptr);
    EXPECT_FALSE(map->leftWall->activeSelf());
    EXPECT_EQ(map->deadZoneY, -15);

    // A monster's delayed check lowers the count; the stream passes it on.
    map->UpdateMonsterCount();
    EXPECT_EQ(published.back(), (std::pair<char, int>{'m', 0}));
    // Back to the menu clears the level and its creatures.
    game->GameNotStarted();
    // The clearing is checked after a frame, so objects destroyed by the state change have had
    // time to go.
    Step();
    EXPECT_EQ(map->mapRoot, nullptr);
    EXPECT_EQ(map->monsterRoot->childCount(), 0u);
}

TEST_F(LevelPlay, TheDelayedWinCheck) {
    // What happens between starting the win check and its end. SCOPED_TRACE prints the number, so
    // a failure under 2 is LeftProcessing.
    enum Then { Nothing, LevelChanged, LeftProcessing, RandomBlockLeft };
    const std::pair<Then, bool> cases[] = {
        {Nothing, true}, {LevelChanged, false}, {LeftProcessing, false}, {RandomBlockLeft, false}};
    for (auto [then, wins] : cases) {
        SCOPED_TRACE(then);
        Play(1);
        // Level 1 has random blocks of its own. They are broken in every case but the last, so
        // that in the other cases a standing block cannot be what holds back the win.
        if (then != RandomBlockLeft)
            for (auto* b : RandomBlocks())
                b->BlockOnDestroy(false);
        map->CheckGameFinished();
        StepSeconds(0.5f);
        // Half a second in, the check must still be waiting. The change below then falls inside
        // the delay, and the check has to look at the state when it ends and not when it began.
        EXPECT_TRUE(game->IsProcessing());
        if (then == LevelChanged) user->userData->level = 2;
        if (then == LeftProcessing) game->GameNotStarted();
        // 1.1 seconds in all, just past the delay.
        StepSeconds(0.6f);
        // isWin is read together with IsFinished, so a flag left from the previous case cannot
        // count as a win.
        EXPECT_EQ(game->IsFinished() && game->isWin, wins);
        game->GameNotStarted();
        Step();
    }
}

TEST_F(LevelPlay, BreakingEveryRandomBlockOfALevelThatAsksForThemWins) {
    Play(6);
    auto randoms = RandomBlocks();
    // Two blocks are laid out although the reward row asks for one, and the level must wait for
    // both.
    ASSERT_EQ(randoms.size(), 2u);
    randoms[0]->BlockOnDestroy(true);
    EXPECT_EQ(map->GetRandomBlockCount(), 1);
    // Longer than the delay of the win check, so a check started by the first block has run out by
    // now without winning.
    StepSeconds(1.5f);
    EXPECT_TRUE(game->IsProcessing()) << "one random block is still standing";
    // Asked afresh: the broken block is no longer listed, so index 0 is the one still standing.
    RandomBlocks()[0]->BlockOnDestroy(true);
    EXPECT_EQ(map->GetRandomBlockCount(), 2);
    // With the next 0.2 seconds this brackets the delay: no win after 0.9 seconds, a win by 1.1.
    StepSeconds(0.9f);
    EXPECT_TRUE(game->IsProcessing());
    StepSeconds(0.2f);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_TRUE(game->isWin);
}

TEST_F(LevelPlay, FlagWinsOnlyAProcessingLevel) {
    // A sandbox is processing too, so the state alone must not be enough for the flag to end the
    // game.
    map->LoadSandBoxMap(false);
    game->GameProcessing(true);
    map->LevelClear();
    EXPECT_TRUE(game->IsProcessing());
    game->GameNotStarted();
    Play(2);
    // No random block is broken first and no time passes after the call: the flag wins by itself
    // and at once.
    map->LevelClear();
    EXPECT_TRUE(game->IsFinished());
    EXPECT_TRUE(game->isWin);
}

TEST_F(LevelPlay, MarkersAndTheRandomBlockAreFound) {
    Play(1);
    engine::Camera* camera = engine::Camera::main();
    ASSERT_TRUE(camera);
    // Markers are given in world units but returned as screen points, so the expected value goes
    // through the same camera and does not depend on the window size.
    EXPECT_EQ(map->GetRootGuideMaskPoint(0), camera->WorldToScreen({4, 0}));
    EXPECT_EQ(map->GetRootGuideMaskPoint(3), camera->WorldToScreen({10, -1}));
    // A marker number the layout lacks gives a default Vec2, not an error; the click point below
    // does the same.
    EXPECT_EQ(map->GetRootGuideMaskPoint(9), (engine::Vec2{}));
    EXPECT_EQ(map->GetRootGuideClickPoint(1), (engine::Vec2{}));
    EXPECT_EQ(map->GetCurrentMapRandomBlockPosition(), (engine::Vec2{8, 0}));
    auto* settings = map->mapRoot->GetComponent<LevelSettings>();
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->title, "First Steps");
}

// ---- the layout format -------------------------------------------------------------------------

TEST(MapLayout, PositionsCountFromTheOriginAndRowsRunTopDown) {
    // The origin stands in column 1 of the middle row, and that cell is 0,0. So k, in column 2 one
    // row up, is at 1,1, and the ground row runs from -1,-1 to 5,-1. G, T and F are not in this
    // legend and must still be understood.
    auto r = MapLoader::Parse("Map_T", R"(// a comment
[legend]
k = 4 + marker Guide_2   // a block with a marker
s = sign 2
[grid]
..k....
.@T.F.s
GGGGGGG
[signs]
first
second
)");
    ASSERT_TRUE(r.ok);
    // The message is evaluated only when the check fails, and then there is a first problem to
    // print.
    EXPECT_TRUE(r.problems.empty()) << r.problems.front();
    std::map<std::string, std::vector<float>> at;
    for (auto& c : r.tree["children"]) {
        // A marker has a name but no template, so the name stands in for it.
        std::string what = c.value("template", c.value("name", ""));
        if (c.contains("overrides")) what += ":" + std::to_string(c["overrides"][0]["itemID"].get<int>());
        at[what + "@" + std::to_string(c["position"][0].get<float>()) + "," +
           std::to_string(c["position"][1].get<float>())] = {};
    }
    for (const char* expected :
         {"Pool_BaseBlock:4@1.000000,1.000000", "Guide_2@1.000000,1.000000", "Flag@3.000000,0.000000",
          "Pool_Block_Tips:26@5.000000,0.000000", "Pool_BaseBlock:0@-1.000000,-1.000000",
          "Pool_BaseBlock:0@5.000000,-1.000000"})
        EXPECT_TRUE(at.count(expected)) << expected;
    EXPECT_EQ(r.tree["name"], "Map_T");
    for (auto& c : r.tree["children"])
        if (c.value("template", "") == "Pool_Block_Tips") {
            // T, at x = 1, is sign 1 and takes the first text; s was declared as sign 2 and takes
            // the second.
            EXPECT_EQ(c["overrides"][0]["content"], c["position"][0] == 1 ? "first" : "second");
        }
}

TEST(MapLayout, AuthoringMistakesAreNamedAndTheLayoutStillLoads) {
    struct Case {
        const char* text;
        const char* problem;
        bool ok;
    };
    // A mistake is reported but does not stop the layout; just the text without grid rows gives ok
    // = false. A bad legend line is reported even though no cell of the grid uses its letter.
    const Case cases[] = {
        {"[grid]\n@.F\nGZG\n", "'Z' is not in the legend", true},
        {"[grid]\n@..\nGGG\n", "no flag", true},
        {"[grid]\n..F\nGGG\n", "no origin", true},
        {"[grid]\n@TF\nGGG\n", "sign 1 has no text", true},
        {"[legend]\nq = rock\n[grid]\n@F\nGG\n", "unknown thing 'rock'", true},
        {"[legend]\nq = enemy Neutral_0\n[grid]\n@F\nGG\n", "'enemy' needs a monster kind", true},
        {"[settings]\ngravity = 3\n[grid]\n@F\nGG\n", "unknown setting 'gravity'", true},
        {"[settings]\ncameraTop = high\n[grid]\n@F\nGG\n", "cameraTop needs a number", true},
        {"[grid]\n@@F\nGGG\n", "a second origin", true},
        {"[grid]\n@F\nGG\n[signs]\nlonely\n", "sign text 1 is on no sign", true},
        {"[legend]\nG = 0\n", "no [grid] rows", false},
    };
    for (const Case& c : cases) {
        auto r = MapLoader::Parse("Map_X", c.text);
        EXPECT_EQ(r.ok, c.ok) << c.text;
        // One matching problem is enough, so a layout may report others beside it.
        bool named = std::any_of(r.problems.begin(), r.problems.end(), [&](const std::string& p) {
            return p.find(c.problem) != std::string::npos;
        });
        EXPECT_TRUE(named) << c.text << " should report: " << c.problem;
    }
}

TEST(MapLayout, EveryShippedLayoutIsClean) {
    engine::Assets assets;
    int layouts = 0;
    for (const std::string& key : assets.Keys(engine::AssetKind::Template)) {
        // Finding the prefix at position 0 means the key starts with it, which leaves out "Test_0"
        // and templates that are not levels.
        if (key.rfind("Map_", 0) != 0) continue;
        ++layouts;
        auto path = assets.PathOf(engine::AssetKind::Template, key);
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        auto r = MapLoader::Parse(key, text.str());
        ASSERT_TRUE(r.ok) << key;
        for (const std::string& p : r.problems)
            ADD_FAILURE() << p;
        int flags = 0;
        for (auto& c : r.tree["children"]) {
            flags += c.value("template", "") == "Flag";
            std::string t = c.value("template", "");
            // Markers carry a name and no template, so there is nothing to look up for them.
            if (!t.empty()) {
                EXPECT_TRUE(assets.Exists(engine::AssetKind::Template, t))
                    << key << " uses the missing template " << t;
            }
        }
        // Exactly one: a second flag fails here as well as a missing one.
        EXPECT_EQ(flags, 1) << key;
    }
    // Keeps the test from passing on an empty loop if the layouts are not found.
    EXPECT_GE(layouts, 3);
}

// The testing shortcuts start a mode as the menu would, and the dump shows the world they made.
// The developer flags end to end: a wide new world, a script asking for a save every half second,
// and a frame log at the end whose saving frames are those saves.
TEST_F(MapFixture, WideWorldFlagScriptedSavesAndTheFrameLog) {
    std::string log = (bwtest::ScratchDir("framelog") / "frames.json").string();
    const char* argv[] = {"blockwalker", "--start", "sandbox", "--world-width", "3", "--frame-log", log.c_str()};
    std::string error;
    auto parsed = ParseCommandLine(7, argv, &error);
    ASSERT_TRUE(parsed) << error;
    // Too small, too large and not a number. Each must fail the whole command line, not fall back
    // to a default width.
    for (const char* bad : {"0", "11", "wide"}) {
        const char* wrong[] = {"blockwalker", "--world-width", bad};
        EXPECT_FALSE(ParseCommandLine(3, wrong, &error)) << bad;
    }
    Boot(*parsed);
    for (int i = 0; i < 30 && !GameLanuncher::Ins()->allProgramLoadDone; ++i)
        Step();
    Take();
    Step();
    ASSERT_TRUE(game->IsProcessing());
    EXPECT_EQ(map->sandBoxWidth, 3 * map->horizonWidth);
    // The world starts at x = 0, so the right wall stands at its full width.
    EXPECT_EQ(map->rightWall->position().x, static_cast<float>(3 * map->horizonWidth));

    engine::InputScript script;
    // Saves fall at 0.5, 1.0, 1.5 and 2.0 seconds; waiting 2.1 leaves room for the fourth but not
    // for a fifth.
    ASSERT_TRUE(script.Parse("save every 0.5\nwait seconds 2.1\n", &error)) << error;
    // At 60 frames a second the script needs about 126 frames. The limit of 200 ends the loop if
    // it never finishes.
    for (int i = 0; i < 200 && script.RunFrame(engine().input, 1.0f / 60.0f); ++i)
        Step();
    EXPECT_TRUE(mapService->HasMapData()) << "the scripted save wrote the world";
    app->WriteEndOfRunFiles();
    std::ifstream in(log);
    // Parsing without exceptions gives a discarded value for broken text, which the next check
    // turns into a plain failure.
    auto frames = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(frames.is_object());
    EXPECT_GT(frames["frames"].get<int>(), 100);
    // The four asked for, and the record saved as the game started.
    EXPECT_EQ(frames["save"]["frames"], 5);
    EXPECT_EQ(frames["savingFrame"]["frames"], frames["save"]["frames"]);
    // Nothing draws in this run (a headless run with a frame log draws every frame).
    EXPECT_EQ(frames["render"]["max"], 0.0);
    for (const char* section : {"update", "physics", "save"})
        EXPECT_GT(frames[section]["max"].get<double>(), 0.0) << section;
    // The frame times are shared by the whole process, so recording is stopped and the figures
    // dropped before another test runs.
    engine::FrameTimes::Get().SetEnabled(false);
    engine::FrameTimes::Get().Clear();
}

TEST_F(MapFixture, StartFlagsAndTheWorldDump) {
    const char* argvLevel[] = {"blockwalker", "--start", "level", "4", "--dump-world", "out/world.json"};
    std::string error;
    auto parsed = ParseCommandLine(6, argvLevel, &error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_EQ(parsed->dumpWorld, "out/world.json");
    // The parsed options are used twice, first as they stand for level 4, then with just the start
    // mode changed to sandbox.
    for (bool sandbox : {false, true}) {
        AppOptions opts = *parsed;
        if (sandbox) opts.start = "sandbox";
        // Replaces the path from the command line, so the run writes into a scratch directory and
        // not into "out".
        opts.dumpWorld = (bwtest::ScratchDir("dump") / "world.json").string();
        Boot(opts);
        for (int i = 0; i < 30 && !GameLanuncher::Ins()->allProgramLoadDone; ++i)
            Step();
        Take();
        Step();
        EXPECT_TRUE(game->IsProcessing());
        EXPECT_EQ(game->isSandBox, sandbox);
        app->WriteEndOfRunFiles();
        std::ifstream in(opts.dumpWorld);
        auto dump = nlohmann::json::parse(in);
        EXPECT_EQ(dump["mode"], sandbox ? "sandbox" : "level");
        EXPECT_EQ(dump["mapRoot"], sandbox ? "SandBoxMap" : "Map_3");
        // The lowest sandbox terrain still has 100 columns of 31 blocks (surface at -10, floor at -40).
        EXPECT_GE(dump["blocks"].size(), sandbox ? 3100u : 101u);
        // Stops the test here when the list is empty, because the next lines read its first entry.
        ASSERT_FALSE(dump["creatures"].empty());
        EXPECT_TRUE(dump["creatures"][0].contains("hp"));
        EXPECT_TRUE(dump["creatures"][0].contains("kind"));
        if (!sandbox) {
            EXPECT_EQ(user->userData->level, 4);
        }
        // The first game has to be gone, and its event instance with it, before the second round
        // boots another one in the same process.
        app.reset();
        GlobalEvent::ResetInstance();
    }
}
