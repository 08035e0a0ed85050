// A way out of every screen: what Esc does in each window (its own back, close or continue button,
// or nothing where there is no safe back), the Menu buttons of the lost and won level windows, the
// backpack kept off the pause window, the main menu's Quit and the line that says why Continue World
// is disabled.
#include <filesystem>
#include <functional>
#include <set>

#include <gtest/gtest.h>

#include "WindowWalk.h"
#include "data/LanguageService.h"
#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRef.h"
#include "ui/UIEscape.h"
#include "ui/UI_Finished.h"
#include "ui/UI_GameLose.h"
#include "ui/UI_GameProcessing.h"
#include "ui/UI_LevelMap.h"
#include "ui/UI_Rebirth.h"

namespace {

using bwtest::kNotWindows;
using bwtest::Where;
using bwtest::WindowWalkFixture;
using Names = std::vector<std::string>;

// Windows whose template may be absent. The walk skips their entries when HasTemplate finds no
// file, while the entries of other windows run regardless.
const std::set<std::string> kBuiltElsewhere = {"UI_Turntable", "UI_TurntableReward", "UI_SkinMenu", "UI_GuideMenu"};

// The path starts at BW_SOURCE_DIR, which the build supplies, so the answer does not depend on the
// directory the tests are started from.
bool HasTemplate(const std::string& window) {
    return std::filesystem::exists(std::filesystem::path(BW_SOURCE_DIR) / "assets/templates/ui" / (window + ".json"));
}

// What Esc leads to.
enum class After {
    Stays,  // the window stays open and nothing else opens
    Closes, // the window closes
    Pauses, // the pause window opens over the game
    ToMenu, // the game is left for the main menu
};

// Adds to the window walk what these tests share: a full Esc stroke, the wait for the result
// windows' buttons and a button's position.
struct WaysOut : WindowWalkFixture {
    // Press and release fall into separate frames, so every call is a new key stroke. The three
    // further frames give windows time to close or open before the caller looks.
    void Esc() {
        engine().input.FeedKey(engine::Key::Escape, true);
        Step();
        engine().input.FeedKey(engine::Key::Escape, false);
        Step(3);
    }
    // The configured delay is in milliseconds, so 1500 becomes 1.5 seconds. The time of the jump
    // and a margin of 0.1 seconds are added, after which the buttons should be up and usable.
    void WaitForButtons() {
        StepSeconds(bms->bmsConfig.wxButtomMT / 1000.0f + UIResultWindow::kJumpSeconds + 0.1f);
    }
    static engine::Vec2 At(engine::Button* b) {
        return b->gameObject()->GetComponent<engine::RectTransform>()->GetLocalPosition();
    }
};

TEST_F(WaysOut, EscFollowsTheTableInEveryWindow) {
    BootGame();
    FloorUnderStartPoint();
    auto dieInSandbox = [this] { DieInSandbox(); };
    // An empty bringUp and one that does nothing are different: {} leaves the opening to BringUp,
    // while [] {} says that the window is already there once the place is reached, as with UI_Menu
    // and UI_GameProcessing.
    struct Entry {
        const char* window;
        Where where;
        std::function<void()> bringUp; // empty: opened by class
        After after;
        std::function<void()> check;   // more to see after Esc
        bool waitsForButtons = false;
    };
    const std::vector<Entry> entries = {
        {"UI_Menu", Where::Menu, [] {}, After::Stays, {}},
        {"UI_SelectModeMenu", Where::Menu, {}, After::Closes, {}},
        {"UI_SandBoxTreasureMenu", Where::Menu, {}, After::Closes,
         [this] { EXPECT_TRUE(game->IsProcessing() && game->isSandBox) << "back starts the world without the kit"; }},
        {"UI_Confirm", Where::Menu, {}, After::Closes, [this] { EXPECT_TRUE(game->IsNotStarted()); }},
        {"UI_GoldNotEnough", Where::Menu, {}, After::Closes, {}},
        {"UI_DataError", Where::Menu, {}, After::Closes, {}},
        {"UI_HelpMenu", Where::Menu, {}, After::Closes, [this] { EXPECT_TRUE(IsOpen("UI_Menu")); }},
        {"UI_SkinMenu", Where::Menu, {}, After::Closes, {}},
        {"UI_Turntable", Where::Menu, {}, After::Closes, {}},
        {"UI_TurntableReward", Where::Menu, {}, After::Closes, {}},
        {"UI_DebugMenu", Where::Menu, {}, After::Closes, {}},
        {"UI_Settings", Where::Menu, {}, After::Closes, [this] { EXPECT_TRUE(IsOpen("UI_Menu")); }},
        {"UI_Settings", Where::Level, {}, After::Closes, {}},
        {"UI_LevelMap", Where::Menu, {}, After::Closes, [this] { EXPECT_TRUE(IsOpen("UI_Menu")); }},
        {"UI_Ownership", Where::Menu, {}, After::Closes, {}},
        {"UI_LevelReStartMenu", Where::Menu,
         [this] {
             // 51 is the level number left after winning level 50, as the UI_LevelCompleteMenu
             // entry checks. With it, the start button leads to the restart window, so it has to
             // be set before the click.
             data->level = 51;
             menu->startButton->Click();
         },
         After::Closes, [this] { EXPECT_EQ(data->level, 51) << "back changes nothing"; }},
        {"UI_GameProcessing", Where::Level, [] {}, After::Pauses, {}},
        {"UI_GameProcessing", Where::Sandbox, [] {}, After::Pauses, {}},
        {"UI_Packer", Where::Level, {}, After::Closes, [this] { EXPECT_TRUE(IsOpen("UI_GameProcessing")); }},
        {"UI_Packer", Where::Sandbox, {}, After::Closes, {}},
        {"UI_LevelTreasureMenu", Where::Level, {}, After::Closes, [this] { EXPECT_TRUE(game->IsProcessing()); }},
        {"UI_GiftMenu", Where::Sandbox, {}, After::Closes, {}},
        {"UI_GamePause", Where::Level, {}, After::Closes,
         [this] {
             // The pause holds the time scale at 0, so a window that merely vanished would leave
             // the game frozen.
             EXPECT_EQ(engine().time.timeScale, 1.0f) << "the game runs again";
             EXPECT_TRUE(game->IsProcessing());
         }},
        {"UI_GamePause", Where::Sandbox, {}, After::Closes, [this] { EXPECT_TRUE(game->IsProcessing()); }},
        {"UI_Finished", Where::Level, FinishLevel(3, true), After::ToMenu,
         [this] { EXPECT_EQ(data->level, 4) << "paid and advanced as next level is"; }, true},
        {"UI_GameLose", Where::Level, FinishLevel(3, false), After::ToMenu,
         [this] { EXPECT_EQ(data->level, 3); }, true},
        {"UI_LevelCompleteMenu", Where::Level, FinishLevel(50, true), After::ToMenu,
         [this] { EXPECT_EQ(data->level, 51); }, true},
        {"UI_ReplayResult", Where::Level, FinishReplay(true), After::ToMenu,
         [this] { EXPECT_EQ(data->level, 3) << "a replay changes no level"; }, true},
        {"UI_GuideMenu", Where::Menu,
         [this] {
             // Level and tutorial have to be prepared before the click, because the click is what
             // starts the level.
             data->level = 1;
             user->ArmTutorial();
             menu->startButton->Click();
         },
         After::Stays, [this] { EXPECT_FALSE(IsOpen("UI_GamePause")) << "the tutorial lets through only what it points at"; }},
        {"UI_Rebirth", Where::Sandbox, dieInSandbox, After::Stays, {}},
        {"UI_SandBoxLose", Where::Sandbox,
         [this, dieInSandbox] {
             dieInSandbox();
             Step(5);
             // The lose window is opened before the rebirth window closes, which leaves it in
             // front. The walk insists on that before it sends Esc.
             ui->OpenWindows("UI_SandBoxLose");
             ui->CloseWindows("UI_Rebirth");
         },
         After::ToMenu, {}},
    };

    // Every window has a row, and every window shipped here is walked.
    std::set<std::string> walked;
    // The table, the template folder and the entries are compared with each other, so a new window
    // that lacks a row or an entry fails here by name and is not silently left out.
    for (const Entry& e : entries) walked.insert(e.window);
    for (const auto& f :
         std::filesystem::directory_iterator(std::filesystem::path(BW_SOURCE_DIR) / "assets/templates/ui")) {
        std::string name = f.path().stem().string();
        if (kNotWindows.count(name)) continue;
        EXPECT_NE(UIEscape::RowFor(name), nullptr) << name << " has no row in the Esc table";
        EXPECT_TRUE(walked.count(name)) << name << " is not walked";
    }
    for (const EscapeRow& row : UIEscape::Table())
        EXPECT_TRUE(walked.count(std::string(row.window)) || kBuiltElsewhere.count(std::string(row.window)))
            << row.window << " is in the table but not walked";

    for (const Entry& e : entries) {
        SCOPED_TRACE(std::string(e.window) + (e.where == Where::Sandbox ? " (sandbox)" : ""));
        if (kBuiltElsewhere.count(e.window) && !HasTemplate(e.window)) continue;
        BringUp({e.window, e.where, e.bringUp});
        if (e.waitsForButtons) WaitForButtons();
        // The pointer is read again after Esc, so this relies on a closed window staying alive
        // with isOpening cleared. A failed ASSERT ends the whole test, and the entries after it
        // are not walked.
        UIBase* w = ui->GetWindows(e.window);
        ASSERT_TRUE(w && w->isOpening) << "did not open";
        // Esc acts on the window in front. Without this check the outcome could belong to some
        // other window and still look right.
        ASSERT_EQ(UIEscape::Frontmost(*ui), w) << "Esc would act on another window";
        const EscapeRow* row = UIEscape::RowFor(e.window);
        ASSERT_NE(row, nullptr);
        // Such a row names its button by a reference. It is resolved here separately, so a name
        // that leads to no button is reported as such.
        if (row->action == EscapeAction::Press) {
            engine::GameObject* o = engine::FindUiRef(w->gameObject(), std::string(row->control));
            EXPECT_TRUE(o && o->GetComponent<engine::Button>()) << "no button " << row->control;
        }
        // Taken right before the key, so that for Stays the comparison of the whole list catches
        // windows that opened as well as ones that closed.
        Names before = ui->OpenWindowNames();
        Esc();
        switch (e.after) {
            case After::Stays:
                EXPECT_TRUE(w->isOpening);
                EXPECT_EQ(ui->OpenWindowNames(), before);
                break;
            case After::Closes: EXPECT_FALSE(w->isOpening); break;
            case After::Pauses:
                EXPECT_TRUE(IsOpen("UI_GamePause"));
                EXPECT_EQ(engine().time.timeScale, 0.0f);
                break;
            case After::ToMenu:
                EXPECT_FALSE(w->isOpening);
                EXPECT_TRUE(game->IsNotStarted());
                EXPECT_TRUE(IsOpen("UI_Menu"));
                break;
        }
        // Runs before the next entry is brought up, while the state Esc left behind is still there
        // to look at.
        if (e.check) e.check();
    }
}

TEST_F(WaysOut, EscWaitsForTheResultButtonsAndPausesThenResumes) {
    BootGame();
    FloorUnderStartPoint();
    bms->bmsConfig.nativeAd = 1;
    // 1000 milliseconds give a window of one second in which Esc must do nothing. The 1.1 seconds
    // stepped after the first try carry the test past it.
    bms->bmsConfig.wxButtomMT = 1000;
    FinishLevel(6, false)();
    auto* lost = WaitOpen<UI_GameLose>();
    ASSERT_NE(lost, nullptr);
    Esc();
    EXPECT_TRUE(lost->isOpening) << "the Menu button is not up yet";
    StepSeconds(1.1f);
    Esc();
    EXPECT_FALSE(lost->isOpening);
    EXPECT_TRUE(game->IsNotStarted());

    // From the HUD Esc pauses, from the pause window it resumes, and the bag never opens over it.
    menu->startButton->Click();
    Step(3);
    auto* hud = ui->GetWindows<UI_GameProcessing>();
    ASSERT_TRUE(hud && hud->isOpening);
    Esc();
    ASSERT_TRUE(IsOpen("UI_GamePause"));
    // The bag can be asked for in two ways, by the HUD's call and by the E key. Both are tried
    // while the pause window is open, and the five frames leave time for a wrongly opened bag to
    // appear.
    hud->OpenUIPack();
    engine().input.FeedKey(engine::Key::E, true);
    Step();
    engine().input.FeedKey(engine::Key::E, false);
    Step(5);
    EXPECT_FALSE(IsOpen("UI_Packer")) << "the bag opened over the pause window";
    Esc();
    EXPECT_FALSE(IsOpen("UI_GamePause"));
    EXPECT_EQ(engine().time.timeScale, 1.0f);
    EXPECT_TRUE(game->IsProcessing());
}

TEST_F(WaysOut, TheLostLevelsMenuButtonLeavesAsQuittingFromPauseDoes) {
    BootGame();
    FloorUnderStartPoint();
    bms->bmsConfig.nativeAd = 1;
    bms->bmsConfig.wxButtomMT = 1500;
    FinishLevel(4, false)();
    auto* lost = WaitOpen<UI_GameLose>();
    ASSERT_NE(lost, nullptr);
    EXPECT_FALSE(lost->menuButton->interactable()) << "it waits for the jump like retry";
    // Until the delay is over the button stays at its stored position; after the jump it stands
    // kJumpHeight above it. Both checks are made against that stored value, not against fixed
    // numbers.
    EXPECT_EQ(At(lost->menuButton).y, lost->menuButtonPosition.y);
    WaitForButtons();
    EXPECT_NEAR(At(lost->menuButton).y, lost->menuButtonPosition.y + UIResultWindow::kJumpHeight, 0.01);
    // The gold is noted and the log cleared right before the press, so the checks below see only
    // what the press itself causes.
    int gold = data->gold;
    log.Clear();
    Press(lost->menuButton);
    EXPECT_TRUE(game->IsNotStarted());
    EXPECT_TRUE(IsOpen("UI_Menu"));
    EXPECT_FALSE(lost->isOpening);
    EXPECT_EQ(data->level, 4);
    EXPECT_EQ(data->gold, gold);
    EXPECT_EQ(Events(), Names{}) << "no retry, no level entered";
    EXPECT_FALSE(maps->HasMapData()) << "a level's world is never saved";
}

TEST_F(WaysOut, TheWonLevelsMenuButtonPaysAsNextLevelDoesThenGoesToTheMenu) {
    BootGame();
    FloorUnderStartPoint();
    struct Case {
        // One row is one way of leaving a won level: whether the double reward is chosen, how the
        // video request is answered, and what is then expected as pay factor, number of requests
        // and events.
        const char* name;
        bool toggle;
        AdStandInAnswer answer;
        int factor;
        int videos;
        Names events;
    };
    // A failed video still pays double. Its row expects factor 2 and one request like the watched
    // one, and differs only in that the AD_LeveVideo1Gate_005 event is not sent.
    const Case cases[] = {
        {"single", false, AdStandInAnswer::Success, 1, 0, {"AD_LevelCompente_005", "LevelCompente_005"}},
        {"double, video watched", true, AdStandInAnswer::Success, 2, 1, {"AD_LeveVideo1Gate_005", "LevelCompente_005"}},
        {"double, video failed", true, AdStandInAnswer::Fail, 2, 1, {"LevelCompente_005"}},
    };
    const int reward = user->GetLevelReward(5);
    // With a reward of 0 the single and the double payment would look the same and the gold check
    // would prove nothing.
    ASSERT_GT(reward, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app->ads()->SetAnswer(c.answer);
        FinishLevel(5, true)();
        auto* won = WaitOpen<UI_Finished>();
        ASSERT_NE(won, nullptr);
        // Click flips the toggle, so this counts on it being off whenever the window comes up,
        // even in the third round, which follows one where it was switched on.
        if (c.toggle) won->doubleRewardToggle->Click();
        WaitForButtons();
        // Gold and requests add up over the rounds, so each round is measured as a difference from
        // these values.
        int gold = data->gold, videos = RewardedRequests();
        log.Clear();
        Press(won->menuButton, 3);
        EXPECT_EQ(RewardedRequests() - videos, c.videos);
        EXPECT_EQ(data->gold, gold + reward * c.factor);
        EXPECT_EQ(data->level, 6);
        EXPECT_EQ(Events(), c.events);
        EXPECT_TRUE(game->IsNotStarted());
        EXPECT_TRUE(IsOpen("UI_Menu"));
        EXPECT_FALSE(won->isOpening);
    }
}

TEST_F(WaysOut, QuitEndsTheProgramAndContinueSaysWhyItIsDisabled) {
    BootGame();
    ASSERT_NE(menu->quitButton, nullptr);
    ASSERT_NE(menu->loadSandBoxHint, nullptr);
    EXPECT_FALSE(menu->loadSandBoxButton->interactable());
    auto* rt = menu->loadSandBoxButton->gameObject()->GetComponent<engine::RectTransform>();
    // The second point lies 300 pixels above the button's centre, far enough to be off it.
    engine::Vec2 on = rt->GetScreenRect().Center(), off = on + engine::Vec2{0, 300};
    auto& input = engine().input;

    input.FeedMouseMove(off);
    Step(2);
    EXPECT_FALSE(menu->loadSandBoxHint->activeSelf());
    input.FeedMouseMove(on);
    Step(2);
    EXPECT_TRUE(menu->loadSandBoxHint->activeSelf()) << "the mouse rests on the disabled button";
    input.FeedMouseMove(off);
    Step(2);
    EXPECT_FALSE(menu->loadSandBoxHint->activeSelf());
    // A finger has no hover: a tap shows the line for a while.
    input.FeedTouch(0, engine::TouchPhase::Began, on);
    Step();
    input.FeedTouch(0, engine::TouchPhase::Ended, on);
    Step();
    EXPECT_TRUE(menu->loadSandBoxHint->activeSelf());
    // Waits for the time a tapped hint stays up plus a margin of 0.2 seconds, after which it has
    // to have gone by itself.
    StepSeconds(UI_Menu::kLoadHintTapSeconds + 0.2f);
    EXPECT_FALSE(menu->loadSandBoxHint->activeSelf());

    // With a saved world Continue works and nothing needs saying.
    SaveASandboxWorld();
    ASSERT_TRUE(menu->loadSandBoxButton->interactable());
    // The mouse was last fed away from the button, so this is a new arrival on it. Only the saved
    // world differs from the earlier hover that did show the hint.
    input.FeedMouseMove(on + engine::Vec2{1, 0});
    Step(2);
    EXPECT_FALSE(menu->loadSandBoxHint->activeSelf());

    auto* language = launcher().GetService<LanguageService>();
    for (int id : {490, 491, 492, 493, 494}) EXPECT_FALSE(language->GetLanguage(id).empty()) << id;

    // Checked before the press so that the request seen afterwards can come only from the button.
    // The button sets a request on the engine and the test keeps running to read it.
    EXPECT_FALSE(engine().quitRequested());
    Press(menu->quitButton);
    EXPECT_TRUE(engine().quitRequested());
}

} // namespace
