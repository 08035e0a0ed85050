// The tutorial of level 1 in the real game: its step driver, the overlay's pointers, tap counting and
// tips, skipping, and what happens when the level ends while it runs.
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/GameApp.h"
#include "core/GameService.h"
#include "core/GameSettings.h"
#include "creatures/Player.h"
#include "creatures/PlayerManager.h"
#include "data/UserData.h"
#include "data/UserDataService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModule.h"
#include "guide/GuideFinger.h"
#include "guide/GuideService.h"
#include "guide/UI_GuideMenu.h"
#include "support/GameFixture.h"
#include "ui/UIManager.h"
#include "ui/UI_GameLose.h"
#include "ui/UI_GamePause.h"
#include "ui/UI_HelpMenu.h"
#include "ui/UI_GameProcessing.h"
#include "ui/UI_Menu.h"
#include "ui/UI_Packer.h"
#include "world/BaseBlock.h"
#include "world/MapManager.h"

namespace {

using engine::Vec2;

class GuideTest : public bwtest::GameFixture {
  protected:
    // Boots with the tutorial setting on (a new record is at level 1) and starts level 1 as the menu's
    // start button does; steps until the tutorial's overlay is open.
    void StartLevel1() {
        GameSettings::Get().tutorial = true;
        BootAndLoad();
        Collect();
        StartGame();
    }
    void Collect() {
        guide = launcher().GetService<GuideService>();
        game = launcher().GetService<GameService>();
        data = launcher().GetService<UserDataService>();
        ui = launcher().GetManager<UIManager>();
        map = launcher().GetManager<MapManager>();
        ASSERT_TRUE(guide && game && data && ui && map);
    }
    void StartGame() {
        AppOptions start;
        start.start = "level";
        start.startLevel = 1;
        ApplyStartFlag(start);
        StepUntil([&] { return Overlay() != nullptr; });
        ASSERT_NE(Overlay(), nullptr) << "the tutorial's overlay did not open";
    }
    template <class F>
    void StepUntil(F done, int frames = 120) {
        for (int i = 0; i < frames && !done(); ++i) Step();
    }
    UI_GuideMenu* Overlay() {
        auto* m = ui->GetWindows<UI_GuideMenu>();
        return m && m->isOpening ? m : nullptr;
    }
    UI_GameProcessing* Hud() { return ui->GetWindows<UI_GameProcessing>(); }
    UserData& record() { return *data->userData; }
    engine::GameObject* PlayerObject() {
        auto* pm = launcher().GetManager<PlayerManager>();
        return pm && pm->GetPlayer() ? pm->GetPlayer()->gameObject() : nullptr;
    }
    // Puts the player at x on the ground of level 1, at rest.
    void MovePlayerTo(float x) {
        engine::GameObject* p = PlayerObject();
        ASSERT_NE(p, nullptr);
        p->SetPosition({x, p->position().y + 0.02f, 0});
        if (auto* body = p->GetComponent<engine::Rigidbody2D>()) body->SetVelocity({0, 0});
        Step();
    }
    // Sets the stored step and lets the next update run its set-up.
    void GoToStep(int32_t step) {
        record().guideStep = step;
        guide->ReSetGuideStep();
        Step(2);
    }
    // Screen pixels of an overlay point (canvas units from the centre).
    Vec2 ScreenOf(Vec2 overlay) const {
        Vec2 canvas = ui->mainCanvas->size();
        float w = static_cast<float>(engine::Screen::width), h = static_cast<float>(engine::Screen::height);
        return {overlay.x * w / canvas.x + w / 2, overlay.y * h / canvas.y + h / 2};
    }
    // Fingers down in one frame and lifted together in the next.
    void Tap(std::initializer_list<Vec2> at) {
        int id = 10;
        for (Vec2 p : at) engine().input.FeedTouch(id++, engine::TouchPhase::Began, p);
        Step();
        id = 10;
        for (Vec2 p : at) engine().input.FeedTouch(id++, engine::TouchPhase::Ended, p);
        Step();
    }

