// The game state machine, its clock and the time formatting.
#include <gtest/gtest.h>

#include "core/GameService.h"
#include "data/UserDataService.h"
#include "support/GameFixture.h"

using bwtest::GameFixture;

namespace {
struct GameState : GameFixture {
    void SetUp() override {
        BootAndLoad();
        FloorUnderStartPoint();
        gs = launcher().GetService<GameService>();
        // Subscribed after the boot and load, so the list holds only the changes the test itself
        // causes.
        gs->SubOnGameStateChange([this](const eGameState& s) { seen.push_back(s); }).AddTo(subs);
    }
    GameService* gs = nullptr;
    std::vector<eGameState> seen;
    // Declared after the list, so it is destroyed before it; the subscribed callback writes to
    // that list.
    engine::SubscriptionGroup subs;
};
}  // namespace

TEST_F(GameState, TransitionsPublishTheNewStateAfterSettingIt) {
    eGameState during = eGameState::NotStarted;
    // The callback reads the service's field instead of its argument, so the test passes only if
    // the state is stored before it is published.
    gs->SubOnGameStateChange([&](const eGameState&) { during = gs->gameState; }).AddTo(subs);
    gs->GameProcessing(true);
    EXPECT_EQ(during, eGameState::Processing);
    EXPECT_TRUE(gs->isSandBox);
    gs->GameFinished(false);
    gs->GameNotStarted();
    EXPECT_EQ(seen, (std::vector<eGameState>{eGameState::Processing, eGameState::Finished, eGameState::NotStarted}));
}

TEST_F(GameState, ASecondFinishIsIgnored) {
    gs->GameProcessing(false);
    gs->GameFinished(true);
    gs->GameFinished(false);
    // The second call asks for a loss, yet the win stands. The two recorded states are Processing
    // and the first Finished.
    EXPECT_TRUE(gs->isWin);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(GameState, TheClockCountsWholeSecondsOfPlayOnly) {
    StepSeconds(3);
    EXPECT_EQ(gs->gameTime, 0) << "not started";
    gs->GameProcessing(false);
    // Three and a half seconds of play read as 3: the half second does not show until a whole
    // second is full.
    StepSeconds(3.5f);
    EXPECT_EQ(gs->gameTime, 3);
    // With a time scale of 0 the five stepped seconds add nothing to the clock, although the game
    // state is still Processing.
    engine().time.timeScale = 0;  // paused
    StepSeconds(5);
    EXPECT_EQ(gs->gameTime, 3);
    engine().time.timeScale = 1;
    gs->GameFinished(false);
    StepSeconds(2);
    EXPECT_EQ(gs->gameTime, 3) << "keeps its value while finished";
    // The reset happens inside the call, so the clock and the formatted finish time are already
    // zero with no frame stepped in between.
    gs->GameProcessing(false);
    EXPECT_EQ(gs->gameTime, 0) << "processing again restarts it";
    EXPECT_EQ(gs->GetGameFinishTime(), "00:00");
}

TEST_F(GameState, ProcessingAgainPublishesAgain) {
    gs->GameProcessing(false);
    gs->GameProcessing(false);
    // Unlike a second finish, a repeated start is not swallowed: listeners hear Processing once
    // per call.
    EXPECT_EQ(seen, (std::vector<eGameState>{eGameState::Processing, eGameState::Processing}));
}

TEST(FloatToTime, EveryFormatKey) {
    struct Case {
        float t;
        const char* key;
        const char* want;
    };
    // Fractions are cut, not rounded: 7.456 with two decimals gives 07:45, not 07:46. Keys without
    // a minutes part drop whole minutes, so 125.5 becomes 05:5, while keys with one never roll
    // over into hours, so 6000 seconds become 100:00. A key that is not known gives the text
    // "error" instead of throwing.
    const Case cases[] = {
        {7.456f, "00.0", "07:4"},        {7.456f, "#0.0", "7:4"},          {7.456f, "00.00", "07:45"},
        {7.456f, "00.000", "07:456"},    {7.456f, "#00.000", "07:456"},    {75, "#0:00", "1:15"},
        {75, "#00:00", "01:15"},         {6000, "#00:00", "100:00"},       {59, "#00:00", "00:59"},
        {3599, "#00:00", "59:59"},       {67.25f, "0:00.0", "1:07.2"},     {67.25f, "#0:00.0", "1:07.2"},
        {7.456f, "0:00.00", "0:07.45"},  {7.456f, "#0:00.00", "0:07.45"},  {7.456f, "0:00.000", "0:07.456"},
        {7.456f, "#0:00.000", "0:07.456"}, {125.5f, "00.0", "05:5"},       {7.456f, "mm:ss", "error"},
    };
    for (const Case& c : cases) EXPECT_EQ(GameService::FloatToTime(c.t, c.key), c.want) << c.t << " " << c.key;
}
