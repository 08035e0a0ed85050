// The start scene's interface: the loading bar until start-up completes, then the main menu.
#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModule.h"
#include "engine/util/Log.h"
#include "support/GameFixture.h"
#include "ui/UIManager.h"
#include "ui/UI_Menu.h"

using bwtest::GameFixture;

namespace {

// Searches the current scene on each call and includes inactive objects, so the manager is found
// whatever its state. Null means there is no scene or no manager in it.
UIManager* Manager() {
    auto* s = engine::Scene::Current();
    return s ? s->root()->GetComponentInChildren<UIManager>(true) : nullptr;
}

TEST_F(GameFixture, TheLoadingBarGivesWayToTheMainMenuWhenStartUpCompletes) {
    Boot();
    auto* bar = engine().scene.Find("UI_LoadingMenu");
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(engine().input.IsPointerOverUI({640, 360})) << "the loading screen catches touches";
    // Steps one frame at a time to catch the very frame in which start-up completes; the limit of
    // 30 frames ends the test if it never does.
    while (!launcher().allProgramLoadDone) {
        Step();
        ASSERT_LT(engine().time.frameCount, 30);
        // The flag may have changed during the step, so it is read again: the bar has to be there
        // only while loading is still going on.
        if (!launcher().allProgramLoadDone) {
            ASSERT_NE(engine().scene.Find("UI_LoadingMenu"), nullptr);
        }
    }
    EXPECT_EQ(engine().scene.Find("UI_LoadingMenu"), nullptr) << "gone in the frame the progress reached 1";

    UIManager* m = Manager();
    ASSERT_NE(m, nullptr);
    auto* menu = m->GetWindows<UI_Menu>();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isOpening);
    EXPECT_EQ(menu->uIType, UIType::MainUI);
    EXPECT_EQ(m->GetCurrentPanel(), "UI_Menu");
    // These members are links to scene objects, so a null one means the scene did not supply it.
    // The debug button must exist too, although it is inactive.
    for (auto* b : {menu->startButton, menu->sandBoxButton, menu->loadSandBoxButton, menu->skinMenuButton, menu->helpButton,
                    menu->turntableButton, menu->debugButton, menu->selectSkinButton, menu->adsUnlockSkinButton,
                    menu->goldUnLockButton, menu->toTurntableGetSkinButton})
        EXPECT_NE(b, nullptr);
    EXPECT_FALSE(menu->debugButton->gameObject()->activeSelf());

    // The start button is where the player sees it, and a tap on the open sky reaches the world.
    Step();
    engine::Rect start = menu->startButton->gameObject()->GetComponent<engine::RectTransform>()->GetScreenRect();
    EXPECT_GT(start.w, 100);
    // The ray goes through the centre of the button's rectangle and must meet the button itself
    // first, which shows that no other element covers it.
    engine::GameObject* hit = engine::UiModule::Get()->events().RaycastTopmost(start.Center());
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->name(), "startButton");
    // (Open sky left of the buttons: the right side carries the skin offer.)
    EXPECT_FALSE(engine().input.IsPointerOverUI({engine::Screen::width * 0.15f, engine::Screen::height * 0.6f}));
}

TEST_F(GameFixture, AStartUpStillWaitingAfterTenSecondsNamesWhatItWaitsFor) {
    engine::LogCapture log;
    Boot();
    // Held before the first frame is stepped, so the asset cannot arrive and start-up stays
    // unfinished for the whole test.
    engine().assets.HoldKey("OrganismAssetConfigs");
    auto* waiting = engine().scene.Find("UI_LoadingMenu")->FindDeep("Waiting")->GetComponent<engine::Text>();
    // The two steps lie on either side of the ten second limit: nothing is shown at 9.5 seconds,
    // and the message is there at 10.5.
    StepSeconds(9.5f);
    EXPECT_EQ(waiting->text(), "");
    StepSeconds(1.0f);
    EXPECT_EQ(waiting->text(), "Still waiting for GameService");
    EXPECT_TRUE(log.ContainsFragment(engine::LogLevel::Error, "GameService"));
    EXPECT_NE(engine().scene.Find("UI_LoadingMenu"), nullptr) << "start-up keeps waiting";
    EXPECT_FALSE(launcher().allProgramLoadDone);
}

}  // namespace
