// The reward windows played by the headless scripts a reader can run (tests/ui/fixtures), through the
// real windows and read back from the snapshots they write.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/input/InputScript.h"
#include "engine/util/PlayerPrefs.h"
#include "platform/HeadlessRunner.h"
#include "support/GameFixture.h"
#include "support/ScriptRun.h"
#include "tools/configserver/ConfigServer.h"

namespace {

using nlohmann::json;
using Names = std::vector<std::string>;

// Drives the reward windows from outside: Play boots the game, waits for loading and runs a named
// script, which writes numbered JSON snapshots under out. Each test then reads its snapshots
// through Stage and compares an earlier one with a later one, so what a window granted shows up as
// a difference between inventories. Anything that must be in force at start-up, such as the
// configuration host, has to be set before Play.
class RewardScripts : public bwtest::GameFixture {
  protected:
    // The preferences are reset last, so that nothing the base teardown might still write there
    // outlasts the test.
    void TearDown() override {
        GameFixture::TearDown();
        engine::PlayerPrefs::Reset();
    }
    // The ASSERT returns from Play alone: when loading fails, no script is played and out stays
    // unset.
    void Play(const std::string& name) {
        Boot();
        // A remote configuration answers on its own time; start-up waits for it.
        ASSERT_TRUE(StepUntilLoaded()) << "start-up did not complete";
        out = dataDir / "stages";
        bwtest::PlayScriptFile(engine(), std::string(BW_SOURCE_DIR) + "/tests/ui/fixtures/" + name + ".script", out);
    }
    json Stage(const std::string& name) { return bwtest::ReadStage(out, name); }
    // An item may be spread over several slots, so the counts are summed: slots of 2 and 3 with
    // the same id give 5, and an id found nowhere gives 0.
    static int Count(const json& inventory, int id) {
        int n = 0;
        for (const json& s : inventory["slots"])
            if (s["id"] == id) n += s["count"].get<int>();
        return n;
    }
    std::filesystem::path out;
};

TEST_F(RewardScripts, LevelTreasureClaimedFromTheHud) {
    Play("level_treasure");
    json level = Stage("0-level"), open = Stage("1-treasure"), claimed = Stage("2-claimed");
    EXPECT_TRUE(level["hud"]["hud"]["buttons"]["treasure"].get<bool>());
    // The parentheses around Names keep the macro from splitting its argument at the comma inside
    // the braces.
    EXPECT_EQ(open["hud"]["openWindows"], (Names{"UI_GameProcessing", "UI_LevelTreasureMenu"}));
    const json& shown = open["rewards"]["levelTreasureMenu"];
    EXPECT_EQ(shown["entries"], json::parse(R"([{"id":300,"count":3},{"id":100,"count":1}])"));
    ASSERT_EQ(shown["views"].size(), 2u);
    EXPECT_EQ(shown["views"][0]["countText"], "x3");
    EXPECT_EQ(shown["views"][1]["countText"], "");

    EXPECT_EQ(claimed["hud"]["openWindows"], Names{"UI_GameProcessing"});
    // Compared with the stage before the claim, so the starting contents of the level inventory do
    // not matter.
    EXPECT_EQ(Count(claimed["player"]["inventory"]["level"], 300), Count(level["player"]["inventory"]["level"], 300) + 3);
    EXPECT_EQ(Count(claimed["player"]["inventory"]["level"], 100), Count(level["player"]["inventory"]["level"], 100) + 1);
    EXPECT_TRUE(claimed["rewards"]["levelTreasure"]["claimed"].get<bool>());
    EXPECT_FALSE(claimed["hud"]["hud"]["buttons"]["treasure"].get<bool>()) << "not offered again";
}

TEST_F(RewardScripts, SandboxWorldStartedWithAChosenItem) {
    Play("sandbox_kit");
    json kit = Stage("0-kit"), chosen = Stage("1-chosen"), started = Stage("2-started");
    const json& offer = kit["rewards"]["sandBoxTreasureMenu"];
    ASSERT_TRUE(offer["open"].get<bool>());
    // One to three entries are drawn (a later draw may reach past the weight that is left).
    ASSERT_FALSE(offer["entries"].empty());
    // With three entries index 1 is the middle one, with two it is the second, and a single entry
    // leaves only index 0.
    EXPECT_EQ(offer["selected"], offer["entries"].size() > 1 ? 1 : 0) << "the middle one at opening";
    // The script moved the choice from the opening default to entry 0, so that entry is the one
    // that must arrive in the inventory.
    EXPECT_EQ(chosen["rewards"]["sandBoxTreasureMenu"]["selected"], 0);
    const json& item = offer["entries"][0];
    EXPECT_EQ(started["game"]["state"], "Processing");
    EXPECT_TRUE(started["game"]["isSandBox"].get<bool>());
    EXPECT_EQ(started["hud"]["openWindows"], Names{"UI_GameProcessing"});
    int before = Count(kit["player"]["inventory"]["sandbox"], item["id"].get<int>());
    EXPECT_EQ(Count(started["player"]["inventory"]["sandbox"], item["id"].get<int>()), before + item["count"].get<int>());
    for (size_t i = 1; i < offer["entries"].size(); ++i) {
        int id = offer["entries"][i]["id"];
        // The draw may hold the same id twice. Such an entry shares its total with the chosen
        // item, which did grow, so it cannot be expected to stay unchanged.
        if (id == item["id"]) continue;
        EXPECT_EQ(Count(started["player"]["inventory"]["sandbox"], id), Count(kit["player"]["inventory"]["sandbox"], id))
            << "only the chosen item is given";
    }
}

TEST_F(RewardScripts, BothGiftsEarnedInASandboxWorld) {
    Play("gifts");
    json primary = Stage("0-primary"), primaryDone = Stage("1-primary-earned"), one = Stage("2-advanced-1"),
         two = Stage("3-advanced-2"), done = Stage("4-advanced-earned");
    EXPECT_EQ(primary["rewards"]["giftMenu"]["title"], "Primary");
    EXPECT_EQ(primary["rewards"]["giftMenu"]["adsCount"], "0/1");
    // Index 0 is the primary gift and index 1 the advanced one, here and in watched.
    EXPECT_EQ(primaryDone["rewards"]["gifts"]["available"], json::parse("[false, true]"));
    EXPECT_EQ(primaryDone["hud"]["openWindows"], (Names{"UI_GameProcessing", "UI_Packer"}));
    EXPECT_EQ(one["rewards"]["giftMenu"]["title"], "Advanced");
    EXPECT_EQ(one["rewards"]["giftMenu"]["adsCount"], "1/3");
    EXPECT_EQ(two["rewards"]["giftMenu"]["adsCount"], "2/3");
    EXPECT_EQ(two["rewards"]["gifts"]["watched"], json::parse("[0, 2]"));
    EXPECT_EQ(done["rewards"]["gifts"]["available"], json::parse("[false, false]"));
    // The third video takes the advanced count from 2 back to 0, as it completes the gift.
    EXPECT_EQ(done["rewards"]["gifts"]["watched"], json::parse("[0, 0]"));
    const json& bag = done["player"]["inventory"]["sandbox"];
    // Sum of both bundles. Item 25 is in each of them: 1 from the primary gift and 2 from the
    // advanced one make 3.
    const std::pair<int, int> both[] = {{102, 1}, {305, 3}, {300, 2}, {103, 1}, {306, 3}, {304, 3}, {25, 3}};
    for (auto [id, n] : both) EXPECT_EQ(Count(bag, id) - Count(primary["player"]["inventory"]["sandbox"], id), n) << id;
}

TEST_F(RewardScripts, DebugWindowWithARemoteConfigurationThatAsksForIt) {
    configserver::Options o;
    o.record = {{"Debug", 1}};
    configserver::ConfigServer server(std::move(o));
    // The server has to be answering and its address entered before Play, because the
    // configuration is fetched during start-up.
    ASSERT_TRUE(server.Started());
    GameSettings::Get().configHost = server.Host();
    Play("debug_window");
    json level = Stage("1-level"), gold = Stage("2-gold-and-switch"), quiet = Stage("3-quiet"), played = Stage("4-level-12");
    EXPECT_EQ(level["rewards"]["debugMenu"]["menuLog"], "关卡设置完成");
    EXPECT_EQ(level["player"]["level"], 12);
    // Measured from the previous stage, so the gold the player began with does not matter.
    EXPECT_EQ(gold["player"]["gold"], level["player"]["gold"].get<int>() + 20000);
    EXPECT_EQ(gold["rewards"]["debugMenu"]["menuLog"], "开启广告");
    EXPECT_TRUE(gold["rewards"]["debugMenu"]["adsSwitch"].get<bool>());
    // The message line has emptied itself between the two stages.
    EXPECT_EQ(quiet["rewards"]["debugMenu"]["menuLog"], "");
    EXPECT_EQ(played["game"]["state"], "Processing");
    // Only the number is looked for, so the label may carry other text around it.
    EXPECT_EQ(played["hud"]["hud"]["levelText"].get<std::string>().find("12") != std::string::npos, true)
        << played["hud"]["hud"]["levelText"];
}

} // namespace
