// Input frames and the headless input script.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputScript.h"

using namespace engine;

TEST(Input, TouchPhasesAdvanceFrameByFrame) {
    Input in;
    in.FeedTouch(3, TouchPhase::Began, {10, 20});
    // Fed events become readable with BeginFrame, so each step here feeds first and then begins
    // the frame.
    in.BeginFrame();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(in.GetTouch(0).fingerId, 3);
    // No event was fed, so the finger is still down and its phase settles from Began to
    // Stationary.
    in.BeginFrame();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
    in.FeedTouch(3, TouchPhase::Moved, {15, 20});
    in.BeginFrame();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
    // The delta is measured from the last known position: 15 - 10 gives 5 across and 0 down.
    EXPECT_EQ(in.GetTouch(0).deltaPosition, Vec2(5, 0));
    in.FeedTouch(3, TouchPhase::Ended, {15, 20});
    in.BeginFrame();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    // An ended touch stays listed for one frame so that the end can be seen, and is then removed.
    in.BeginFrame();
    EXPECT_EQ(in.touchCount(), 0);
}

TEST(Input, KeyAndMouseEdgesLastOneFrame) {
    Input in;
    in.FeedKey(Key::Space, true);
    in.FeedMouseButton(0, true, {1, 2});
    in.BeginFrame();
    EXPECT_TRUE(in.GetKeyDown(Key::Space));
    EXPECT_TRUE(in.GetKey(Key::Space));
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    in.BeginFrame();
    EXPECT_FALSE(in.GetKeyDown(Key::Space));
    EXPECT_TRUE(in.GetKey(Key::Space));
    in.FeedKey(Key::Space, false);
    in.BeginFrame();
    EXPECT_TRUE(in.GetKeyUp(Key::Space));
    EXPECT_FALSE(in.GetKey(Key::Space));
}

TEST(InputScript, TapsWaitsAndCustomCommands) {
    Input in;
    InputScript s;
    std::vector<std::string> seen;
    // The arguments come without the command name, so "mark one" arrives with "one" as its first
    // entry.
    s.AddCommand("mark", [&](const std::vector<std::string>& a) {
        seen.push_back(a.empty() ? "" : a[0]);
        return !a.empty();
    });
    ASSERT_TRUE(s.Parse("# comment\ntap 100 200\nwait frames 2\nmark one\nkey press space\nmark two\n", nullptr));
    std::vector<TouchPhase> phases;
    for (int frame = 0; frame < 8; ++frame) {
        // The script feeds the input, so it runs ahead of BeginFrame and its events show in the
        // same pass.
        s.RunFrame(in, 1.0f / 60);
        in.BeginFrame();
        if (in.touchCount()) phases.push_back(in.GetTouch(0).phase);
    }
    EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended}));
    EXPECT_EQ(seen, (std::vector<std::string>{"one", "two"}));
    EXPECT_TRUE(s.finished());
    EXPECT_TRUE(s.error().empty()) << s.error();
}

TEST(InputScript, BadLinesStopWithTheirLineNumber) {
    Input in;
    for (const char* text : {"wait forever", "tap 1", "key press nosuchkey", "frobnicate 3"}) {
        InputScript s;
        ASSERT_TRUE(s.Parse(std::string("wait frames 0\n") + text, nullptr));
        // Two runs are allowed because the fault may surface in either; && stops at the first that
        // fails.
        EXPECT_FALSE(s.RunFrame(in, 1.0f / 60) && s.RunFrame(in, 1.0f / 60)) << text;
        EXPECT_NE(s.error().find("line 2"), std::string::npos) << text << ": " << s.error();
    }
}
