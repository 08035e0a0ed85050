// Desktop and touch layouts of the HUD: the on-screen joystick, jump and attack buttons follow the
// pointer used last (a setting forces either way, the tutorial always shows them), a click where they
// would be reaches the world while they are hidden, and the keys of the HUD's other buttons act only
// while their buttons are shown.
#include <functional>

#include <gtest/gtest.h>

#include "hud_fixture.h"
#include "core/GameSettings.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/TouchLayout.h"
#include "ui/UI_LevelTreasureMenu.h"
#include "data/ItemService.h"
#include "world/BackGroupManager.h"

namespace {

using bwtest::HudFixture;
using engine::PointerDevice;

// The desktop window's start, put back for the next test.
struct StartWith {
    // The initializer reads the old device before the body replaces it. The destructor puts it
    // back even when a failed ASSERT leaves the test early.
    explicit StartWith(PointerDevice d) : before(TouchLayout::StartDevice()) { TouchLayout::SetStartDevice(d); }
    ~StartWith() { TouchLayout::SetStartDevice(before); }
    PointerDevice before;
};

// The table fixes the order of precedence: the tutorial beats the setting, a forced setting beats
// the pointer, and the start device counts only while no pointer has been used. So Auto with last
// None and start Touch shows the controls, while Auto with last Mouse and start Touch hides them.
TEST(TouchLayoutRule, ShownForFingersHiddenForTheMouseUnlessForcedOrInTheTutorial) {
    using M = TouchControlsMode;
    const PointerDevice none = PointerDevice::None, mouse = PointerDevice::Mouse, touch = PointerDevice::Touch;
    struct Case {
        M mode;
        PointerDevice last, start;
        bool tutorial, shown;
    } cases[] = {
        {M::Auto, none, mouse, false, false},  // a desktop window before anything is used
        {M::Auto, none, touch, false, true},   // a headless run, as a phone
        {M::Auto, touch, mouse, false, true},  // a touch arrived on the desktop
        {M::Auto, mouse, touch, false, false}, // and a mouse after it
        {M::Auto, mouse, mouse, true, true},   // the tutorial points at them
        {M::Shown, mouse, mouse, false, true},
        {M::Hidden, touch, touch, false, false},
        {M::Hidden, touch, touch, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << TouchControlsModeName(c.mode) << " last " << static_cast<int>(c.last)
                                        << " start " << static_cast<int>(c.start) << " tutorial " << c.tutorial);
        EXPECT_EQ(TouchLayout::ShowTouchControls(c.mode, c.last, c.start, c.tutorial), c.shown);
    }
    // Both values go into the same object, so the second call has an earlier Hidden to keep.
    GameSettings s;
    s.Apply(nlohmann::json{{"touchControls", "hidden"}});
    EXPECT_EQ(s.touchControls, M::Hidden);
    s.Apply(nlohmann::json{{"touchControls", "sideways"}});
    EXPECT_EQ(s.touchControls, M::Hidden) << "an unknown value keeps the one before";
}

// Drives the HUD with fed mouse and touch input and reads back what is visible. Its tests depend
// on the pointer used last, so the order of the clicks, taps and moves within them matters.
struct DesktopLayout : HudFixture {
    bool Shown(engine::Component* c) const { return c && c->gameObject()->activeInHierarchy(); }
    // Expects the four parts to agree, then lets the jump button answer for all of them. A mixed
    // state is therefore reported as a failure at every call, whatever the caller compares the
    // result with.
    bool TouchControlsShown() const {
        bool stick = Shown(hud->myJoystickRoot), base = Shown(hud->myJoystickBG), jump = Shown(hud->jumpButton),
             attack = Shown(hud->attackButton);
        EXPECT_TRUE(stick == base && base == jump && jump == attack) << "the touch controls go together";
        return jump;
    }
    // No button is pressed: moving the mouse is enough to make it the pointer used last.
    void MouseMove(engine::Vec2 p) {
        engine().input.FeedMouseMove(p);
        Step(2);
    }
    // Press and release are fed in separate frames, so the game gets to see the button held down.
    void Click(engine::Vec2 p) {
        engine().input.FeedMouseButton(0, true, p);
        Step();
        engine().input.FeedMouseButton(0, false, p);
        Step();
    }
};

TEST_F(DesktopLayout, TheTouchControlsFollowTheLastPointerAndAClickThereReachesTheWorld) {
    // Set before the game starts, so that the HUD comes up as in a desktop window, and kept until
    // the test ends.
    StartWith desktop(PointerDevice::Mouse);
    StartGame();
    Step();
    // Where the controls stand, taken while a finger is in use.
    engine::Vec2 jumpAt = At(hud, "jumpButton"), stickAt = FromCanvas(hud->JoystickBasePosition());
    EXPECT_FALSE(TouchControlsShown()) << "a desktop window starts without them";
    EXPECT_TRUE(hud->keyHintText->gameObject()->activeInHierarchy()) << "the key line is for the mouse";
    EXPECT_FALSE(engine().input.IsPointerOverUI(jumpAt)) << "a click on the hidden jump button reaches the world";
    // Clicks where the joystick would stand; a grab would set isTouchDown or publish a move.
    Click(stickAt);
    EXPECT_FALSE(hud->isTouchDown) << "the hidden joystick is not grabbed";
    EXPECT_EQ(count[eGlobalEvent::PlayerMove], 0);

    Tap(FromCanvas({960, 700}));
    EXPECT_TRUE(TouchControlsShown()) << "a touch arrived";
    EXPECT_FALSE(hud->keyHintText->gameObject()->activeInHierarchy());
    // The same point that let the click through to the world above now belongs to the button.
    EXPECT_TRUE(engine().input.IsPointerOverUI(jumpAt));
    // The finger lands 40 pixels right of the joystick's centre, and is lifted again before the
    // mouse takes over.
    Touch(1, engine::TouchPhase::Began, stickAt + engine::Vec2{40, 0});
    EXPECT_TRUE(hud->isTouchDown);
    Touch(1, engine::TouchPhase::Ended, stickAt);

    MouseMove(FromCanvas({900, 600}));
    EXPECT_FALSE(TouchControlsShown()) << "the mouse again";

    // The mouse is still the last pointer, so only the tutorial can bring the controls back. Both
    // flags are set, and both are put back before the setting is tried.
    data->userData->guideComplete = false;
    data->userData->isGuideing = true;
    Step();
    EXPECT_TRUE(TouchControlsShown()) << "the tutorial points at them";
    data->userData->guideComplete = true;
    data->userData->isGuideing = false;
    Step();
    EXPECT_FALSE(TouchControlsShown());

    // Still no touch since the mouse moved, so under Auto the controls would stay hidden; the
    // setting alone shows them.
    GameSettings::Get().touchControls = TouchControlsMode::Shown;
    Step();
    EXPECT_TRUE(TouchControlsShown()) << "forced on";
    GameSettings::Get().touchControls = TouchControlsMode::Hidden;
    // The tap makes a finger the last pointer, which under Auto would show the controls.
    Tap(FromCanvas({960, 700}));
    EXPECT_FALSE(TouchControlsShown()) << "forced off, even for a finger";
}

// Each row holds a key, its button, a way to show or hide that button and a way to tell whether
// the key acted. A new key needs only a new row, provided its show function works in both
// directions.
TEST_F(DesktopLayout, EachKeyActsOnlyWhileItsButtonIsShown) {
    StartWith desktop(PointerDevice::Mouse);
    StartGame();
    auto* days = launcher().GetManager<BackGroupManager>();
    days->SetTime(22); // sleeping needs the night
    auto* items = launcher().GetService<ItemService>();
    ASSERT_NE(items, nullptr);
    auto& bus = GlobalEvent::Ins();
    struct Case {
        const char* name;
        engine::Key key;
        // A pointer to member, looked up on the HUD when the row is run.
        engine::Button* UI_GameProcessing::*button;
        std::function<void(bool)> show;
        std::function<int()> acted;
    };
    const Case cases[] = {
        {"eat", engine::Key::Q, &UI_GameProcessing::edibleItemButton,
         [&](bool on) {
             // 301 is food that can be eaten, 12 a log.
             SetInventory({{on ? 301 : 12, 1}});
             // The inventory was replaced directly, so the HUD is told to refresh before the
             // button is checked.
             hud->UpdateItems(0);
         },
         [&] { return count[eGlobalEvent::PlayerEdibleItem]; }},
        {"sleep", engine::Key::B, &UI_GameProcessing::sleepButton,
         [&](bool on) { bus.Publish<eGlobalEvent::UI_GameProcessing_UpdateSleepButtonActive>(on); },
         [&] { return count[eGlobalEvent::PlayerSleep]; }},
        {"ignite", engine::Key::T, &UI_GameProcessing::igniteTNTButton,
         [&](bool on) { bus.Publish<eGlobalEvent::UI_GameProcessing_UpdateIgniteTNTButtonActive>(on); },
         [&] { return count[eGlobalEvent::PlayerIgniteTNT]; }},
        {"treasure", engine::Key::C, &UI_GameProcessing::levelTreasureButton,
         [&](bool on) {
             // Cleared first so that both directions start alike; a state is then set for the
             // current level only when the button should be hidden.
             data->userData->levelTreasureState.clear();
             if (!on) data->SetLevelTreasureState(data->GetLevel());
             bus.Publish<eGlobalEvent::UI_GameProcessing_ReStartLevelTreasureCloseTime>();
         },
         [&] {
             // This row has no event to count, so an open window is the sign. It is closed again
             // as it is read, which leaves the next check a clean start but means a second call
             // would return 0.
             UIBase* w = ui->GetWindows(UI_LevelTreasureMenu::kClassName);
             int open = w && w->isOpening;
             if (open) ui->CloseWindows(UI_LevelTreasureMenu::kClassName);
             return open;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Hidden comes first and shown last, so the button is still switched on when the bag opens
        // below and only the bag can account for a key that does nothing.
        for (bool on : {false, true}) {
            c.show(on);
            Step();
            // Stops here if the button did not follow, since the key's result would then prove
            // nothing.
            ASSERT_EQ(Shown(hud->*(c.button)), on);
            // Cleared after the button is set up, so that only what the key causes is counted.
            count.clear();
            Key(c.key);
            Step(5);
            EXPECT_EQ(c.acted() > 0, on) << (on ? "the key did nothing" : "the key acted with its button hidden");
        }
        // Under the bag the HUD's buttons are covered, and so are their keys.
        OpenPacker();
        count.clear();
        Key(c.key);
        Step(5);
        EXPECT_EQ(c.acted(), 0) << "acted under the bag";
        // Uncovers the HUD again for the next row.
        ui->CloseWindows("UI_Packer");
        Step();
    }
}

} // namespace
