// Tweens: values over time, easing, yoyo loops, completion and kill.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

using namespace engine;

namespace {
struct TweenTest : ::testing::Test {
    // Ten frames of 0.1 s cover a tween of one second.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) e.Step(0.1f);
    }
    Engine e;
};
}  // namespace

TEST(Easing, EveryKindStartsAtZeroAndEndsAtOne) {
    // Walks the enumerators by number from 0 up to OutElastic, so a kind placed after that one
    // would not be tested here.
    for (int k = 0; k <= static_cast<int>(Ease::OutElastic); ++k) {
        EXPECT_NEAR(Evaluate(static_cast<Ease>(k), 0), 0, 1e-5) << k;
        EXPECT_NEAR(Evaluate(static_cast<Ease>(k), 1), 1, 1e-5) << k;
    }
    EXPECT_NEAR(Evaluate(Ease::InQuad, 0.5f), 0.25f, 1e-5);
    EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.0f) << "overshoots";
}

TEST_F(TweenTest, FloatReachesItsEndAndCompletesOnce) {
    float v = 0;
    int done = 0;
    e.tweens.Float(0, 10, 1.0f, [&](float x) { v = x; }).SetEase(Ease::Linear).OnComplete([&] { ++done; });
    Frames(5);
    EXPECT_NEAR(v, 5, 0.01);
    // Runs to 1.5 s, half a second past the end: the value must stop at exactly 10 and completion
    // must not repeat.
    Frames(10);
    EXPECT_FLOAT_EQ(v, 10);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(e.tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, YoyoGoesThereAndBack) {
    float v = 0;
    // The loop count counts single legs, each one second long: the first goes out to 1, the second
    // comes back to 0.
    e.tweens.Float(0, 1, 1.0f, [&](float x) { v = x; }).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    Frames(10);
    EXPECT_NEAR(v, 1, 0.01);
    Frames(5);
    EXPECT_NEAR(v, 0.5f, 0.01);
    // The total is now 2.1 s, just past the end of the second leg at 2 s, so rounding of the added
    // steps cannot leave the tween unfinished.
    Frames(6);
    EXPECT_NEAR(v, 0, 0.01);
    EXPECT_EQ(e.tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, KillWithOrWithoutCompleting) {
    float a = 0, b = 0;
    int aDone = 0, bDone = 0;
    auto ta = e.tweens.Float(0, 4, 1.0f, [&](float x) { a = x; }).OnComplete([&] { ++aDone; });
    auto tb = e.tweens.Float(0, 4, 1.0f, [&](float x) { b = x; }).OnComplete([&] { ++bDone; });
    Frames(2);
    // Killing with completion jumps to the end value and calls the completion callback at once.
    // Without it the value stays where 0.2 s had brought it and no callback comes.
    ta.Kill(true);
    tb.Kill(false);
    EXPECT_FLOAT_EQ(a, 4);
    EXPECT_EQ(aDone, 1);
    EXPECT_LT(b, 4);
    EXPECT_EQ(bDone, 0);
    // Two more seconds outlast the tween's own duration, which shows that neither kill leaves a
    // completion to fire later.
    Frames(20);
    EXPECT_EQ(aDone, 1);
    EXPECT_FALSE(ta.IsActive());
}

TEST_F(TweenTest, MovingAnObjectStopsWhenItIsDestroyed) {
    auto* obj = GameObject::Create("mover");
    auto t = e.tweens.MoveLocal(obj, {10, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Frames(3);
    EXPECT_NEAR(obj->localPosition().x, 3, 0.01);
    GameObject::Destroy(obj);
    // The handle is asked after further steps, which must also get by without touching the
    // destroyed object.
    Frames(2);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, ScaledTweensFreezeWithTimeUnscaledOnesDoNot) {
    float s = 0, u = 0;
    e.tweens.Float(0, 1, 1.0f, [&](float x) { s = x; }).SetEase(Ease::Linear);
    e.tweens.Float(0, 1, 1.0f, [&](float x) { u = x; }).SetEase(Ease::Linear).SetUnscaled();
    e.time.timeScale = 0;
    // Five frames are 0.5 s of unscaled time, half of the linear tween, while scaled time stays at
    // 0.
    Frames(5);
    EXPECT_FLOAT_EQ(s, 0);
    EXPECT_NEAR(u, 0.5f, 0.01);
}
