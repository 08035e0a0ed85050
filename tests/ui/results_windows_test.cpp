// The windows that end a game: the level reward and its doubling, the button jump, the level
// advance on both ways out, retry, the revive countdown, and the pause.
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "ui/UI_Confirm.h"
#include "ui/UI_Finished.h"
#include "ui/UI_GameLose.h"
#include "ui/UI_GamePause.h"
#include "ui/UI_Rebirth.h"
#include "ui/UI_SandBoxLose.h"

namespace {

using bwtest::MenuFixture;
using Names = std::vector<std::string>;

// The helpers bring a game to its end and return the window that follows, or null if it did not
// open, which the tests check. A won or lost level starts through the menu's start button, so the
// menu has to be reachable again before the next one.
struct Results : MenuFixture {
    // Plays level `level` from the menu and wins it; the won window is open, its buttons not yet up.
    UI_Finished* WinLevel(int level) {
        // The level is set before the press because the start button plays the level stored in the
        // user data.
        data->level = level;
        menu->startButton->Click();
        Step();
        map->LevelClear();
        return WaitOpen<UI_Finished>();
    }
    UI_GameLose* LoseLevel(int level) {
        data->level = level;
        menu->startButton->Click();
        Step();
        // Cleared after the start, so that LevelEnter is gone and the log begins with what losing
        // reports. WinLevel does not clear it, so its callers do so themselves.
        log.Clear();
        game->GameFinished(false);
        return WaitOpen<UI_GameLose>();
    }
    // A sandbox game ended by the player's death, which removes the saved world.
    UI_Rebirth* DieInSandbox() {
        menu->StartSandBox();
        Step(2);
        maps->DeleteMapData();
        game->GameFinished(false);
        return WaitOpen<UI_Rebirth>();
    }
    // wxButtomMT is in milliseconds: 2500 gives 2.5 seconds of waiting, then the jump itself, then
    // 0.1 seconds of margin. Dividing by 1000.0f keeps the fraction. It must be called once the
    // result window is open.
    void WaitForButtons() { StepSeconds(bms->bmsConfig.wxButtomMT / 1000.0f + UIResultWindow::kJumpSeconds + 0.1f); }
    static engine::Vec2 At(engine::Button* b) { return b->gameObject()->GetComponent<engine::RectTransform>()->GetLocalPosition(); }
};

TEST_F(Results, NextLevelPaysTheRewardDoubledWhenAskedEvenIfTheVideoFails) {
    BootGame();
    // factor multiplies the amount shown in the window, and events must match in order and in
    // full. The completion carries the number of the level won, 005, and the entry that of the
    // next, 006.
    struct Case {
        const char* name;
        bool toggle;
        AdStandInAnswer answer;
        int reward;  // -1: the table's
        int factor;
        Names events;
    };
    // A failed video still pays double; what it lacks is the AD_ event. A reward of 0 changes only
    // the gold: the level still advances and the same events are reported.
    const Case cases[] = {
        {"single", false, AdStandInAnswer::Success, -1, 1, {"AD_LevelCompente_005", "LevelCompente_005", "LevelEnter_006"}},
        {"double, video watched", true, AdStandInAnswer::Success, -1, 2, {"AD_LeveVideo1Gate_005", "LevelCompente_005", "LevelEnter_006"}},
        {"double, video failed", true, AdStandInAnswer::Fail, -1, 2, {"LevelCompente_005", "LevelEnter_006"}},
        {"nothing to pay, single", false, AdStandInAnswer::Success, 0, 1, {"AD_LevelCompente_005", "LevelCompente_005", "LevelEnter_006"}},
        {"nothing to pay, double", true, AdStandInAnswer::Success, 0, 2, {"AD_LeveVideo1Gate_005", "LevelCompente_005", "LevelEnter_006"}},
    };
    // Read before the loop, because the cases overwrite this table row. It must be above 0, or
    // single and double pay would be the same.
    const int tableReward = user->GetLevelReward(5);
    ASSERT_GT(tableReward, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        user->levelRewardDIC[5].RewardCount = c.reward < 0 ? tableReward : c.reward;
        app->ads()->SetAnswer(c.answer);
        UI_Finished* won = WinLevel(5);
        ASSERT_NE(won, nullptr);
        // Asked again after the row was changed, so that the text and the payment are compared
        // with this case's reward, which is 0 in the last two.
        int reward = user->GetLevelReward(5);
        EXPECT_EQ(won->goldCountText->text(), std::to_string(reward)) << "the single amount";
        EXPECT_FALSE(won->isGetDoubleReward) << "the default gate leaves the toggle off";
        EXPECT_FALSE(won->doubleRewardToggle->isOn());
        // The toggle is switched while the buttons are still waiting, and the choice has to last
        // until the button is pressed.
        if (c.toggle) won->doubleRewardToggle->Click();
        EXPECT_EQ(won->isGetDoubleReward, c.toggle);
        WaitForButtons();
        // Gold and log are taken just before the press, so that only its effects are measured.
        int gold = data->gold;
        log.Clear();
        Press(won->reSetButton, 3);
        EXPECT_EQ(data->gold, gold + reward * c.factor);
        EXPECT_EQ(data->level, 6);
        EXPECT_EQ(Events(), c.events);
        EXPECT_TRUE(game->IsProcessing());
        EXPECT_FALSE(won->isOpening);
        // The button has already started level 6. That game is dropped here so that the next case
        // can begin from the menu again.
        game->GameNotStarted();
    }
}

TEST_F(Results, TheButtonsWaitDisabledThenJumpUpByTheRemoteDelay) {
    BootGame();
    struct Case {
        int nativeAd;
        int wxButtomMT;
        float waitSeconds;  // until the buttons are usable
    };
    // With nativeAd 0 the delay is ignored: 2500 is set, yet the buttons must be usable at once.
    for (Case c : {Case{1, 2500, 2.5f}, Case{1, 1000, 1.0f}, Case{0, 2500, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << "nativeAd " << c.nativeAd << ", wxButtomMT " << c.wxButtomMT);
        // Both values are set before the level is won, so that the result window opens with those
        // of this case.
        bms->bmsConfig.nativeAd = c.nativeAd;
        bms->bmsConfig.wxButtomMT = c.wxButtomMT;
        UI_Finished* won = WinLevel(2);
        ASSERT_NE(won, nullptr);
        struct Jump {
            engine::Button* b;
            engine::Vec2 scene;
        };
        for (Jump j : {Jump{won->reSetButton, won->reSetButtonPosition}, Jump{won->toSandBoxButton, won->toSandBoxButtonPosition}}) {
            if (c.waitSeconds > 0) {
                EXPECT_FALSE(j.b->interactable());
                EXPECT_EQ(At(j.b).y, j.scene.y);
            }
        }
        if (c.waitSeconds > 0) {
            // The end of the wait is bracketed: at 2.4 seconds the buttons must still be disabled,
            // and 0.2 seconds later, at 2.6, usable. The jump gets its own time after that.
            StepSeconds(c.waitSeconds - 0.1f);
            EXPECT_FALSE(Press(won->reSetButton)) << "a disabled button ignores the press";
            EXPECT_EQ(data->level, 2);
        }
        StepSeconds(0.2f);
        EXPECT_TRUE(won->reSetButton->interactable());
        EXPECT_TRUE(won->toSandBoxButton->interactable());
        StepSeconds(UIResultWindow::kJumpSeconds);
        for (Jump j : {Jump{won->reSetButton, won->reSetButtonPosition}, Jump{won->toSandBoxButton, won->toSandBoxButtonPosition}}) {
            // The target is measured from the button's stored scene position: 330 up and nothing
            // sideways. The tolerance allows for float rounding.
            EXPECT_NEAR(At(j.b).y, j.scene.y + 330, 0.01);
            EXPECT_NEAR(At(j.b).x, j.scene.x, 0.01);
        }
        // No button has taken effect in this test, so the window and the game are ended by hand
        // before the next case.
        ui->CloseWindows("UI_Finished");
        game->GameNotStarted();
    }
}

TEST_F(Results, GoingToSandboxPaysAndAdvancesTheLevelAlsoWhenTheNewWorldIsDeclined) {
    BootGame();
    // A saved world is what makes the sandbox button ask for confirmation before a new one is
    // started.
    SaveASandboxWorld();
    UI_Finished* won = WinLevel(7);
    ASSERT_NE(won, nullptr);
    WaitForButtons();
    int gold = data->gold;
    Press(won->toSandBoxButton);
    EXPECT_EQ(data->level, 8);
    // The reward is asked for level 7 by number, because data->level has already moved on to 8.
    EXPECT_EQ(data->gold, gold + user->GetLevelReward(7));
    EXPECT_FALSE(won->isOpening);
    EXPECT_TRUE(menu->isOpening);
    auto* confirm = WaitOpen<UI_Confirm>();
    ASSERT_NE(confirm, nullptr);
    // Declining starts no game and keeps the saved world, but the reward and the level advance
    // were settled by the earlier press and are not taken back.
    Press(confirm->backButton);
    EXPECT_TRUE(game->IsNotStarted());
    EXPECT_EQ(data->level, 8);
    EXPECT_TRUE(maps->HasMapData());

    // Without a saved world the new one starts straight away.
    maps->DeleteMapData();
    won = WinLevel(8);
    WaitForButtons();
    log.Clear();
    Press(won->toSandBoxButton);
    EXPECT_EQ(data->level, 9);
    EXPECT_TRUE(game->IsProcessing());
    EXPECT_TRUE(game->isSandBox);
    EXPECT_FALSE(menu->isOpening);
    // The completion carries 008, the level won, although the stored level is 9 by now.
    EXPECT_EQ(Events(), (Names{"LevelCompente_008", "EnterSandBox"}));
}

TEST_F(Results, RetryingALostLevelKeepsItsNumberAndPaysNothing) {
    BootGame();
    UI_GameLose* lost = LoseLevel(3);
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(Events(), (Names{"LevelFail_003"}));
    EXPECT_EQ(lost->timeText->text(), "Time: 00:00");
    EXPECT_FALSE(lost->reSetButton->interactable());
    WaitForButtons();
    int gold = data->gold;
    log.Clear();
    Press(lost->reSetButton);
    // The retry enters the same number it lost, 003, where a win would have entered the next.
    EXPECT_EQ(Events(), (Names{"AD_LevelFail_003", "LevelEnter_003"}));
    EXPECT_EQ(data->level, 3);
    EXPECT_EQ(data->gold, gold);
    EXPECT_TRUE(game->IsProcessing());
    EXPECT_FALSE(lost->isOpening);
}

TEST_F(Results, TheReviveCountdownShowsFiveToZeroAndGivesUpOnTheSixthTick) {
    BootGame();
    UI_Rebirth* revive = DieInSandbox();
    ASSERT_NE(revive, nullptr);
    // Opened in the frame of the death; the countdown runs from there.
    Names shown{revive->cancelText->text()};
    // With the text read at opening, five ticks give six labels, from 5 down to 0. The window is
    // still open at 0.
    for (int tick = 1; tick <= 5; ++tick) {
        StepSeconds(1);
        shown.push_back(revive->cancelText->text());
    }
    EXPECT_EQ(shown, (Names{"No thanks (5)", "No thanks (4)", "No thanks (3)", "No thanks (2)", "No thanks (1)", "No thanks (0)"}));
    EXPECT_TRUE(revive->isOpening);
    // The sixth tick takes the text to -1 and closes the window, and the sandbox loss window
    // follows.
    StepSeconds(1);
    EXPECT_EQ(revive->cancelText->text(), "No thanks (-1)");
    EXPECT_FALSE(revive->isOpening);
    auto* lost = WaitOpen<UI_SandBoxLose>();
    ASSERT_NE(lost, nullptr);

    // Back to the menu leaves nothing to continue and an empty sandbox bag.
    data->sandBoxItemDatas[2] = {14, 9};
    // Entry 2 was filled just before, so the id of -1 below shows that this press emptied the bag.
    Press(lost->reSetButton);
    EXPECT_TRUE(game->IsNotStarted());
    EXPECT_TRUE(menu->isOpening);
    EXPECT_FALSE(menu->loadSandBoxButton->interactable());
    EXPECT_EQ(data->sandBoxItemDatas[2].id, -1);
}

TEST_F(Results, AReviveRequestIgnoresFurtherPressesAndALateRewardRevivesNothing) {
    BootGame();
    // With no answer coming, the request stays pending, so the second press meets isRebirthing
    // still set and the countdown runs out during the request.
    app->ads()->SetAnswer(AdStandInAnswer::Never);
    UI_Rebirth* revive = DieInSandbox();
    ASSERT_NE(revive, nullptr);
    int before = RewardedRequests();
    Press(revive->rebirthButton);
    Press(revive->rebirthButton);
    EXPECT_EQ(RewardedRequests(), before + 1);
    EXPECT_TRUE(revive->isRebirthing);
    StepSeconds(6);
    EXPECT_FALSE(revive->isOpening) << "the countdown is not stopped by the request";
    EXPECT_FALSE(revive->isRebirthing);
    WaitOpen<UI_SandBoxLose>();
    // The reward is delivered by hand after the player has given up. It must find no request to
    // fulfil: the game stays finished and the loss window stays open.
    SDKManager::Ins()->RewardedAdsCallBack();
    Step(2);
    EXPECT_TRUE(game->IsFinished()) << "the world given up stays lost";
    EXPECT_TRUE(IsOpen("UI_SandBoxLose"));

    // A watched video revives the running world.
    ui->CloseWindows("UI_SandBoxLose");
    app->ads()->SetAnswer(AdStandInAnswer::Success);
    revive = DieInSandbox();
    Press(revive->rebirthButton, 3);
    EXPECT_TRUE(game->IsProcessing());
    EXPECT_TRUE(game->isSandBox);
    EXPECT_FALSE(revive->isOpening);
    EXPECT_FALSE(IsOpen("UI_SandBoxLose"));
}

TEST_F(Results, PauseFreezesScaledTimeAndQuittingSavesOnlyASandboxWorld) {
    BootGame();
    struct Case {
        bool sandbox;
    };
    // The level case comes first: the sandbox case leaves a saved world behind, which would break
    // the check that none exists at the start.
    for (Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.sandbox ? "sandbox" : "level");
        if (c.sandbox) menu->StartSandBox();
        else menu->StartGame();
        Step(2);
        ASSERT_FALSE(maps->HasMapData());
        StepSeconds(2.5f);
        auto* pause = Open<UI_GamePause>();
        ASSERT_NE(pause, nullptr);
        EXPECT_EQ(engine().time.timeScale, 0);
        // The clock is compared for exact equality, since at a time scale of 0 nothing may be
        // added to it during the 3 seconds.
        float clock = game->gameTime;
        StepSeconds(3);
        EXPECT_EQ(game->gameTime, clock) << "the game clock stands still";
        Press(pause->continueButton);
        EXPECT_EQ(engine().time.timeScale, 1);
        StepSeconds(1.1f);
        EXPECT_GT(game->gameTime, clock);

        // Paused a second time to leave by the other button. Quitting has to restore the time
        // scale as continuing does, or the menu would be left with scaled time stopped.
        Open<UI_GamePause>();
        Press(pause->quitButton);
        EXPECT_EQ(engine().time.timeScale, 1);
        EXPECT_TRUE(game->IsNotStarted());
        EXPECT_TRUE(menu->isOpening);
        EXPECT_FALSE(pause->isOpening);
        // No world was saved when the case began, so one found here was written during this game.
        // The continue button of the menu must agree with it.
        EXPECT_EQ(maps->HasMapData(), c.sandbox);
        EXPECT_EQ(menu->loadSandBoxButton->interactable(), c.sandbox);
    }
}

}  // namespace
