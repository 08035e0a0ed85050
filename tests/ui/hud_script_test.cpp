// Scripted presses and drags of named controls go through the real event system, and the snapshot
// tells what the HUD shows.
#include "engine/core/Snapshot.h"
#include "engine/input/InputScript.h"
#include "ui/hud_fixture.h"

namespace {

class HudScript : public bwtest::HudFixture {
  protected:
    // Runs a script to its end the way the headless runner does; false when a line failed.
    bool Run(const std::string& text) {
        engine::InputScript script;
        std::string err;
        if (!script.Parse(text, &err)) return false;
        for (int i = 0; i < 600; ++i) {
            bool going = script.RunFrame(engine().input, 1.0f / 60.0f);
            if (!script.error().empty()) return false;
            Step();
            if (!going) break;
        }
        return true;
    }
};

TEST_F(HudScript, PressActsOnTheDownAndReleasesOnTheNextFrame) {
    StartGame();
    engine::InputScript script;
    ASSERT_TRUE(script.Parse("press UI_GameProcessing/jumpButton\nwait frames 2\n", nullptr));
    script.RunFrame(engine().input, 1.0f / 60.0f);
    Step();
    EXPECT_EQ(count[eGlobalEvent::PlayerJump], 1) << "jump acts on the press";
    EXPECT_EQ(engine().input.touchCount(), 1);
    script.RunFrame(engine().input, 1.0f / 60.0f);
    Step();
    ASSERT_EQ(engine().input.touchCount(), 1);
    EXPECT_EQ(engine().input.GetTouch(0).phase, engine::TouchPhase::Ended);

    ASSERT_TRUE(Run("press UI_GameProcessing/openPackButton\nwait frames 5\n"));
    auto* packer = ui->GetWindows<UI_Packer>();
    ASSERT_TRUE(packer && packer->isOpening) << "a button acts on the release";
    EXPECT_FALSE(Run("press UI_GameProcessing/noSuchControl\n"));
    EXPECT_FALSE(Run("press UI_Turntable/startButton\n")) << "a window that is not open";
}

TEST_F(HudScript, DragMovesAnItemAndTheSnapshotShowsTheHotbar) {
    StartGame();
    std::vector<ItemData> inv(21);
    inv[8] = {12, 4};
    SetInventory(inv);
    ASSERT_TRUE(Run("press UI_GameProcessing/openPackButton\nwait frames 5\n"
                    "drag UI_Packer/PackerItem_1 UI_GameProcessing/ItemListItem_2\nwait frames 3\n"
                    "press UI_Packer/closeButton\nwait frames 2\n"));
    EXPECT_EQ(data->CurrentModeItemData()[2], (ItemData{12, 4}));
    EXPECT_FALSE(data->CurrentModeItemData()[8].HasData());

    nlohmann::json snap = engine::Snapshot::Make()["hud"];
    EXPECT_EQ(snap["openWindows"], nlohmann::json::array({"UI_GameProcessing"}));
    const nlohmann::json& slot = snap["hud"]["hotbar"][2];
    EXPECT_EQ(slot["id"], 12);
    EXPECT_EQ(slot["countText"], "4");
    EXPECT_EQ(snap["hud"]["levelText"], "Level 1");
}

} // namespace
