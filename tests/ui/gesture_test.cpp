// The hidden swipe on the menu screen that brings up the ownership notice, driven by touches.
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "ui/UI_Ownership.h"
#include "ui/VexaGesture.h"

namespace {

using bwtest::MenuFixture;
using engine::TouchPhase;
using engine::Vec2;

// Feeds finger strokes to the gesture component carried by the menu and checks its counters, its
// state and whether the notice opens. Three points near the top of the screen, worked out from the
// screen size after the boot, stand for the centre, left and right areas. Finger feeds one touch
// phase and steps a frame, Stroke joins such phases into one touch, and FullPattern is the stroke
// that opens the notice.
struct Gesture : MenuFixture {
    void SetUp() override {
        MenuFixture::SetUp();
        BootGame();
        gesture = menu->gameObject()->GetComponent<VexaGesture>();
        ASSERT_NE(gesture, nullptr) << "the menu carries the gesture";
        int w = engine::Screen::width, h = engine::Screen::height;
        // Screen y grows upwards, so these points lie 150 below the top edge. On a 1080 by 1920
        // screen the centre is (540, 1770), inside an area that spans x 390 to 690 from y 1620 up.
        centre = {w / 2.0f, h - 150.0f};
        left = {60, h - 150.0f};
        right = {w - 60.0f, h - 150.0f};
    }
    void Finger(TouchPhase phase, Vec2 p) {
        engine().input.FeedTouch(0, phase, p);
        Step();
    }
    // One finger kept down while it travels through the points.
    void Stroke(std::initializer_list<Vec2> points) {
        // The first point begins the touch, later ones move it, and the end repeats the last
        // point. A single point is therefore a tap; the list must not be empty, or an end would be
        // sent without a beginning.
        bool first = true;
        Vec2 last{};
        for (Vec2 p : points) {
            Finger(first ? TouchPhase::Began : TouchPhase::Moved, p);
            first = false;
            last = p;
        }
        Finger(TouchPhase::Ended, last);
    }
    void FullPattern() {
        Stroke({centre, left, centre, left, centre, right, centre, right, centre});
    }
    VexaGesture* gesture = nullptr;
    Vec2 centre, left, right;
};

TEST_F(Gesture, AreasFollowTheScreenSizeAtCreation) {
    int w0 = engine::Screen::width, h0 = engine::Screen::height;
    engine::Screen::Set(1080, 1920);
    auto* g = engine::GameObject::Create("G")->AddComponent<VexaGesture>();
    // The screen size is global, so it is put back at once. The areas keep the size they were
    // created with.
    engine::Screen::Set(w0, h0);
    EXPECT_EQ(g->rect.x, 390);
    EXPECT_EQ(g->rect.x + g->rect.width, 690);
    EXPECT_EQ(g->rect.y, 1620);
    EXPECT_EQ(g->leftRect.width, 390);
    EXPECT_EQ(g->rightRect.x, 690);
    EXPECT_EQ(g->rightRect.width, 390);
    // The lower bounds belong to the area and the upper ones do not, so x 690 falls to the right
    // area alone.
    EXPECT_TRUE(g->rect.Contains({390, 1620}));
    EXPECT_FALSE(g->rect.Contains({690, 1700})) << "the right and top edges are outside";
    EXPECT_FALSE(g->rect.Contains({500, 1619}));
}

TEST_F(Gesture, TheFullPatternOpensTheNoticeOnTheMenuOnly) {
    FullPattern();
    Step(5);
    EXPECT_TRUE(IsOpen("UI_Ownership"));
    EXPECT_EQ(gesture->curState, VexaGesture::state::wait) << "and starts over";
    EXPECT_EQ(gesture->conuterLeft + gesture->counterRight, 0);
    // Closed so that the check during the game below cannot see this first opening.
    ui->CloseWindows<UI_Ownership>();

    FloorUnderStartPoint();
    menu->startButton->Click();
    Step(2);
    FullPattern();
    Step(5);
    EXPECT_FALSE(IsOpen("UI_Ownership")) << "no notice during a game";
}

TEST_F(Gesture, SwipesCountWithOrWithoutLiftingAndFiveTapsStartOver) {
    // Lifted between touches: each piece is its own touch.
    Stroke({centre});
    // Centre then left makes one swipe although the finger was lifted between them; the unlifted
    // stroke below makes the second, and the return to the centre moves on to the right side.
    Stroke({left});
    EXPECT_EQ(gesture->conuterLeft, 1);
    Stroke({centre, left});
    EXPECT_EQ(gesture->conuterLeft, 2);
    Stroke({centre});
    EXPECT_EQ(gesture->curState, VexaGesture::state::rightSlide);

    // Drops the swipes counted above, so that the taps start from nothing.
    gesture->Reset();
    for (int i = 0; i < 4; ++i) Stroke({centre});
    EXPECT_EQ(gesture->clickTimes, 4);
    EXPECT_EQ(gesture->curState, VexaGesture::state::leftSlide);
    Stroke({centre});
    EXPECT_EQ(gesture->clickTimes, 0) << "the fifth tap without a swipe starts over";
    EXPECT_EQ(gesture->curState, VexaGesture::state::wait);

    // Below the top strip nothing counts.
    Vec2 low{centre.x, 100};
    // The same sideways movement as a left swipe, only at y 100.
    Stroke({low, {60, 100}, low, {60, 100}});
    EXPECT_EQ(gesture->curState, VexaGesture::state::wait);
    EXPECT_EQ(gesture->clickTimes + gesture->conuterLeft + gesture->counterRight, 0);

    // A mouse alone never moves it.
    engine().input.FeedMouseButton(0, true, centre);
    Step();
    EXPECT_EQ(gesture->curState, VexaGesture::state::wait);
    // Released so that no button stays down.
    engine().input.FeedMouseButton(0, false, centre);
    Step();
}

} // namespace
