// The whole game loop played by a script through the real windows: level 1 won with the doubled
// reward, level 2 lost and retried, back to the menu, a sandbox death revived by a video, a pause, the
// world saved on quitting and continued from the menu.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/input/InputScript.h"
#include "engine/util/PlayerPrefs.h"
#include "platform/HeadlessRunner.h"
#include "support/ErrorLogCheck.h"
#include "support/GameFixture.h"
#include "support/ScriptRun.h"
#include "world/MapService.h"

namespace {

using nlohmann::json;
using Names = std::vector<std::string>;

class FullLoop : public bwtest::GameFixture {
  protected:
    void TearDown() override {
        GameFixture::TearDown();
        engine::PlayerPrefs::Reset();
    }
    json Stage(const std::string& name) { return bwtest::ReadStage(out, name); }
    static int RewardOfLevel(int level) {
        auto table = json::parse(bwtest::ReadText(std::string(BW_SOURCE_DIR) + "/assets/tables/LevelRewardConfig.json"));
        for (const auto& row : table["configs"])
            if (row["Level"] == level) return row["RewardCount"];
        ADD_FAILURE() << "no reward row for level " << level;
        return 0;
    }
    std::filesystem::path out;
};

TEST_F(FullLoop, TwoLevelsTheMenuAndASandboxWorldSavedAndContinued) {
    bwtest::ErrorLogCheck errors;  // the whole run, start-up included
    BootAndLoad();
    out = dataDir / "stages";
    bwtest::PlayScriptFile(engine(), std::string(BW_SOURCE_DIR) + "/tests/ui/fixtures/full_loop.script", out);
    if (HasFatalFailure()) return;

    json menu = Stage("0-menu"), level1 = Stage("1-level1"), won = Stage("2-won"), level2 = Stage("3-level2"),
         retried = Stage("4-retried"), backInMenu = Stage("5-menu"), dead = Stage("6-dead"),
         revived = Stage("7-revived"), paused = Stage("8-paused"), stillPaused = Stage("9-still-paused"),
         saved = Stage("10-saved"), continued = Stage("11-continued");

    // Level 1 from the menu, won, paid double after the video, and level 2 follows.
    EXPECT_EQ(menu["hud"]["openWindows"], Names{"UI_Menu"});
    EXPECT_EQ(level1["game"]["state"], "Processing");
    EXPECT_FALSE(level1["game"]["isSandBox"].get<bool>());
    EXPECT_EQ(level1["player"]["level"], 1);
    EXPECT_EQ(won["game"]["state"], "Finished");
    EXPECT_EQ(won["hud"]["openWindows"], Names{"UI_Finished"});
    EXPECT_EQ(won["player"]["gold"], level1["player"]["gold"]) << "nothing is paid before the choice";
    EXPECT_EQ(level2["player"]["level"], 2);
    const int paid = level1["player"]["gold"].get<int>() + 2 * RewardOfLevel(1);
    EXPECT_EQ(level2["player"]["gold"], paid);
    EXPECT_EQ(level2["hud"]["hud"]["gold"], std::to_string(paid)) << "the HUD shows the new purse";
    EXPECT_EQ(level2["game"]["state"], "Processing");
    EXPECT_NE(level2["world"]["mapRoot"], level1["world"]["mapRoot"]) << "the next map is built";

    // Level 2 lost and retried: the same level, the same map, nothing paid.
    EXPECT_EQ(retried["game"]["state"], "Processing");
    EXPECT_FALSE(retried["game"]["isWin"].get<bool>());
    EXPECT_EQ(retried["player"]["level"], 2);
    EXPECT_EQ(retried["player"]["gold"], level2["player"]["gold"]);
    EXPECT_EQ(retried["world"]["mapRoot"], level2["world"]["mapRoot"]);
    EXPECT_EQ(retried["hud"]["openWindows"], Names{"UI_GameProcessing"});

    // Quitting a level from the pause window: the menu, no game, no saved world.
    EXPECT_EQ(backInMenu["game"]["state"], "NotStarted");
    EXPECT_EQ(backInMenu["hud"]["openWindows"], Names{"UI_Menu"});
    EXPECT_EQ(backInMenu["world"]["mode"], "none");
    EXPECT_FALSE(backInMenu["world"]["hasMapData"].get<bool>());
    EXPECT_EQ(backInMenu["time"]["timeScale"], 1.0);

    // A sandbox death asks for the video; the video puts the game back in play.
    EXPECT_TRUE(dead["game"]["isSandBox"].get<bool>());
    EXPECT_EQ(dead["game"]["state"], "Finished");
    EXPECT_EQ(dead["hud"]["openWindows"], Names{"UI_Rebirth"});
    EXPECT_EQ(revived["game"]["state"], "Processing");
    EXPECT_TRUE(revived["game"]["isSandBox"].get<bool>());
    EXPECT_EQ(revived["hud"]["openWindows"], Names{"UI_GameProcessing"});
    EXPECT_FALSE(revived["character"]["dead"].get<bool>());
    EXPECT_EQ(revived["world"]["blocks"], dead["world"]["blocks"]) << "the same world goes on";

    // The pause stops scaled time while real time runs on.
    EXPECT_EQ(paused["hud"]["openWindows"], (Names{"UI_GamePause", "UI_GameProcessing"}));
    EXPECT_EQ(paused["time"]["timeScale"], 0.0);
    EXPECT_EQ(stillPaused["time"]["time"], paused["time"]["time"]);
    EXPECT_GT(stillPaused["time"]["unscaledTime"].get<double>(), paused["time"]["unscaledTime"].get<double>());
    EXPECT_EQ(stillPaused["game"]["gameTime"], paused["game"]["gameTime"]);
    EXPECT_EQ(stillPaused["character"]["position"], paused["character"]["position"]);

    // Quitting from the pause saves the world and unloads it.
    EXPECT_EQ(saved["game"]["state"], "NotStarted");
    EXPECT_EQ(saved["hud"]["openWindows"], Names{"UI_Menu"});
    EXPECT_EQ(saved["time"]["timeScale"], 1.0);
    EXPECT_TRUE(saved["world"]["hasMapData"].get<bool>());
    EXPECT_EQ(saved["world"]["blocks"], 0);
    auto& store = engine::PlayerPrefs::Store();
    ASSERT_TRUE(store.Has(MapService::PlayerPrefMapDataKey));
    auto record = json::parse(store.GetString(MapService::PlayerPrefMapDataKey), nullptr, false);
    ASSERT_TRUE(record.is_object());
    EXPECT_EQ(record["blockPositions"].size(), paused["world"]["blocks"].get<size_t>());
    EXPECT_FLOAT_EQ(record["playerPosition"]["x"].get<float>(), paused["character"]["position"]["x"].get<float>());

    // Continued from the menu: the saved world and the player where it was, not at the spawn.
    EXPECT_EQ(continued["game"]["state"], "Processing");
    EXPECT_TRUE(continued["game"]["isSandBox"].get<bool>());
    EXPECT_EQ(continued["world"]["mode"], "sandbox");
    EXPECT_EQ(continued["world"]["blocks"], paused["world"]["blocks"]);
    float savedX = paused["character"]["position"]["x"];
    EXPECT_GT(savedX, 0.5f) << "the script walked away from the spawn before saving";
    EXPECT_NEAR(continued["character"]["position"]["x"].get<float>(), savedX, 0.05f);
    EXPECT_NEAR(continued["character"]["position"]["y"].get<float>(),
                paused["character"]["position"]["y"].get<float>(), 0.05f);
    errors.ExpectNoErrors();
}

} // namespace
