// Numbers from outside the program (the store, tables, settings, the remote answer, scripts) are
// finite and within what they can mean; what is not takes its fallback with an error line.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "ads/BMSConfig.h"
#include "ads/BMSService.h"
#include "core/GameSettings.h"
#include "creatures/OrganismBase.h"
#include "data/LevelRewardConfig.h"
#include "data/TableReader.h"
#include "engine/input/InputScript.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "engine/util/TextParse.h"
#include "map_fixture.h"
#include "world/BackGroupManager.h"
#include "world/MapData.h"

using maptest::MapFixture;

namespace {

// One outside value: the reading code, the fallback expected, and what the log must say about it.
// A null fragment means that no error line at all may appear.
struct Case {
    const char* what;
    // Reads the outside text and answers whether the fallback was taken as it should be.
    std::function<bool()> fellBack;
    // A fragment of the error line that names the source or field.
    const char* logged;
};

// Reads a saved world and collects the names of the parts left out. The error text is dropped
// here; a world that cannot be read at all comes back empty.
std::optional<MapData> World(const std::string& text, std::vector<std::string>& rejected) {
    std::string error;
    return MapData::FromText(text, &rejected, &error);
}

// %X% and %BY% are filled in for the first creature and the first block. The second of each is
// sound and has its own type or ID, so a survivor can be recognised.
const char* kTwoCreatures = R"({"sandBoxTime": 30, "sandBoxDay": 2,
    "playerPosition": {"x": 1, "y": 2, "z": 0}, "playerRebirthPoint": {"x": 0, "y": 0, "z": 0},
    "monsterPositions": [{"x": %X%, "y": 4, "z": 0}, {"x": 3, "y": 4, "z": 0}],
    "monsterTypes": ["Enemey_0", "Enemey_1"], "monsterHP": [2, 3],
    "blockPositions": [{"x": 0, "y": %BY%, "z": 0}, {"x": 1, "y": 0, "z": 0}], "blockIDs": [4, 25]})";

// The values are put in as text, so a number such as 1e999, which no double can hold, reaches the
// parser as written. The lengths 3 and 4 are those of the placeholders.
std::string TwoCreatures(const std::string& x, const std::string& blockY = "0") {
    std::string t = kTwoCreatures;
    t.replace(t.find("%X%"), 3, x);
    t.replace(t.find("%BY%"), 4, blockY);
    return t;
}

// The one creature and the one block with sound numbers survive; the others are left out and named.
bool KeepsTheSoundOnes(const std::string& text, size_t creatures, size_t blocks) {
    std::vector<std::string> rejected;
    auto d = World(text, rejected);
    // Types and hit points are parallel lists, so dropping a creature must shorten both, or the
    // rest would take each other's values. The sizes are tested before back() is called, and day 2
    // shows that the remainder of the record was still read.
    return d && d->monsterTypes.size() == creatures && d->monsterHP.size() == creatures &&
           d->blockIDs.size() == blocks && !rejected.empty() && d->monsterTypes.back() == "Enemey_1" &&
           d->blockIDs.back() == 25 && d->sandBoxDay == 2;
}

// Wraps the fields as the remote answer does. The parse itself must succeed: one bad number costs
// its own field, not the whole answer.
bool RemoteKeeps(const std::string& data, std::function<bool(const BMSConfig&)> check) {
    BMSConfig c;
    std::string error;
    return BMSService::ParseResponse("{\"data\": " + data + "}", c, &error) && check(c);
}

// Applies the text over default settings, so a rejected value shows as the default still standing.
bool SettingsKeep(const std::string& text, std::function<bool(const GameSettings&)> check) {
    GameSettings s;
    auto j = engine::ParseJson(text, "settings");
    if (!j) return false;
    s.Apply(*j);
    return check(s);
}

}  // namespace

