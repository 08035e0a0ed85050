// The main menu's starts: levels by number, new and continued sandbox worlds with the question
// before a saved world is replaced, and the mode selection window.
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "ui/UI_Confirm.h"
#include "ui/UI_LevelCompleteMenu.h"
#include "ui/UI_LevelReStartMenu.h"
#include "ui/UI_SelectModeMenu.h"

namespace {

using bwtest::MenuFixture;
using Names = std::vector<std::string>;

// Presses the starting buttons of the main menu and of the mode selection, and checks which window
// opens, whether play begins, which events are logged and what becomes of the player's data. A
// start either goes straight into play or first opens a window that asks: the restart offer past
// level 50, or the confirmation before a saved world is replaced. Until that window is answered,
// the game has to stay not started. Steps within a test build on each other, so play is ended or a
// window closed before the next start, and the log is cleared where only later events should
// count.
TEST_F(MenuFixture, LevelsFortyNineAndFiftyStartAndEndInTheirOwnWindowsAndFiftyOneOffersARestart) {
    BootGame();
    struct Case {
        int level;
        const char* wonWindow;
    };
    for (Case c : {Case{49, "UI_Finished"}, Case{50, "UI_LevelCompleteMenu"}}) {
        SCOPED_TRACE(c.level);
        data->level = c.level;
        log.Clear();
        Press(menu->startButton);
        EXPECT_TRUE(game->IsProcessing());
        EXPECT_FALSE(game->isSandBox);
        EXPECT_FALSE(menu->isOpening);
        // The number has three digits in the event, so level 49 gives LevelEnter_049; the fixed 0
        // is right only because both levels here have two digits.
        EXPECT_EQ(Events(), (Names{"LevelEnter_0" + std::to_string(c.level)}));
        map->LevelClear();
        // The window may take some frames to open, so this waits up to ten and stops at the first
        // one that shows it.
        for (int i = 0; i < 10 && !IsOpen(c.wonWindow); ++i) Step();
        EXPECT_TRUE(IsOpen(c.wonWindow));
        ui->CloseWindows(c.wonWindow);
        // Level 49 has to be left by hand so that the start button can be pressed for level 50.
        // After 50 the back button below does that.
        if (c.level == 49) game->GameNotStarted();
    }
    // Back from the last map pays once and advances past it.
    auto* complete = ui->GetWindows<UI_LevelCompleteMenu>();
    ui->OpenWindows("UI_LevelCompleteMenu");
    // Read after the window is open and just before the press, so the difference is exactly one
    // reward for level 50, whatever was paid earlier.
    int gold = data->gold;
    Press(complete->backButton);
    EXPECT_EQ(data->level, 51);
    EXPECT_EQ(data->gold, gold + user->GetLevelReward(50));
    EXPECT_TRUE(menu->isOpening);

    log.Clear();
    Press(menu->startButton);
    auto* restart = WaitOpen<UI_LevelReStartMenu>();
    ASSERT_NE(restart, nullptr);
    EXPECT_TRUE(game->IsNotStarted()) << "no world past the last map";
    EXPECT_EQ(map->mapRoot, nullptr);
    EXPECT_TRUE(Events().empty());
    EXPECT_FALSE(menu->skinPopupGO->activeSelf());
}

TEST_F(MenuFixture, RestartingPastTheLastMapReportsTheOldLevelAndStartsLevelOneWithAnEmptyBag) {
    BootGame();
    data->level = 51;
    data->itemDatas[0] = {4, 12};
    // Slot 5 is filled as well as slot 0, so clearing only the first slot would be noticed.
    data->itemDatas[5] = {102, 1};
    data->sandBoxItemDatas[0] = {4, 3};
    Press(menu->startButton);
    auto* restart = WaitOpen<UI_LevelReStartMenu>();
    ASSERT_NE(restart, nullptr);
    Press(restart->reStartButton);
    // The one event carries 51 although the level is 1 by now, so the old number has to be taken
    // before the reset. No LevelEnter_001 follows.
    EXPECT_EQ(Events(), (Names{"LevelEnter_051"}));
    EXPECT_EQ(data->level, 1);
    for (auto& slot : data->itemDatas) EXPECT_EQ(slot.id, -1);
    EXPECT_EQ(data->sandBoxItemDatas[0].id, 4) << "the sandbox bag is not the level's";
    EXPECT_TRUE(game->IsProcessing());
    EXPECT_FALSE(restart->isOpening);
    EXPECT_FALSE(menu->isOpening);

    // Back instead leaves everything as it was and draws a new offer.
    game->GameNotStarted();
    data->level = 51;
    Press(menu->startButton);
    WaitOpen<UI_LevelReStartMenu>();
    // The restart pointer from the first opening is used again: the test relies on the window
    // being the same object each time.
    Press(restart->backButton, 4);
    EXPECT_EQ(data->level, 51);
    EXPECT_TRUE(game->IsNotStarted());
    EXPECT_TRUE(menu->skinPopupGO->activeSelf());
}

TEST_F(MenuFixture, ANewWorldWithoutASavedOneStartsAtOnceAndMakesBothGiftsAvailable) {
    BootGame();
    // Values that differ from those of a new world, so that the reset to 0, 0 and true, true can
    // be seen.
    data->giftWatchADSCounts = {1, 2};
    data->giftStates = {false, false};
    // Drops what was recorded during the boot, so that calls()[0] below is the first call this
    // press caused.
    app->ads()->ClearCalls();
    Press(menu->sandBoxButton);
    EXPECT_FALSE(IsOpen("UI_Confirm"));
    // A window still loading is not open yet, so checking IsOpen alone could miss a question on
    // its way.
    EXPECT_FALSE(ui->IsLoading("UI_Confirm"));
    EXPECT_TRUE(game->IsProcessing());
    EXPECT_TRUE(game->isSandBox);
    EXPECT_FALSE(menu->isOpening);
    EXPECT_EQ(Events(), (Names{"AD_EnterSandBox", "EnterSandBox"}));
    ASSERT_FALSE(app->ads()->calls().empty());
    EXPECT_EQ(app->ads()->calls()[0].method, "showFullScreen");
    EXPECT_EQ(data->giftWatchADSCounts, (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(data->giftStates, (std::vector<bool>{true, true}));
}

TEST_F(MenuFixture, ASavedWorldIsOnlyReplacedAfterTheQuestionIsAnsweredYes) {
    BootGame();
    EXPECT_FALSE(menu->loadSandBoxButton->interactable()) << "nothing to continue yet";
    SaveASandboxWorld();
    EXPECT_TRUE(menu->loadSandBoxButton->interactable()) << "enabled on the next opening after a save";

    log.Clear();
    Press(menu->sandBoxButton);
    auto* confirm = WaitOpen<UI_Confirm>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_TRUE(game->IsNotStarted());
    EXPECT_FALSE(menu->skinPopupGO->activeSelf());
    EXPECT_TRUE(Events().empty());

    Press(confirm->backButton, 4);
    EXPECT_FALSE(confirm->isOpening);
    EXPECT_TRUE(game->IsNotStarted());
    EXPECT_TRUE(maps->HasMapData()) << "back leaves the saved world";
    EXPECT_TRUE(menu->skinPopupGO->activeSelf()) << "and brings a new offer";

    Press(menu->sandBoxButton);
    WaitOpen<UI_Confirm>();
    Press(confirm->continueButton);
    EXPECT_TRUE(game->IsProcessing());
    EXPECT_TRUE(game->isSandBox);
    EXPECT_FALSE(confirm->isOpening);
    EXPECT_FALSE(confirm->continueCallBack) << "an answer never carries over";
    // The log was last cleared before the first press, so this also shows that the question
    // answered with back logged nothing.
    EXPECT_EQ(Events(), (Names{"AD_EnterSandBox", "EnterSandBox"}));
}

TEST_F(MenuFixture, ContinuingTheSavedWorldKeepsTheGiftCounters) {
    BootGame();
    EXPECT_FALSE(Press(menu->loadSandBoxButton)) << "disabled without a saved world";
    EXPECT_TRUE(game->IsNotStarted());
    SaveASandboxWorld();
    // Neither list equals what a new world sets, so an unwanted reset would show in both.
    data->giftWatchADSCounts = {0, 2};
    data->giftStates = {false, true};
    log.Clear();
    EXPECT_TRUE(Press(menu->loadSandBoxButton));
    EXPECT_TRUE(game->IsProcessing());
    EXPECT_TRUE(game->isSandBox);
    EXPECT_EQ(Events(), (Names{"AD_LoadSandBox", "LoadSandBox"}));
    EXPECT_EQ(data->giftWatchADSCounts, (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(data->giftStates, (std::vector<bool>{false, true}));
}

TEST_F(MenuFixture, TheModeSelectionStartsLikeTheMenuAndAlwaysClosesItself) {
    BootGame();
    auto* select = Open<UI_SelectModeMenu>();
    ASSERT_NE(select, nullptr);
    data->level = 51;
    Press(select->levelButton);
    // The selection closes even though no level starts and only the restart offer follows.
    EXPECT_FALSE(select->isOpening);
    EXPECT_TRUE(WaitOpen<UI_LevelReStartMenu>());
    EXPECT_TRUE(game->IsNotStarted());
    ui->CloseWindows("UI_LevelReStartMenu");

    data->level = 3;
    Open<UI_SelectModeMenu>();
    log.Clear();
    Press(select->levelButton);
    EXPECT_FALSE(select->isOpening);
    EXPECT_FALSE(menu->isOpening);
    EXPECT_TRUE(game->IsProcessing());
    EXPECT_EQ(Events(), (Names{"LevelEnter_003"}));
    game->GameNotStarted();

    // Without a saved world the sandbox goes straight to the starting kit; with one it asks first.
    Open<UI_SelectModeMenu>();
    // No frame is stepped between the click and the check, so the window counts whether it is
    // still loading or already open.
    select->sandBoxButton->Click();
    EXPECT_TRUE(ui->IsLoading("UI_SandBoxTreasureMenu") || IsOpen("UI_SandBoxTreasureMenu"));
    EXPECT_FALSE(select->isOpening);
    Step(3);
    SaveASandboxWorld();
    Open<UI_SelectModeMenu>();
    Press(select->sandBoxButton);
    auto* confirm = WaitOpen<UI_Confirm>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_FALSE(select->isOpening);

    Press(confirm->backButton);
    Open<UI_SelectModeMenu>();
    Press(select->backButton, 4);
    EXPECT_FALSE(select->isOpening);
    EXPECT_TRUE(menu->skinPopupGO->activeSelf());
}

}  // namespace
