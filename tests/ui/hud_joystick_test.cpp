// The HUD's joystick: which touches take it, which finger keeps it, the knob's reach, the direction
// sent to the player, the tutorial's steering, and the tap reports to the ad control.
#include <cmath>

#include "engine/ui/Button.h"
#include "ui/UI_Joystick.h"
#include "ui/hud_fixture.h"

using engine::TouchPhase;
using engine::Vec2;

namespace {

float Length(Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

class HudJoystick : public bwtest::HudFixture {
  protected:
    void SetUp() override {
        HudFixture::SetUp();
        StartGame();
    }
    // A screen point at an offset (canvas units) from the joystick base's centre.
    Vec2 FromBase(Vec2 offset) { return FromCanvas(hud->JoystickBasePosition() + offset); }
    Vec2 Knob() { return hud->myJoystickThumb->GetLocalPosition(); }
};

TEST_F(HudJoystick, OnlyANewTouchInTheAreaAndOffEveryControlTakesIt) {
    // A control moved into the joystick area: touching it presses the control, never the stick.
    auto* jump = hud->jumpButton->gameObject()->GetComponent<engine::RectTransform>();
    jump->anchorMin = jump->anchorMax = {0, 0};
    jump->SetAnchoredPosition({120, 380});
    Step();
    ASSERT_TRUE(hud->JoystickArea().Contains(hud->ScreenToCanvas(At(hud, "jumpButton"))));

    struct Case {
        const char* what;
        Vec2 at;
        bool held;
        int jumps;
    } cases[] = {
        {"on the base (its images let the touch through)", FromBase({0, 0}), true, 0},
        {"on a control inside the area", At(hud, "jumpButton"), false, 1},
        {"on the world outside the area",
         {engine::Screen::width * 0.5f, engine::Screen::height * 0.5f},
         false,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        count.clear();
        Touch(0, TouchPhase::Began, c.at);
        EXPECT_EQ(hud->isTouchDown, c.held);
        EXPECT_EQ(count[eGlobalEvent::PlayerMove] > 0, c.held);
        EXPECT_EQ(count[eGlobalEvent::PlayerJump], c.jumps) << "jump acts on the press";
        Touch(0, TouchPhase::Ended, c.at);
        Step();
        EXPECT_FALSE(hud->isTouchDown);
    }
}

TEST_F(HudJoystick, KeepsItsFingerUntilThatFingerEnds) {
    Touch(3, TouchPhase::Began, FromBase({60, 0}));
    ASSERT_TRUE(hud->isTouchDown);
    // A second finger, also inside the area, neither takes the stick nor moves it.
    Touch(5, TouchPhase::Began, FromBase({0, 90}));
    Touch(5, TouchPhase::Moved, FromBase({-80, -80}));
    EXPECT_EQ(hud->currentTouchFingerId, 3);
    EXPECT_NEAR(Knob().x, 60, 1);
    EXPECT_NEAR(Knob().y, 0, 1);
    Touch(5, TouchPhase::Ended, FromBase({-80, -80}));
    Step();
    EXPECT_TRUE(hud->isTouchDown);

    Touch(3, TouchPhase::Moved, FromBase({0, -100}));
    EXPECT_NEAR(Knob().y, -100, 1);
    count.clear();
    Touch(3, TouchPhase::Ended, FromBase({0, -100}));
    EXPECT_FALSE(hud->isTouchDown);
    EXPECT_EQ(count[eGlobalEvent::PlayerStop], 1);
    Step();
    EXPECT_EQ(Knob(), Vec2{}) << "the knob returns to the centre";
}

TEST_F(HudJoystick, KnobStaysWithinReachWhileTheDirectionHasLengthOne) {
    const float reach = hud->maxJoystickThumbLenght;
    for (Vec2 offset : {Vec2{40, 30}, Vec2{reach, 0}, Vec2{300, 400}, Vec2{-20, -260}}) {
        SCOPED_TRACE(offset.x);
        moves.clear();
        Touch(0, TouchPhase::Began, FromBase({5, 5}));
        ASSERT_TRUE(hud->isTouchDown);
        Touch(0, TouchPhase::Moved, FromBase(offset));
        float want = std::min(Length(offset), reach);
        EXPECT_NEAR(Length(Knob()), want, 1.5f);
        ASSERT_FALSE(moves.empty());
        EXPECT_NEAR(Length(moves.back()), 1.0f, 1e-4f);
        EXPECT_NEAR(moves.back().x, offset.x / Length(offset), 0.01f);
        Touch(0, TouchPhase::Ended, FromBase(offset));
        Step();
    }
    EXPECT_EQ(UI_Joystick::Direction({0, 0}), Vec2{}) << "no pull sends no direction";
}

TEST_F(HudJoystick, TheTutorialSteersRightAndAtTheClimbStepUpAndRight) {
    UserData& d = *data->userData;
    d.guideComplete = false;
    d.isGuideing = true;
    Vec2 base = hud->myJoystickBG->size();
    Vec2 diagonal = UI_Joystick::Direction(base);
    struct Case {
        int step;
        Vec2 want;
    } cases[] = {{1, {1, 0}}, {9, {1, 0}}, {10, diagonal}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        d.guideStep = c.step;
        moves.clear();
        // Wherever the finger is held in the area, even pulling left and down.
        Touch(0, TouchPhase::Began, FromBase({-100, -60}));
        ASSERT_FALSE(moves.empty());
        EXPECT_NEAR(moves.back().x, c.want.x, 1e-4f);
        EXPECT_NEAR(moves.back().y, c.want.y, 1e-4f);
        Touch(0, TouchPhase::Ended, FromBase({-100, -60}));
        Step();
    }
    d.isGuideing = false; // the overlay closed: the finger rules again
    moves.clear();
    Touch(0, TouchPhase::Began, FromBase({-100, 0}));
    ASSERT_FALSE(moves.empty());
    EXPECT_NEAR(moves.back().x, -1, 1e-4f);
}

TEST_F(HudJoystick, EveryNewFirstTouchIsReportedToTheAdControl) {
    bms->bmsConfig.nativeAd = 1;
    bms->bmsConfig.nativeAd_numAd = 1000; // counts without ever reaching an advertisement
    bms->native_numad = 0;
    Tap(At(hud, "pauseButton"));                                        // on a control
    Tap({engine::Screen::width * 0.5f, engine::Screen::height * 0.6f}); // on the world
    EXPECT_EQ(bms->native_numad, 2);
    Touch(0, TouchPhase::Began, FromBase({0, 0}));
    Touch(1, TouchPhase::Began, FromBase({0, 0})); // a second finger is not a first touch
    EXPECT_EQ(bms->native_numad, 3);
}

TEST_F(HudJoystick, ClosingTheHudReleasesTheStick) {
    Touch(0, TouchPhase::Began, FromBase({50, 0}));
    ASSERT_TRUE(hud->isTouchDown);
    count.clear();
    game->GameFinished(false);
    EXPECT_FALSE(hud->isTouchDown);
    EXPECT_EQ(count[eGlobalEvent::PlayerStop], 1);
    moves.clear();
    Touch(0, TouchPhase::Moved, FromBase({90, 0}));
    EXPECT_TRUE(moves.empty()) << "no movement once the game has ended";
}

} // namespace
