// The whole game played by a script on a small map: walk, break a block, collect it, put it back,
// hunt a woolhog, collect its drop, touch the flag, win.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/GameApp.h"
#include "engine/input/InputScript.h"
#include "engine/util/Random.h"
#include "platform/HeadlessRunner.h"
#include "support/ErrorLogCheck.h"
#include "support/GameFixture.h"
#include "world/MapLoader.h"
#include "world/MapService.h"

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class ScriptedWalk : public bwtest::GameFixture {
  protected:
    // Puts back the random source the test swapped out, before the base fixture tears down. The
    // check is needed because a test that stops before the swap leaves savedRandom null.
    void TearDown() override {
        if (savedRandom) engine::Random::SetSource(std::move(savedRandom));
        GameFixture::TearDown();
    }
    // Reads one snapshot that the script wrote into the stage folder. ReadFile gives empty text
    // for a missing file, and the non-throwing parse turns that, like broken JSON, into a
    // discarded value, which is reported here under the stage's name.
    nlohmann::json Stage(const std::string& name) {
        auto j = nlohmann::json::parse(ReadFile((out / (name + ".json")).string()), nullptr, false);
        EXPECT_FALSE(j.is_discarded()) << name << " was not written";
        return j.is_discarded() ? nlohmann::json::object() : j;
    }
    // Gives the count of the first slot holding the item, not a sum over several slots, and 0 when
    // no slot holds it.
    static int Count(const nlohmann::json& stage, int32_t item) {
        for (const auto& s : stage["player"]["inventory"]["current"]["slots"])
            if (s["id"] == item) return s["count"];
        return 0;
    }
    std::filesystem::path out;
    std::unique_ptr<engine::RandomSource> savedRandom;
};

TEST_F(ScriptedWalk, APlayerWalksBreaksPlacesHuntsAndReachesTheFlag) {
    bwtest::ErrorLogCheck errors;  // the whole run, start-up included
    BootAndLoad();
    // Every draw answers 0: the woolhog stands where it is and drops its first entry (two raw meat).
    savedRandom = engine::Random::SetSource(std::make_unique<engine::ScriptedRandom>());
    const std::string fixtures = std::string(BW_SOURCE_DIR) + "/tests/creatures/fixtures/";
    std::string error;
    auto map = MapLoader::Read("Map_0", ReadFile(fixtures + "walk.map"), &error);
    ASSERT_TRUE(map) << error;
    auto* maps = launcher().GetService<MapService>();
    // Clears existing entries under this key first, so the map added next is the only Map_0 when
    // the level start is requested below.
    std::erase_if(maps->mapTemplates, [](const auto& entry) { return entry.first == "Map_0"; });
    maps->mapTemplates.emplace_back("Map_0", map);

    AppOptions start;
    start.start = "level";
    start.startLevel = 1;
    ApplyStartFlag(start);

    out = dataDir / "stages";
    std::filesystem::create_directories(out);
    std::string text = ReadFile(fixtures + "walk.script");
    // The script names its output folder as OUT. Each occurrence becomes this test's stage folder
    // before parsing, so the files land where Stage looks for them.
    for (size_t at; (at = text.find("OUT")) != std::string::npos;) text.replace(at, 3, out.string());
    engine::InputScript script;
    ASSERT_TRUE(script.Parse(text, &error)) << error;
    HeadlessRunner runner(engine());
    ASSERT_EQ(runner.Run({}, &script), 0) << runner.error();

    nlohmann::json broken = Stage("1-broken"), collected = Stage("2-collected"), placed = Stage("3-placed"),
                   struck = Stage("4-struck"), end = Stage("5-end");
    EXPECT_EQ(broken["world"]["pickups"], 1) << "the dirt wall became a pickup";
    EXPECT_EQ(Count(collected, 1), 1);
    EXPECT_EQ(collected["world"]["pickups"], 0);
    // Compared with the earlier snapshot, so the map's total number of blocks need not be known
    // here.
    EXPECT_EQ(placed["world"]["blocks"], broken["world"]["blocks"].get<int>() + 1) << "the dirt is back";
    EXPECT_EQ(Count(placed, 1), 0);
    EXPECT_GT(placed["character"]["position"]["x"].get<float>(), 3.5f) << "walked past the wall";
    // Must stop the test on failure, since the next checks index the first creature. The dead
    // woolhog is still expected in the list at this stage.
    ASSERT_EQ(struck["creatures"].size(), 1u);
    EXPECT_TRUE(struck["creatures"][0]["dead"].get<bool>()) << "two blows kill the woolhog";
    EXPECT_EQ(struck["creatures"][0]["animation"], "die");
    EXPECT_EQ(Count(end, 302), 2) << "its raw meat was collected";
    EXPECT_EQ(end["game"]["state"], "Finished");
    EXPECT_TRUE(end["game"]["isWin"].get<bool>());
    EXPECT_FALSE(end["character"]["dead"].get<bool>());
    // Comes last so that it covers the whole run, the stage checks included.
    errors.ExpectNoErrors();
}

} // namespace
