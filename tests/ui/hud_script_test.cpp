// Scripted presses and drags of named controls go through the real event system, and the snapshot
// tells what the HUD shows.
#include <set>

#include "engine/core/Snapshot.h"
#include "engine/input/InputScript.h"
#include "engine/ui/UiRef.h"
#include "engine/util/Log.h"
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

namespace {

// A headless run draws nothing, yet the backpack's slots are where a window shows them after its
// layouts are switched off, and a control a finger cannot reach fails the script.
TEST_F(HudScript, HeadlessLayoutsAndControlsThatCannotBeHit) {
    StartGame();
    std::vector<ItemData> inv(21);
    inv[9] = {12, 4};
    SetInventory(inv);
    ASSERT_TRUE(Run("press UI_GameProcessing/openPackButton\nwait seconds 1.5\n"));
    auto* packer = ui->GetWindows<UI_Packer>();
    ASSERT_TRUE(packer && packer->isOpening);
    std::set<std::pair<int, int>> spots;
    for (int i = 0; i < 14; ++i) {
        auto* slot = engine::FindUiRef(packer->gameObject(), "PackerItem_" + std::to_string(i));
        ASSERT_NE(slot, nullptr) << i;
        engine::Vec2 c = slot->GetComponent<engine::RectTransform>()->GetScreenRect().Center();
        spots.insert({static_cast<int>(c.x), static_cast<int>(c.y)});
    }
    EXPECT_EQ(spots.size(), 14u) << "every backpack slot has a place of its own";
    ASSERT_TRUE(Run("drag UI_Packer/PackerItem_2 UI_GameProcessing/ItemListItem_3\nwait frames 3\n"));
    EXPECT_EQ(data->CurrentModeItemData()[3], (ItemData{12, 4})) << "the drag moved the item";
    EXPECT_FALSE(data->CurrentModeItemData()[9].HasData());

    // The backpack covers the HUD's jump button: a finger there would press the backpack.
    engine::LogCapture log;
    EXPECT_FALSE(Run("press UI_GameProcessing/jumpButton\n"));
    EXPECT_TRUE(log.ContainsFragment(engine::LogLevel::Error, "press UI_GameProcessing/jumpButton: a finger"));
    EXPECT_EQ(count[eGlobalEvent::PlayerJump], 0);
    EXPECT_FALSE(Run("press jumpButton\n"));
}

} // namespace