    GuideService* guide = nullptr;
    GameService* game = nullptr;
    UserDataService* data = nullptr;
    UIManager* ui = nullptr;
    MapManager* map = nullptr;
};

// ---- getting the tutorial -------------------------------------------------------------------------

TEST_F(GuideTest, TheSettingArmsANewRecordOnceAndLeavesOthersAlone) {
    struct Case {
        bool setting;
        int32_t level, step;
        bool complete;
        bool armed;
    };
    const Case cases[] = {
        {true, 1, 1, true, true},     // a new record: finished at step 1, never taken
        {false, 1, 1, true, false},   // the setting off: the shipped default, finished
        {true, 1, 11, true, false},   // taken (or skipped) already
        {true, 2, 1, true, false},    // past level 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "setting " << c.setting << " level " << c.level << " step " << c.step);
        GameSettings::Get().tutorial = c.setting;
        BootAndLoad();
        Collect();
        record().level = c.level;
        record().guideStep = c.step;
        record().guideComplete = c.complete;
        record().isGuideing = true;  // saved while an overlay was open
        guide->OnStart();
        EXPECT_FALSE(record().isGuideing);
        EXPECT_EQ(!record().guideComplete, c.armed);
        if (c.armed) EXPECT_EQ(record().guideStep, 1);
        else EXPECT_EQ(record().guideStep, c.step);
        app.reset();
        GlobalEvent::ResetInstance();
    }
}

TEST_F(GuideTest, TheMainMenuPointsANewPlayerToTheHelpPage) {
    struct Case {
        const char* who;
        bool setting;
        int32_t step;
        bool hint;
    };
    for (const Case& c : {Case{"a new player", false, 1, true}, Case{"armed by the setting", true, 1, false},
                          Case{"took it already", false, 11, false}}) {
        SCOPED_TRACE(c.who);
        GameSettings::Get().tutorial = c.setting;
        BootAndLoad();
        Collect();
        record().guideStep = c.step;
        auto* menu = ui->GetWindows<UI_Menu>();
        ASSERT_NE(menu, nullptr);
        menu->OnOpen();
        ASSERT_NE(menu->tutorialHint, nullptr);
        EXPECT_EQ(menu->tutorialHint->activeInHierarchy(), c.hint);
        if (c.hint) {
            EXPECT_EQ(menu->tutorialHintText->text(), "◀ New here? Help has a tutorial");
            // It catches no touches: the buttons around it stay usable.
            auto* rt = menu->tutorialHint->GetComponent<engine::RectTransform>();
            engine::GameObject* hit = engine::UiModule::Get()->events().RaycastTopmost(rt->GetScreenRect().Center());
            EXPECT_TRUE(!hit || (hit != menu->tutorialHint && !hit->IsChildOf(menu->tutorialHint)));
        }
        app.reset();
        GlobalEvent::ResetInstance();
    }
}

TEST_F(GuideTest, TheHelpPagesControlStartsTheTutorialOnLevelOne) {
    BootAndLoad();  // the setting off: a new record has the tutorial finished
    Collect();
    ASSERT_TRUE(record().guideComplete);
    ui->OpenWindows<UI_HelpMenu>();
    StepUntil([&] {
        auto* h = ui->GetWindows<UI_HelpMenu>();
        return h && h->isOpening;
    });
    auto* help = ui->GetWindows<UI_HelpMenu>();
    ASSERT_TRUE(help && help->isOpening);
    ASSERT_TRUE(help->tutorialButton->gameObject()->activeInHierarchy());
    help->PlayTutorialOnClick();
    StepUntil([&] { return Overlay() != nullptr && guide->guideSteping == 1; });
    EXPECT_TRUE(game->IsProcessing());
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_EQ(record().guideStep, 1);
    EXPECT_FALSE(record().guideComplete);
    EXPECT_EQ(Overlay()->fingerAnim->clip(), "GuideJoystick");
}

// ---- the step driver ------------------------------------------------------------------------------

TEST_F(GuideTest, ASetUpThatNeedsTheHudOrTheBackpackWaitsForIt) {
    StartLevel1();
    ASSERT_EQ(guide->guideSteping, 1);
    // The HUD closed: step 1's set-up does nothing, and the joystick form calls no success.
    ui->CloseWindows<UI_GameProcessing>();
    guide->ReSetGuideStep();
    Step(3);
    EXPECT_EQ(guide->guideSteping, 0);
    bool called = false;
    guide->GuideJoystick([&] { called = true; });
    EXPECT_FALSE(called);
    ui->OpenWindows<UI_GameProcessing>();
    Step(2);
    EXPECT_EQ(guide->guideSteping, 1);
    EXPECT_EQ(Overlay()->fingerAnim->clip(), "GuideJoystick");

    // Step 4 waits for the backpack; step 3's pointer stays on the bag button meanwhile.
    GoToStep(3);
    EXPECT_EQ(record().guideStep, 4);
    Vec2 bagPointer = Overlay()->MaskPosition(false);
    Step(5);
    EXPECT_EQ(guide->guideSteping, 0);
    EXPECT_EQ(Overlay()->MaskPosition(false), bagPointer);
    ui->OpenWindows<UI_Packer>();
    StepUntil([&] { return guide->guideSteping == 4; }, 30);
    ASSERT_EQ(guide->guideSteping, 4);
    UI_Packer* packer = ui->GetWindows<UI_Packer>();
    Vec2 craft = packer->compositeGuide->GetComponent<engine::RectTransform>()->GetLocalPosition();
    EXPECT_EQ(Overlay()->MaskPosition(false), craft);
    EXPECT_EQ(Overlay()->maskClickCount, 1);
}

TEST_F(GuideTest, AMissingMarkerPutsTheCutOutAtTheLowerLeftCorner) {
    StartLevel1();
    StepSeconds(1);  // the camera settles on the player
    Vec2 corner = guide->FixWorldToScreenPoint({0, 0});
    Vec2 canvas = ui->mainCanvas->size();
    EXPECT_EQ(corner, Vec2(-canvas.x / 2, -canvas.y / 2));
    EXPECT_EQ(map->GetRootGuideMaskPoint(9), Vec2(0, 0));
    guide->SubMaskFollowClickPoint(9);
    Step();
    EXPECT_EQ(Overlay()->MaskPosition(false), corner);
    // A marker the level has sits where the camera shows it.
    guide->SubMaskFollowClickPoint(0);
    Step();
    EXPECT_EQ(Overlay()->MaskPosition(false), guide->FixWorldToScreenPoint(map->GetRootGuideMaskPoint(0)));
    EXPECT_NE(Overlay()->MaskPosition(false), corner);
}

TEST_F(GuideTest, WalkingPastAThresholdCompletesAStepWhoseTapsWereNotMade) {
    StartLevel1();
    MovePlayerTo(2.1f);
    Step(2);
    ASSERT_EQ(record().guideStep, 2);
    ASSERT_EQ(guide->guideSteping, 2);
    EXPECT_EQ(Overlay()->maskClickCount, 1);  // the trunk, not tapped
    MovePlayerTo(3.1f);
    Step(2);
    // Step 3 shows the bag button and stores step 4 at once.
    EXPECT_EQ(record().guideStep, 4);
    EXPECT_EQ(Overlay()->maskClickCount, GuideService::kShowOnly);
    Vec2 bag = Hud()->openPackGuide->GetComponent<engine::RectTransform>()->GetLocalPosition();
    EXPECT_EQ(Overlay()->MaskPosition(false), bag);
}

TEST_F(GuideTest, TheJumpLessonKeepsItsSecondPointerTappableAndHidesItAtTheEnd) {
    StartLevel1();
    MovePlayerTo(12.1f);
    GoToStep(7);
    ASSERT_EQ(guide->guideSteping, 7);
    UI_GuideMenu* menu = Overlay();
    EXPECT_TRUE(menu->MinorShown());
    Vec2 jump = Hud()->jumpButton->gameObject()->GetComponent<engine::RectTransform>()->GetLocalPosition();
    EXPECT_EQ(menu->MaskPosition(true), jump);
    EXPECT_EQ(menu->tipsText->text(), "Tap jump to hop over the stone");
    int jumps = 0;
    GlobalEvent::Ins().Listen<eGlobalEvent::PlayerJump>([&] { ++jumps; });
    for (int i = 0; i < 3; ++i) Tap({ScreenOf(jump)});
    EXPECT_GE(jumps, 3);  // every tap jumps (the button below the cut-out jumps too)
    Step();
    EXPECT_EQ(menu->minorMaskClickCount, 1);
    MovePlayerTo(14.1f);
    Step(2);
    EXPECT_FALSE(menu->MinorShown());
    EXPECT_EQ(record().guideStep, 8);
}

TEST_F(GuideTest, ReachingX27AtStepTenFinishesTheTutorial) {
    StartLevel1();
    MovePlayerTo(25.2f);
    GoToStep(10);
    ASSERT_EQ(guide->guideSteping, 10);
    EXPECT_EQ(Overlay()->fingerAnim->clip(), "GuideJoystickWardToUp");
    EXPECT_TRUE(record().isGuideing);
    MovePlayerTo(27.05f);
    Step(2);
    EXPECT_EQ(record().guideStep, 11);
    EXPECT_TRUE(record().guideComplete);
    EXPECT_FALSE(record().isGuideing);
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_FALSE(guide->IsUpdating());
    EXPECT_EQ(guide->guideSteping, 0);
    EXPECT_FALSE(ui->GetWindows<UI_GuideMenu>()->fingerAnim->IsPlaying());
}

// ---- the overlay ----------------------------------------------------------------------------------

TEST_F(GuideTest, TapsCountOnTheHitCircleAndTwoFingersCountTwice) {
    StartLevel1();
    UI_GuideMenu* menu = Overlay();
    int hits = 0;
    // Width 75 at the centre: the hit circle has radius 39 canvas units, 26 screen pixels here.
    const float w = 75, radius = 39;
    float unit = ui->mainCanvas->size().x / static_cast<float>(engine::Screen::width);
    struct Case {
        const char* what;
        Vec2 at;
        bool counts;
    };
    const Case cases[] = {
        {"exactly on the circle", {radius, 0}, true},
        {"one pixel outside", {radius + unit, 0}, false},
        {"on the circle, below", {0, -radius}, true},
        {"in a square cut-out's corner, outside the circle", {37, 37}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        menu->SetMask(0, 1, {0, 0}, {w, w}, 5, [&] { ++hits; });
        Tap({ScreenOf(c.at)});
        EXPECT_EQ(menu->maskClickCount, c.counts ? 4 : 5);
    }
    // Two fingers lifted inside in the same frame use up two taps and call back once.
    menu->SetMask(0, 0, {0, 0}, {w, w}, 2, [&] { ++hits; });
    hits = 0;
    Tap({ScreenOf({5, 5}), ScreenOf({-5, 0})});
    EXPECT_EQ(menu->maskClickCount, 0);
    EXPECT_EQ(hits, 1);
    // Used up: later taps are not examined until new taps are given.
    Tap({ScreenOf({0, 0})});
    EXPECT_EQ(menu->maskClickCount, 0);
    EXPECT_EQ(hits, 1);
}

TEST_F(GuideTest, APointerThatOnlyShowsIsNeverExamined) {
    StartLevel1();
    UI_GuideMenu* menu = Overlay();
    menu->SetMask(1, 0, {0, 0}, {200, 200}, GuideService::kShowOnly, nullptr);
    EXPECT_FALSE(menu->Expects(false));
    Tap({ScreenOf({0, 0})});
    Tap({ScreenOf({0, 0})});
    EXPECT_EQ(menu->maskClickCount, GuideService::kShowOnly);
}

TEST_F(GuideTest, TheMainPointerHidesTheSecondAndNotTheOtherWayRound) {
    StartLevel1();
    UI_GuideMenu* menu = Overlay();
    menu->SetMask(0, 0, {100, 50}, {120, 120}, 1, [] {});
    menu->SetMinorMask(0, 1, {-300, -200}, {250, 250}, 1, [] {});
    EXPECT_TRUE(menu->MinorShown());
    EXPECT_EQ(menu->MaskPosition(false), Vec2(100, 50));
    EXPECT_EQ(menu->MaskSize(false), Vec2(120, 120));
    EXPECT_EQ(menu->maskClickCount, 1);
    EXPECT_EQ(menu->unMask->sprite, menu->circeSp);
    EXPECT_TRUE(menu->minorMask->sprite.empty());
    menu->SetMask(0, 1, {0, 0}, {150, 150}, 1, [] {});
    EXPECT_FALSE(menu->MinorShown());
    EXPECT_FALSE(menu->minorFingerAnim->IsPlaying());
    EXPECT_EQ(menu->MaskPosition(true), Vec2(UI_GuideMenu::kAway, UI_GuideMenu::kAway));
}

TEST_F(GuideTest, TipsStayPastTheTextListAndTheBubbleGoesHomePastThePlaceList) {
    StartLevel1();
    UI_GuideMenu* menu = Overlay();
    ASSERT_EQ(menu->tipsStr.size(), 10u);
    record().guideStep = 2;
    menu->SetMask(0, 1, {0, 0}, {150, 150}, 1, [] {});
    EXPECT_EQ(menu->tipsText->text(), "Tap the tree to chop wood");
    EXPECT_EQ(menu->tipsRT->GetAnchoredPosition(), menu->tipsPos[1]);
    menu->tipsStr.resize(2);
    menu->tipsPos.resize(2);
    menu->tipsRT->SetAnchoredPosition({123, 456});
    record().guideStep = 3;
    menu->SetMask(0, 1, {0, 0}, {150, 150}, 1, [] {});
    EXPECT_EQ(menu->tipsText->text(), "Tap the tree to chop wood");
    EXPECT_EQ(menu->tipsRT->GetAnchoredPosition(), menu->tipsStartPos);
}

TEST_F(GuideTest, AfterASkipTheLevelsWinCheckRunsAgain) {
    StartLevel1();
    // Level 1's prize block would hold the check back; take it away so only the tutorial can.
    constexpr int32_t kRandomBlockType = 3;
    std::vector<engine::GameObject*> prizes;
    map->mapRoot->Walk([&](const engine::GameObject& o) {
        auto* b = o.GetComponent<BaseBlock>();
        if (b && b->itemConfig.ItemType == kRandomBlockType) prizes.push_back(const_cast<engine::GameObject*>(&o));
    });
    ASSERT_FALSE(prizes.empty());
    for (engine::GameObject* o : prizes) engine::GameObject::Destroy(o);
    Step();
    map->CheckGameFinished();
    StepSeconds(1.5f);
    EXPECT_TRUE(game->IsProcessing()) << "the win check ran during the tutorial";
    Overlay()->SkipButtonOnClick();
    Step();
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_EQ(record().guideStep, 11);
    EXPECT_TRUE(record().guideComplete);
    EXPECT_EQ(guide->guideSteping, 0);
    map->CheckGameFinished();
    StepSeconds(1.5f);
    EXPECT_FALSE(game->IsProcessing());
    EXPECT_TRUE(game->isWin);
}

// ---- the level ending mid-tutorial -----------------------------------------------------------------

TEST_F(GuideTest, ALevelLostMidTutorialLeavesTheResultWindowUsableAndARetryPointsAgain) {
    // Lost at step 1 the running and the stored step agree, so without a reset no set-up would run
    // at the retry; lost at step 4 the retry starts over at step 1 as every new game does.
    for (int32_t lostAt : {1, 4}) {
        SCOPED_TRACE(testing::Message() << "lost at step " << lostAt);
        StartLevel1();
        if (lostAt == 4) {
            GoToStep(3);
            ui->OpenWindows<UI_Packer>();
            StepUntil([&] { return guide->guideSteping == 4; }, 30);
            ASSERT_EQ(guide->guideSteping, 4);
        }
        game->GameFinished(false);
        StepUntil([&] {
            auto* lose = ui->GetWindows<UI_GameLose>();
            return lose && lose->isOpening;
        });
        EXPECT_EQ(Overlay(), nullptr);
        EXPECT_FALSE(record().isGuideing);
        auto* lose = ui->GetWindows<UI_GameLose>();
        ASSERT_TRUE(lose && lose->isOpening);
        // The retry button rises into place and becomes usable (after an interval the ad control sets).
        StepUntil([&] { return lose->reSetButton->interactable(); }, 600);
        StepSeconds(0.5f);
        Vec2 retry = lose->reSetButton->gameObject()->GetComponent<engine::RectTransform>()->GetScreenRect().Center();
        engine::GameObject* hit = engine::UiModule::Get()->events().RaycastTopmost(retry);
        ASSERT_NE(hit, nullptr);
        EXPECT_TRUE(hit == lose->reSetButton->gameObject() || hit->IsChildOf(lose->reSetButton->gameObject()))
            << "covered by " << hit->name();
        Tap({retry});
        StepUntil([&] { return Overlay() != nullptr && guide->guideSteping == 1; });
        EXPECT_TRUE(game->IsProcessing());
        ASSERT_NE(Overlay(), nullptr);
        EXPECT_EQ(record().guideStep, 1);
        EXPECT_EQ(guide->guideSteping, 1);
        EXPECT_EQ(Overlay()->fingerAnim->clip(), "GuideJoystick");
        EXPECT_NE(Overlay()->MaskPosition(false), Vec2(UI_GuideMenu::kAway, UI_GuideMenu::kAway));
        app.reset();
        GlobalEvent::ResetInstance();
    }
}

TEST_F(GuideTest, ThePauseWindowStaysUsableWhileTheTutorialRuns) {
    StartLevel1();
    // Escape opens the pause window above the game but below the overlay's layer.
    ui->OpenWindows<UI_GamePause>();
    StepUntil([&] {
        auto* p = ui->GetWindows<UI_GamePause>();
        return p && p->isOpening;
    });
    auto* pause = ui->GetWindows<UI_GamePause>();
    ASSERT_TRUE(pause && pause->isOpening);
    Step();
    Vec2 resume =
        pause->continueButton->gameObject()->GetComponent<engine::RectTransform>()->GetScreenRect().Center();
    engine::GameObject* hit = engine::UiModule::Get()->events().RaycastTopmost(resume);
    ASSERT_NE(hit, nullptr);
    EXPECT_TRUE(hit == pause->continueButton->gameObject() || hit->IsChildOf(pause->continueButton->gameObject()))
        << "covered by " << hit->name();
    Tap({resume});
    Step();
    EXPECT_FALSE(pause->isOpening);
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_TRUE(Overlay()->gameObject()->activeInHierarchy()) << "the overlay came back";
    EXPECT_EQ(guide->guideSteping, 1);
}

TEST_F(GuideTest, AFinishedTutorialRunsNoUpdatesAtTheNextGame) {
    StartLevel1();
    game->GameFinished(false);
    Step(3);
    EXPECT_FALSE(guide->IsUpdating());
    record().guideComplete = true;
    record().guideStep = 11;
    ui->CloseWindows("UI_GameLose");
    game->GameProcessing(false);
    map->ReSetMap();
    Step(30);
    EXPECT_TRUE(game->IsProcessing());
    EXPECT_FALSE(guide->IsUpdating());
    EXPECT_EQ(Overlay(), nullptr);
}

}  // namespace
