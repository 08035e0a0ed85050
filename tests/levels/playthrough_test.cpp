// Levels played to their flags by input scripts, as a player at the keyboard would, through the
// shipped layouts and the real player character.
#include <filesystem>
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
#include "support/ScriptRun.h"

namespace {

struct Playthrough {
    int level;
    const char* script;
};

class LevelPlaythrough : public bwtest::GameFixture, public ::testing::WithParamInterface<Playthrough> {
  protected:
    void TearDown() override {
        if (savedRandom) engine::Random::SetSource(std::move(savedRandom));
        GameFixture::TearDown();
    }
    std::unique_ptr<engine::RandomSource> savedRandom;
};

TEST_P(LevelPlaythrough, TheScriptReachesTheFlag) {
    const Playthrough& p = GetParam();
    bwtest::ErrorLogCheck errors;  // the whole run, start-up included
    BootAndLoad();
    // Every draw answers 0, so creatures and prizes behave the same on every run.
    savedRandom = engine::Random::SetSource(std::make_unique<engine::ScriptedRandom>());
    AppOptions start;
    start.start = "level";
    start.startLevel = p.level;
    ApplyStartFlag(start);

    std::filesystem::path out = dataDir / "stages";
    bwtest::PlayScriptFile(engine(), std::string(BW_SOURCE_DIR) + "/tests/levels/scripts/" + p.script, out);
    if (HasFatalFailure()) return;

    std::ifstream endFile(out / "end.json");
    auto end = nlohmann::json::parse(endFile, nullptr, false);
    ASSERT_FALSE(end.is_discarded()) << "the script wrote no end state";
    EXPECT_EQ(end["game"]["state"], "Finished");
    EXPECT_TRUE(end["game"]["isWin"].get<bool>());
    EXPECT_FALSE(end["character"]["dead"].get<bool>());
    EXPECT_GT(end["character"]["hp"].get<float>(), 0.0f);
    errors.ExpectNoErrors();
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelPlaythrough,
                         ::testing::Values(Playthrough{1, "level1.script"}, Playthrough{2, "level2.script"},
                                           Playthrough{10, "level10.script"}),
                         [](const auto& tp) { return "Level" + std::to_string(tp.param.level); });

}  // namespace
