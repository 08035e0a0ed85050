// The reader's scripts of the lucky wheel and the skin shop, run as the headless program runs them:
// three paid spins from the main menu, and a skin bought, worn and taken into a level.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/input/InputScript.h"
#include "engine/util/PlayerPrefs.h"
#include "platform/HeadlessRunner.h"
#include "support/GameFixture.h"
#include "support/ScriptRun.h"

namespace {

using nlohmann::json;
using Names = std::vector<std::string>;

class WheelShopScripts : public bwtest::GameFixture {
  protected:
    // The base fixture comes down first and the prefs are reset after it, so values written while
    // the game closes are cleared too and the next test starts without this one's gold, counters
    // or skin.
    void TearDown() override {
        GameFixture::TearDown();
        engine::PlayerPrefs::Reset();
    }
    // Boots the game, then plays the script to its end, with its stage dumps going under dataDir.
    // Stage() reads from the folder set here, so it is useful only after this call.
    void RunScript(const std::string& name) {
        BootAndLoad();
        out = dataDir / "stages";
        bwtest::PlayScriptFile(engine(), std::string(BW_SOURCE_DIR) + "/tests/ui/fixtures/" + name, out);
    }
    json Stage(const std::string& name) { return bwtest::ReadStage(out, name); }
    std::filesystem::path out;
};

// The sum tells how many steps were climbed in total, not by which slot; the spin test checks the
// won slot separately.
int Counters(const json& stage) {
    int n = 0;
    for (const auto& s : stage["turntable"]["slots"]) n += s["counter"].get<int>();
    return n;
}

// Adds up the prizes whose text starts with "0,", taking the number after the last comma: "0,50"
// adds 50, while "10,5" starts with "1" and adds nothing. A gold prize whose last part is not a
// number makes stoi throw and fails the test.
int PrizeGold(const json& prizes) {
    int gold = 0;
    for (const auto& p : prizes) {
        std::string text = p;
        if (text.rfind("0,", 0) == 0) gold += std::stoi(text.substr(text.rfind(',') + 1));
    }
    return gold;
}

TEST_F(WheelShopScripts, ThreeSpinsFromTheMenuEachPayTheirPrize) {
    RunScript("wheel_three_spins.script");
    json before = Stage("wheel-0");
    EXPECT_EQ(Counters(before), 0);
    for (int spin = 1; spin <= 3; ++spin) {
        SCOPED_TRACE(spin);
        // Each spin is compared with the stage just before it, so wheel-0 serves as the state
        // before the first spin.
        json now = Stage("wheel-" + std::to_string(spin)), prev = Stage("wheel-" + std::to_string(spin - 1));
        const json& wheel = now["turntable"]["window"];
        ASSERT_TRUE(wheel.is_object());
        EXPECT_FALSE(wheel["spinning"].get<bool>());
        EXPECT_EQ(Counters(now), spin) << "one slot climbs one step per spin";
        const json& prizes = wheel["lastPrizes"];
        ASSERT_FALSE(prizes.empty());
        // The sum has no term for a price: between two stages gold may change only by what the
        // prizes pay.
        EXPECT_EQ(now["player"]["gold"].get<int>(), prev["player"]["gold"].get<int>() + PrizeGold(prizes));
        EXPECT_EQ(now["turntable"]["reward"]["prizes"].size(), prizes.size());
        EXPECT_EQ(now["hud"]["openWindows"], (Names{"UI_Menu", "UI_Turntable", "UI_TurntableReward"}));
        // The won slot is the one that climbed, and it stands under the pointer.
        int won = wheel["slotUnderPointer"];
        EXPECT_EQ(now["turntable"]["slots"][won]["counter"].get<int>(),
                  prev["turntable"]["slots"][won]["counter"].get<int>() + 1);
    }
    // The last stage follows the third reward: its window is closed again and the wheel is still
    // open beneath.
    EXPECT_EQ(Stage("wheel-4")["hud"]["openWindows"], (Names{"UI_Menu", "UI_Turntable"}));
}

TEST_F(WheelShopScripts, ASkinBoughtWithGoldIsWornIntoALevel) {
    RunScript("skin_buy_wear.script");
    json previewed = Stage("shop-0-previewed"), bought = Stage("shop-1-bought"), worn = Stage("shop-2-worn"),
         menu = Stage("shop-3-menu"), level = Stage("shop-4-level");
    EXPECT_EQ(previewed["skinShop"]["buttons"], Names{"goldUnlockButton"});
    EXPECT_EQ(previewed["skinShop"]["goldUnlockText"], "500");
    // The amount taken must match the 500 shown on the unlock button.
    EXPECT_EQ(bought["player"]["gold"].get<int>(), previewed["player"]["gold"].get<int>() - 500);
    EXPECT_EQ(bought["skinShop"]["gold"], std::to_string(bought["player"]["gold"].get<int>()));
    // The button follows the skin's state: unlock before buying, select once owned, none once
    // worn.
    EXPECT_EQ(bought["skinShop"]["buttons"], Names{"selectSkinButton"});
    EXPECT_EQ(worn["player"]["skin"]["currentSkin"], 3);
    EXPECT_EQ(worn["skinShop"]["buttons"], Names{});
    EXPECT_TRUE(worn["skinShop"]["cells"][3]["inUse"].get<bool>());
    EXPECT_EQ(menu["hud"]["openWindows"], Names{"UI_Menu"});
    EXPECT_EQ(level["game"]["state"], "Processing");
    EXPECT_EQ(level["character"]["skin"], "Varrow04") << "the player wears the Knight in the level";
}

}  // namespace
