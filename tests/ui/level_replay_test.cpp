// Replaying earlier levels from the level map: which cells can be picked, the replayed layout on
// screen, and that a replay never changes the stored level, never pays and offers no treasure.
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "data/UserData.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/util/Json.h"
#include "ui/UI_GameProcessing.h"
#include "ui/UI_LevelMap.h"
#include "ui/UI_LevelMapItem.h"
#include "ui/UI_ReplayResult.h"

namespace {

using bwtest::MenuFixture;
using State = UI_LevelMapItem::State;

// Drives the game from the main menu through the level map into a level and back. Each test puts a
// record level into the user data, opens the map with the menu's own button and presses a cell,
// then compares the game state, the map on screen and the windows with what that record allows.
// The menu has to be open whenever the map is asked for, so a test that opens the map repeatedly
// closes it before the next round.
struct LevelReplay : MenuFixture {
    void SetUp() override {
        MenuFixture::SetUp();
        BootGame();
        FloorUnderStartPoint();
    }
    // Reads the saved text back instead of looking at data, so a level that was changed only in
    // storage shows too. Text that does not parse gives a default UserData, not a failure.
    UserData Stored() const {
        auto j = engine::TryParseJson(engine::PlayerPrefs::Store().GetString("UserDatas"), "record");
        return j ? UserData::FromJson(*j) : UserData{};
    }
    // Saves before pressing, so that the stored record and the one in memory agree when the map
    // opens and Stored() can later be compared with recordLevel.
    UI_LevelMap* OpenMap(int recordLevel) {
        data->level = recordLevel;
        user->SaveUserData();
        Press(menu->levelsButton);
        return WaitOpen<UI_LevelMap>();
    }
    // Gives an empty name when no map stands, so a comparison fails instead of following a null
    // pointer.
    std::string MapOnScreen() const {
        engine::GameObject* current = maps->currentMapInstantiate.Get();
        return current ? current->name() : std::string();
    }
};

TEST_F(LevelReplay, CellsBelowTheRecordReplayTheRecordsLevelIsCurrentTheRestAreLocked) {
    struct Case {
        int recordLevel;
        int level;
        State state;
    } cases[] = {{5, 1, State::Replay},  {5, 4, State::Replay},  {5, 5, State::Current},
                 {5, 6, State::Locked},  {5, 50, State::Locked}, {1, 1, State::Current},
                 {1, 2, State::Locked},  {51, 1, State::Replay}, {51, 50, State::Replay}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "record " << c.recordLevel << ", level " << c.level);
        UI_LevelMap* levelMap = OpenMap(c.recordLevel);
        ASSERT_NE(levelMap, nullptr);
        ASSERT_EQ(levelMap->items.size(), 50u);
        // Levels count from 1 and items from 0: level 5 is items[4].
        UI_LevelMapItem* cell = levelMap->items[static_cast<size_t>(c.level - 1)];
        EXPECT_EQ(cell->state, c.state);
        EXPECT_EQ(cell->button->interactable(), c.state != State::Locked);
        EXPECT_EQ(cell->nameText->text().empty(), c.state == State::Locked);
        levelMap->CloseSelf();
        Step(2);
    }
    UI_LevelMap* levelMap = OpenMap(5);
    EXPECT_EQ(levelMap->items[6]->nameText->text(), "") << "a locked level's name stays hidden";
    EXPECT_EQ(levelMap->items[3]->nameText->text(), "Something Moves");
    EXPECT_EQ(levelMap->LevelName(1), "First Steps");
    EXPECT_FALSE(levelMap->items[6]->button->Click()) << "a locked cell does nothing";
    Step(2);
    EXPECT_TRUE(game->IsNotStarted());
}

TEST_F(LevelReplay, AReplayPlaysTheChosenLayoutAndNeverPaysNorMovesTheLevel) {
    for (bool win : {true, false}) {
        SCOPED_TRACE(win ? "won" : "lost");
        data->gold = 100;
        UI_LevelMap* levelMap = OpenMap(5);
        ASSERT_NE(levelMap, nullptr);
        Press(levelMap->items[1]->button.Get(), 3);
        ASSERT_TRUE(game->IsProcessing());
        EXPECT_TRUE(game->IsReplay());
        EXPECT_EQ(MapOnScreen(), "Map_1") << "level 2's layout";
        auto* hud = ui->GetWindows<UI_GameProcessing>();
        ASSERT_NE(hud, nullptr);
        EXPECT_EQ(hud->levelText->text(), "Level 2");
        EXPECT_FALSE(hud->levelTreasureButton->gameObject()->activeSelf()) << "no treasure in a replay";

        // The two endings take different calls but must lead to the same result window, with only
        // its title telling them apart.
        if (win)
            map->LevelClear();
        else
            game->GameFinished(false);
        Step(3);
        EXPECT_FALSE(IsOpen("UI_Finished"));
        EXPECT_FALSE(IsOpen("UI_GameLose"));
        auto* result = WaitOpen<UI_ReplayResult>();
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->titleText->text(), win ? "Level 2 Cleared!" : "Level 2 Failed");
        StepSeconds(3);

        // Again: the same layout once more.
        Press(result->againButton, 3);
        EXPECT_TRUE(game->IsProcessing());
        EXPECT_EQ(game->replayLevel, 2);
        EXPECT_EQ(MapOnScreen(), "Map_1");
        // This second round is won in both passes; win decides only how the first one ends.
        map->LevelClear();
        Step(3);
        result = WaitOpen<UI_ReplayResult>();
        StepSeconds(3);
        Press(result->levelsButton, 3);
        EXPECT_TRUE(game->IsNotStarted());
        EXPECT_FALSE(game->IsReplay());
        EXPECT_TRUE(IsOpen("UI_LevelMap"));
        EXPECT_TRUE(IsOpen("UI_Menu"));

        EXPECT_EQ(data->level, 5);
        // Two endings have passed by now, at least one of them a win, and the gold is still the
        // 100 set at the top.
        EXPECT_EQ(data->gold, 100);
        EXPECT_EQ(Stored().level, 5) << "the stored level never changes";
        ui->CloseWindows("UI_LevelMap");
        Step(2);
    }
}

TEST_F(LevelReplay, TheCurrentLevelStartsAsPlayDoes) {
    UI_LevelMap* levelMap = OpenMap(3);
    Press(levelMap->items[2]->button.Get(), 3);
    ASSERT_TRUE(game->IsProcessing());
    EXPECT_FALSE(game->IsReplay());
    // Map names count from 0, so level 3 plays Map_2.
    EXPECT_EQ(MapOnScreen(), "Map_2");
    map->LevelClear();
    Step(3);
    EXPECT_TRUE(IsOpen("UI_Finished")) << "the record's own level ends as a level does";
}

}  // namespace
