// Main loop, fixed steps, time scale, scheduler and streams.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/FrameTimes.h"

using namespace engine;

namespace {
// The engine is declared before the subscriptions, and members are destroyed in reverse order, so
// the callbacks registered in a test are dropped while the scheduler they belong to still exists.
struct Loop : ::testing::Test {
    // Input is begun before each step, the order of a real frame. With the default dt, 60 calls
    // make up one second of engine time.
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) {
            e.input.BeginFrame();
            e.Step(dt);
        }
    }
    Engine e;
    SubscriptionGroup subs;
};
}  // namespace

TEST_F(Loop, FiftyFixedStepsASecondAtAnyFrameRate) {
    int fixed = 0;
    e.scheduler.EveryFixedStep([&] { ++fixed; }).AddTo(subs);
    Frames(60);
    // One second at 60 frames gives 50 steps, so a step is 0.02 s and some frames run none. The
    // next second has 30 longer frames, some of which must run two steps to add another 50.
    EXPECT_EQ(fixed, 50);
    Frames(30, 1.0f / 30.0f);
    EXPECT_EQ(fixed, 100);
}

TEST_F(Loop, TimeScaleZeroFreezesScaledTimeFixedStepsAndScaledTimers) {
    int fixed = 0, scaled = 0, unscaled = 0, frames = 0;
    e.scheduler.EveryFixedStep([&] { ++fixed; }).AddTo(subs);
    e.scheduler.Interval(0.5f, [&] { ++scaled; }).AddTo(subs);
    e.scheduler.Interval(0.5f, [&] { ++unscaled; }, TimeKind::Unscaled).AddTo(subs);
    e.scheduler.EveryFrame([&] { ++frames; }).AddTo(subs);
    e.time.timeScale = 0;
    Frames(120);
    EXPECT_EQ(fixed, 0);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(e.time.time, 0.0);
    // Two seconds of unscaled time passed (120 frames of 1/60 s), which holds four periods of 0.5
    // s.
    EXPECT_EQ(unscaled, 4);
    EXPECT_EQ(frames, 120) << "frames go on while time stands still";
    e.time.timeScale = 1;
    Frames(60);
    // The two frozen seconds are not made up for: one running second gives two timer calls and 50
    // fixed steps, as if the pause had not happened.
    EXPECT_EQ(scaled, 2);
    EXPECT_EQ(fixed, 50);
}

TEST_F(Loop, IntervalsDelaysAndDisposal) {
    std::vector<double> fired;
    // Held by itself rather than in the group, because the test ends it by hand below.
    auto interval = e.scheduler.Interval(1.0f, [&] { fired.push_back(e.time.time); });
    int delays = 0;
    e.scheduler.Delay(0.5f, [&] { ++delays; }).AddTo(subs);
    Frames(60 * 3);
    ASSERT_EQ(fired.size(), 3u);
    // The tolerance covers a frame of about 0.0167 s, since a timer can fire only when a frame is
    // stepped.
    EXPECT_NEAR(fired[0], 1.0, 0.02);
    EXPECT_NEAR(fired[2], 3.0, 0.02);
    EXPECT_EQ(delays, 1);
    interval.Dispose();
    Frames(120);
    EXPECT_EQ(fired.size(), 3u);
    // The delay's subscription is still in the group, yet it no longer counts: a delay leaves the
    // scheduler once it has fired.
    EXPECT_EQ(e.scheduler.ActiveCount(), 0u);
}

TEST_F(Loop, DisposingAGroupStopsEverythingInIt) {
    int n = 0;
    {
        SubscriptionGroup g;
        e.scheduler.EveryFrame([&] { ++n; }).AddTo(g);
        e.scheduler.Interval(0.1f, [&] { ++n; }).AddTo(g);
        Frames(1);
    }
    int before = n;
    // Half a second is long enough for both callbacks to have fired had either outlived the group.
    Frames(30);
    EXPECT_EQ(n, before);
}