TEST(OutsideNumbers, EveryMeasuredCaseTakesItsFallbackWithAnErrorLine) {
    const Case cases[] = {
        {"saved creature at x = 1e30", [] { return KeepsTheSoundOnes(TwoCreatures("1e30"), 1, 2); }, "creature 0"},
        {"saved creature at x = 1e999",
         [] { return KeepsTheSoundOnes(TwoCreatures("1e999"), 1, 2); }, "the number 1e999 is out of range"},
        {"saved creature at x = -1e39 (beyond a float)",
         [] { return KeepsTheSoundOnes(TwoCreatures("-1e39"), 1, 2); }, "creature 0"},
        {"saved block at y = 5e3", [] { return KeepsTheSoundOnes(TwoCreatures("2", "5e3"), 2, 1); }, "block 0"},
        {"saved clock below zero",
         [] {
             // Time falls back to 0 but the day to 1, because days count from 1.
             std::vector<std::string> rejected;
             auto d = World(R"({"sandBoxTime": -5, "sandBoxDay": -3})", rejected);
             return d && d->sandBoxTime == 0 && d->sandBoxDay == 1;
         },
         "sandBoxDay -3"},
        // Written back, a day 0 would be rejected at every later load.
        {"saved world without a day number",
         [] {
             std::vector<std::string> rejected;
             auto d = World(R"({"sandBoxTime": 5})", rejected);
             return d && d->sandBoxDay == 1;
         },
         nullptr},
        {"saved player position of 1e300",
         [] {
             // 1e300 is a valid double but too large for the float coordinates, so it passes the
             // JSON parser and has to be caught when the position is read.
             std::vector<std::string> rejected;
             auto d = World(R"({"playerPosition": {"x": 1e300, "y": 0, "z": 0}})", rejected);
             return d && d->playerPosition == engine::Vec3{} &&
                    std::find(rejected.begin(), rejected.end(), "playerPosition") != rejected.end();
         },
         "playerPosition is not a position"},
        {"1e999 in a data table",
         [] {
             // Only the bad number is lost: its row stays with Level 0 and its RewardCount of 3,
             // and the row after it is read as usual.
             auto rows = ReadTable<LevelRewardConfig>(
                 R"({"configs": [{"Level": 1e999, "RewardCount": 3}, {"Level": 2, "RewardCount": 4}]})",
                 "LevelRewardConfig");
             return rows && rows->size() == 2 && (*rows)[0].Level == 0 && (*rows)[0].RewardCount == 3 &&
                    (*rows)[1].Level == 2;
         },
         "LevelRewardConfig: the number 1e999"},
        {"remote int of 1e300",
         [] { return RemoteKeeps(R"({"adCoolTime": 1e300})", [](const BMSConfig& c) { return c.adCoolTime == 40; }); },
         "adCoolTime is 1e+300"},
        {"remote int of 99999999999",
         [] {
             // Above 2147483647, the largest int, so it has to be refused before it is narrowed.
             return RemoteKeeps(R"({"wxbannerST": 99999999999})",
                                [](const BMSConfig& c) { return c.wxbannerST == 1000; });
         },
         "wxbannerST is 99999999999"},
        {"remote float of 1e300",
         [] {
             return RemoteKeeps(R"({"nativeAd_showTime": 1e300})",
                                [](const BMSConfig& c) { return c.nativeAd_showTime == 1.0f; });
         },
         "nativeAd_showTime"},
        {"remote weight beyond an int, and one below 0",
         [] {
             return RemoteKeeps(R"({"anyButType": [[2, 99999999999], [3, -1], [4, 2147483647]]})",
                                [](const BMSConfig& c) {
                                    // The pairs for 2 and 3 are both dropped, while the one
                                    // holding exactly the largest int stays behind the leading {0,
                                    // 0}.
                                    return c.anyButType == std::vector<AdPair>{{0, 0}, {4, 2147483647}};
                                });
         },
         "anyButType holds a pair"},
        {"a large remote value in range is the operator's",
         [] {
             return RemoteKeeps(R"({"wxFullST": 2147483647})",
                                [](const BMSConfig& c) { return c.wxFullST == 2147483647; });
         },
         nullptr},
        {"settings windowWidth of 1e300",
         [] { return SettingsKeep(R"({"windowWidth": 1e300})", [](auto& s) { return s.windowWidth == 1280; }); },
         "windowWidth is 1e+300"},
        {"settings windowHeight of 0",
         [] { return SettingsKeep(R"({"windowHeight": 0})", [](auto& s) { return s.windowHeight == 720; }); },
         "windowHeight is 0"},
        {"settings adWindowSeconds of 1e999",
         [] {
             // The good width in the same text must still be taken, so one bad number does not
             // cost the other settings.
             return SettingsKeep(R"({"adWindowSeconds": 1e999, "windowWidth": 800})",
                                 [](auto& s) { return s.adWindowSeconds == 5.0f && s.windowWidth == 800; });
         },
         "settings: the number 1e999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Created anew for each case and before the reading code runs, so it holds the lines of
        // this case alone.
        engine::LogCapture log;
        EXPECT_TRUE(c.fellBack());
        if (c.logged == nullptr)
            EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
        else
            EXPECT_TRUE(log.ContainsFragment(engine::LogLevel::Error, c.logged)) << "no error line with: " << c.logged;
    }
}

TEST(OutsideNumbers, ScriptNumbersMustBeFinite) {
    for (const char* word : {"nan", "inf", "-inf", "1e39", "NaN"}) {
        // Any value the parser would not produce by itself: finding 7 afterwards shows that a
        // failed parse leaves the output untouched. "1e39" is in the list because it is finite as
        // a double but beyond a float.
        float out = 7;
        EXPECT_FALSE(engine::ParseFloat(word, out)) << word;
        EXPECT_EQ(out, 7) << word;
    }
}

namespace {
struct OutsideNumbersInPlay : MapFixture {};
}  // namespace

TEST_F(OutsideNumbersInPlay, AWorldSavedWithHugeNumbersContinuesAndItsTextIsKeptAside) {
    // Before: the creature at 1e30 aborted inside the physics, the clock of 1e10 hung the first frame.
    std::string text = TwoCreatures("1e30");
    // 17 is the length of the text being replaced, which has to match the template above to the
    // letter.
    text.replace(text.find("\"sandBoxTime\": 30"), 17, "\"sandBoxTime\": 1e10");
    BootSeeded({{MapService::PlayerPrefMapDataKey, text}});
    ASSERT_TRUE(mapService->HasMapData());
    bool keptAside = false;
    // The text set aside must be the stored one in full, including the numbers that were refused,
    // since the world in play no longer has them.
    for (const std::string& k : Store().Keys())
        if (k.rfind(MapService::UnreadableKeyPrefix, 0) == 0) keptAside = Store().GetString(k) == text;
    EXPECT_TRUE(keptAside);

    map->LoadSandBoxMap(true);
    game->GameProcessing(true);
    Step(3);
    // The creature at 1e30 was left out, so the sound one is now the first child, which the next
    // line relies on.
    ASSERT_EQ(map->monsterRoot->childCount(), 1u);
    EXPECT_EQ(map->monsterRoot->GetChild(0)->GetComponent<OrganismBase>()->poolType, ePoolType::Enemey_1);
    auto* sky = launcher().GetManager<BackGroupManager>();
    EXPECT_GE(sky->worldTime, 0);
    // The huge clock must end up inside a single day, and the day must still be the saved 2, not
    // one counted up from the clock.
    EXPECT_LT(sky->worldTime, sky->oneDayTotalTime);
    EXPECT_EQ(sky->worldDay, 2);
}

TEST_F(OutsideNumbersInPlay, AScriptSpawnOutsideTheWorldFailsTheLine) {
    BootSeeded();
    map->LoadSandBoxMap(false);
    game->GameProcessing(true);
    Step();
    // A new world may have creatures of its own, so the count is compared with this one and not
    // with zero.
    size_t before = map->monsterRoot->childCount();
    // The first and last lines are finite numbers that lie too far out; the other two are not
    // finite.
    for (const char* line : {"spawn Enemey_0 1e30 1e30", "spawn Enemey_1 nan nan", "spawn Enemey_1 inf 0",
                             "spawn Enemey_0 5000 0"}) {
        SCOPED_TRACE(line);
        engine::InputScript script;
        std::string error;
        // The line parses, since its form is right; the refusal comes when it is run, and is read
        // from error().
        ASSERT_TRUE(script.Parse(line, &error)) << error;
        script.RunFrame(engine().input, 1.0f / 60);
        EXPECT_FALSE(script.error().empty());
        Step();
    }
    EXPECT_EQ(map->monsterRoot->childCount(), before);
    // The counterpart: a spawn inside the world works, so the unchanged count above is due to the
    // refusals and not to a command that does nothing.
    engine::InputScript ok;
    std::string error;
    ASSERT_TRUE(ok.Parse("spawn Enemey_0 3 2", &error));
    ok.RunFrame(engine().input, 1.0f / 60);
    EXPECT_TRUE(ok.error().empty()) << ok.error();
    EXPECT_EQ(map->monsterRoot->childCount(), before + 1);
}
