// The tutorial of level 1 played by input scripts through the real overlay: every tap on the cut-out
// the tutorial points at, every walk a finger held on the joystick through its cut-out.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/GameApp.h"
#include "core/GameSettings.h"
#include "engine/input/InputScript.h"
#include "engine/util/Random.h"
#include "platform/HeadlessRunner.h"
#include "support/ErrorLogCheck.h"
#include "support/GameFixture.h"
#include "support/ScriptRun.h"

namespace {

// Play drives a whole run and leaves one JSON dump per named stage in a folder; the tests then
// read those dumps through Stage, so Play has to come first in each test.
class TutorialPlaythrough : public bwtest::GameFixture {
  protected:
    void TearDown() override {
        // The pointer is null until Play swaps the source, so a run that stops earlier has nothing
        // to put back. The random source is shared beyond this test, hence the restore before the
        // fixture's own teardown.
        if (savedRandom) engine::Random::SetSource(std::move(savedRandom));
        GameFixture::TearDown();
    }
    // Plays a script from tests/levels/scripts on level 1 of a new record with the tutorial setting on.
    void Play(const std::string& name) {
        bwtest::ErrorLogCheck errors;  // the whole run, start-up included
        // Set before the boot so that start-up and the level start both run with it on.
        GameSettings::Get().tutorial = true;
        BootAndLoad();
        // SetSource hands back the source it replaces; it is kept for TearDown.
        savedRandom = engine::Random::SetSource(std::make_unique<engine::ScriptedRandom>());
        AppOptions start;
        start.start = "level";
        start.startLevel = 1;
        ApplyStartFlag(start);
        out = dataDir / "stages";
        bwtest::PlayScriptFile(engine(), std::string(BW_SOURCE_DIR) + "/tests/levels/scripts/" + name, out,
                               /*drawless=*/true);
        // A fatal assertion returns only from the helper it fails in, so Play has to ask for it
        // here before judging the log.
        if (HasFatalFailure()) return;
        errors.ExpectNoErrors();
    }
    nlohmann::json Stage(const std::string& name) { return bwtest::ReadStage(out, name); }
    std::unique_ptr<engine::RandomSource> savedRandom;
    std::filesystem::path out;
};

TEST_F(TutorialPlaythrough, TheWholeTutorialThenTheFlag) {
    Play("tutorial.script");
    // Each stage is dumped when its step's pointer shows; step 3 stores step 4 at once.
    struct Expect {
        const char* stage;
        // stored is the step the record holds, running the one in progress; 0 means none is
        // running.
        int stored, running;
    };
    for (const Expect& e : {Expect{"step1", 1, 1}, Expect{"step2", 2, 2}, Expect{"step3", 4, 0},
                            Expect{"step4", 4, 4}, Expect{"step5", 5, 5}, Expect{"step6", 6, 6},
                            Expect{"step7", 7, 7}, Expect{"step8", 8, 8}, Expect{"step9", 9, 9},
                            Expect{"step10", 10, 10}}) {
        SCOPED_TRACE(e.stage);
        nlohmann::json g = Stage(e.stage)["guide"];
        // Stops at a stage without guide data, where get<bool>() below would throw on a null value
        // instead of failing plainly.
        ASSERT_TRUE(g.is_object());
        EXPECT_EQ(g["storedStep"], e.stored);
        EXPECT_EQ(g["runningStep"], e.running);
        EXPECT_TRUE(g["overlayOpen"].get<bool>());
        EXPECT_TRUE(g["main"]["shown"].get<bool>());
    }
    EXPECT_TRUE(Stage("step7")["guide"]["minor"]["shown"].get<bool>());
    nlohmann::json done = Stage("done");
    // One past the tenth step: the stored value that goes with a complete tutorial.
    EXPECT_EQ(done["guide"]["storedStep"], 11);
    EXPECT_TRUE(done["guide"]["complete"].get<bool>());
    EXPECT_FALSE(done["guide"]["overlayOpen"].get<bool>());
    // The tutorial ends while the level is still being played; the win comes later, in the "end"
    // stage.
    EXPECT_EQ(done["game"]["state"], "Processing");
    nlohmann::json end = Stage("end");
    EXPECT_EQ(end["game"]["state"], "Finished");
    EXPECT_TRUE(end["game"]["isWin"].get<bool>());
}

TEST_F(TutorialPlaythrough, PlayedWithAGameControllerToTheFlag) {
    Play("tutorial_pad.script");
    for (int step = 1; step <= 10; ++step) {
        SCOPED_TRACE(step);
        nlohmann::json g = Stage("step" + std::to_string(step))["guide"];
        ASSERT_TRUE(g.is_object());
        // Step 3 has no running step while its pointer shows, as in the tap-driven run.
        EXPECT_EQ(g["runningStep"], step == 3 ? 0 : step);
        // Pad input goes to the guide at every step and has to be back on "play" once the tutorial
        // is done.
        EXPECT_EQ(Stage("step" + std::to_string(step))["pad"]["route"], "guide");
    }
    nlohmann::json done = Stage("done");
    EXPECT_TRUE(done["guide"]["complete"].get<bool>());
    EXPECT_FALSE(done["guide"]["overlayOpen"].get<bool>());
    EXPECT_EQ(done["pad"]["route"], "play");
    nlohmann::json end = Stage("end");
    EXPECT_EQ(end["game"]["state"], "Finished");
    EXPECT_TRUE(end["game"]["isWin"].get<bool>());
}

TEST_F(TutorialPlaythrough, SkippedAtStepThreeTheLevelPlaysOn) {
    Play("tutorial-skip.script");
    nlohmann::json before = Stage("step3")["guide"];
    // Already 4 at step 3, so the skip has to move the stored step from 4 straight to 11 and close
    // the overlay, leaving a level that can still be won.
    EXPECT_EQ(before["storedStep"], 4);
    EXPECT_TRUE(before["overlayOpen"].get<bool>());
    nlohmann::json skipped = Stage("skipped");
    EXPECT_EQ(skipped["guide"]["storedStep"], 11);
    EXPECT_TRUE(skipped["guide"]["complete"].get<bool>());
    EXPECT_FALSE(skipped["guide"]["overlayOpen"].get<bool>());
    EXPECT_EQ(skipped["guide"]["runningStep"], 0);
    nlohmann::json end = Stage("end");
    EXPECT_EQ(end["game"]["state"], "Finished");
    EXPECT_TRUE(end["game"]["isWin"].get<bool>());
}

}  // namespace
