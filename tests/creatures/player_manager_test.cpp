// The player's life cycle: survival damage over seconds of play, the one-time preparation, and the
// skin figure worn at the start of play.
#include <gtest/gtest.h>

#include "data/SkinServices.h"
#include "tests/creatures/CreatureFixture.h"

namespace {

class PlayerManagerTest : public creaturetest::CreatureFixture {
  protected:
    // Gives an empty name when no figure is worn, so a missing figure shows up as a failed
    // comparison and not as a crash.
    std::string Figure() {
        engine::GameObject* f = player->currentSkinInstance.Get();
        return f ? f->name() : std::string();
    }
};

// One hit point goes for each five seconds of play. The 12 s before the start and the 20 s of
// pause must not count, so the first point goes at 4.9 + 0.2 = 5.1 s. At 14.8 s one point is left,
// and at 15 s the last one goes.
TEST_F(PlayerManagerTest, WithoutFoodThreeHitPointsLastFifteenSecondsOfPlay) {
    StepSeconds(12);  // before play: nothing counts
    StartLevel();
    player->currentHP = 3;
    StepSeconds(4.9f);
    EXPECT_FLOAT_EQ(player->currentHP, 3);
    engine().time.timeScale = 0;  // paused
    StepSeconds(20);
    engine().time.timeScale = 1;
    EXPECT_FLOAT_EQ(player->currentHP, 3) << "paused time does not count";
    StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(player->currentHP, 2);
    // The HUD gets a share of the full hit points. -1 can't be such a share, so a value that was
    // never sent fails.
    EXPECT_FLOAT_EQ(hpShown.value_or(-1), 2 / player->maxHP);
    StepSeconds(9.7f);
    EXPECT_FALSE(player->isDead);
    StepSeconds(0.2f);
    EXPECT_TRUE(player->isDead);
    EXPECT_TRUE(game->IsFinished());
}

// Four seconds pass in the first level. If they carried over, the loss would come one second into
// the next level; instead 4.9 s must pass without one.
TEST_F(PlayerManagerTest, AChangeOfStateRestartsTheSurvivalCount) {
    StartLevel();
    player->currentHP = 10;
    StepSeconds(4);
    game->GameFinished(true);
    game->GameProcessing(false);  // the next level
    player->currentHP = 10;
    StepSeconds(4.9f);
    EXPECT_FLOAT_EQ(player->currentHP, 10) << "the count started again";
    StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(player->currentHP, 9);
}

TEST_F(PlayerManagerTest, ThePlayerIsPreparedOnceThoughFiguresArriveAgain) {
    StartLevel();
    ASSERT_FALSE(manager->isInit);
    player->currentHP = 7;  // a second preparation would fill it again
    engine::GameObject* before = player->currentSkinInstance.Get();
    user->userData->hasSkins = {0, 3};
    user->userData->currentSkin = 3;
    // Asked for twice, with steps after each request for the figure to arrive, so a preparation
    // tied to its arrival would run again here.
    manager->UpdatePlayerSkin();
    Step(3);
    manager->UpdatePlayerSkin();
    Step(3);
    EXPECT_FLOAT_EQ(player->currentHP, 7);
    EXPECT_NE(player->currentSkinInstance.Get(), before);
    // Skins count from 0 in the record and from 1 in the figure names, so skin 3 is Varrow04.
    EXPECT_EQ(Figure(), "Varrow04");
    EXPECT_TRUE(player->animator && player->animator->gameObject() == player->currentSkinInstance.Get())
        << "the new figure's animation controller drives the player";
    EXPECT_TRUE(player->playerWeaponSprite) << "the weapon sprite is the new figure's sword";
}

// The skin on trial is worn for the game but not written to the record. A try-out happens when the
// selected skin is 0 and some skin is not owned; the player then wears that one.
TEST_F(PlayerManagerTest, TheDefaultSkinTriesOutANotOwnedSkinAtTheStartOfPlay) {
    struct Case {
        int32_t selected;
        bool ownsAll;
        const char* figure;
    } cases[] = {
        {0, false, "Varrow02"},  // the draw answers 0: the first skin not owned, skin 1
        {5, false, "Varrow06"},  // its own skin
        {0, true, "Varrow01"},   // nothing left to try: its own
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.figure);
        user->userData->currentSkin = c.selected;
        user->userData->hasSkins = {0, c.selected};
        // Adds skins 1 to 11, which together with 0 makes the full set of twelve.
        if (c.ownsAll)
            for (int32_t s = 1; s < 12; ++s) user->userData->hasSkins.push_back(s);
        manager->UpdatePlayerSkin();
        Step(2);
        game->GameProcessing(false);
        Step(3);
        EXPECT_EQ(Figure(), c.figure);
        EXPECT_EQ(user->userData->currentSkin, c.selected) << "the record keeps its skin";
        game->GameFinished(false);
        Step();
    }
}

} // namespace