TEST(Stream, PublishesToCurrentSubscribersWithoutReplay) {
    Subject<int> s;
    std::vector<std::string> got;
    s.OnNext(1);  // nobody listens: lost
    auto a = s.Subscribe([&](const int& v) { got.push_back("a" + std::to_string(v)); });
    Subscription late;
    auto b = s.Subscribe([&](const int& v) {
        got.push_back("b" + std::to_string(v));
        // Joins during a publication: hears only the next one.
        if (!late) late = s.Subscribe([&](const int& w) { got.push_back("c" + std::to_string(w)); });
    });
    // The observers run in the order they subscribed, giving a2 then b2. The third one joins while
    // 2 is being delivered, so it first hears 3, after b.
    s.OnNext(2);
    a.Dispose();
    s.OnNext(3);
    EXPECT_EQ(got, (std::vector<std::string>{"a2", "b2", "b3", "c3"}));
    // The disposed observer is gone from the count; b and the late one remain.
    EXPECT_EQ(s.ObserverCount(), 2u);
}

TEST(Stream, DisposedDuringPublicationIsNotCalledAfterwards) {
    Subject<int> s;
    int bCalls = 0;
    // Declared ahead of the first observer, whose callback captures it by reference, and filled in
    // afterwards. The first observer runs first, so it removes the second before its turn in the
    // same publication.
    Subscription b;
    auto a = s.Subscribe([&](const int&) { b.Dispose(); });
    b = s.Subscribe([&](const int&) { ++bCalls; });
    s.OnNext(1);
    EXPECT_EQ(bCalls, 0);
}

// The frame log: every step is a frame, a save timed inside it (nested or not) marks it, and the
// summaries are nearest-rank percentiles over the kept frames.
TEST_F(Loop, FrameTimesKeepEachFrameAndTellSavingFramesApart) {
    // The log is shared state reached through Get(), so the test clears it at the start and leaves
    // it off and empty at the end for whatever runs next.
    FrameTimes& t = FrameTimes::Get();
    t.Clear();
    Frames(3); // off: nothing kept
    t.NextFrame();
    EXPECT_EQ(t.Report()["frames"], 0);

    t.SetEnabled(true);
    int frame = 0;
    e.scheduler.EveryFrame([&] {
        // Every tenth frame saves, so 100 frames split into 10 saving and 90 others.
        if (++frame % 10 != 0) return;
        FrameTimes::Scope save(FrameTimes::Save);
        FrameTimes::Scope inner(FrameTimes::Save); // the record saved inside the world's save
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }).AddTo(subs);
    Frames(100);
    t.NextFrame();
    nlohmann::json r = t.Report();
    EXPECT_EQ(r["frames"], 100);
    EXPECT_EQ(r["save"]["frames"], 10);
    EXPECT_EQ(r["savingFrame"]["frames"], 10);
    EXPECT_EQ(r["otherFrame"]["frames"], 90);
    EXPECT_GE(r["save"]["p50"].get<double>(), 2.0);
    EXPECT_LT(r["save"]["p50"].get<double>(), 4.0 + 2.0 * 2) << "timed once, not once per nested scope";
    // The save runs in a scheduler callback inside the update, so the longest update cannot be
    // shorter than the longest save.
    EXPECT_GE(r["update"]["max"].get<double>(), r["save"]["max"].get<double>());
    EXPECT_GT(r["saveFrameExtraP50"].get<double>(), 1.5);

    // Nearest rank over known values: 1..100 ms of drawing.
    t.Clear();
    // Added from longest to shortest, so the summary has to order the values itself. Of 100 values
    // the p50 is the 50th smallest, 50 ms, and the p99 the 99th, 99 ms.
    for (int ms = 100; ms >= 1; --ms) {
        t.Add(FrameTimes::Render, ms);
        t.NextFrame();
    }
    FrameTimes::Summary s = t.Of(FrameTimes::Render);
    EXPECT_EQ(s.frames, 100u);
    EXPECT_EQ(s.p50, 50);
    EXPECT_EQ(s.p99, 99);
    EXPECT_EQ(s.max, 100);
    t.SetEnabled(false);
    t.Clear();
}
