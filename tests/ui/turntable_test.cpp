// The lucky wheel: the weighted draw over the slots' current steps, the ladders, the grant, the
// pictures, and the spin in the window (paid by a video, the won slot ending under the pointer, the
// prize list after it).
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "data/ItemService.h"
#include "data/LanguageService.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/util/Random.h"
#include "ui/TurntableService.h"
#include "ui/UI_Turntable.h"
#include "ui/UI_TurntableItem.h"
#include "ui/UI_TurntableReward.h"

namespace {

// Slot 0 weighs 1 and slot 7 weighs 3; slots 1 to 6 weigh nothing. Slot 7 has two steps.
const char* kEdgeTable = R"({"configs": [
  {"ID": 10, "Rewards": ["0,0,20"], "Weights": 1, "TurntablePoint": 0},
  {"ID": 20, "Rewards": ["0,0,1"], "Weights": 0, "TurntablePoint": 1},
  {"ID": 30, "Rewards": ["0,0,10"], "Weights": 0, "TurntablePoint": 2},
  {"ID": 40, "Rewards": ["0,0,11"], "Weights": 0, "TurntablePoint": 3},
  {"ID": 50, "Rewards": ["0,0,50"], "Weights": 0, "TurntablePoint": 4},
  {"ID": 60, "Rewards": ["0,0,51"], "Weights": 0, "TurntablePoint": 5},
  {"ID": 70, "Rewards": ["1,4,1", "0,0,5"], "Weights": 0, "TurntablePoint": 6},
  {"ID": 80, "Rewards": ["0,0,7"], "Weights": 3, "TurntablePoint": 7},
  {"ID": 81, "Rewards": ["0,0,9"], "Weights": 3, "TurntablePoint": 7}
]})";

// Fixture for the wheel tests. BootWheel must run first in each test, since the other helpers use
// the two pointers it sets. Both are borrowed: the service belongs to the launcher, and the
// scripted source belongs to engine::Random once it is handed over.
class Wheel : public bwtest::MenuFixture {
  protected:
    // The random source is global to the engine, so it is taken out before the base tears the game
    // down. Left in place, it would carry queued or fallback values into the next test.
    void TearDown() override {
        engine::Random::SetSource(nullptr);
        MenuFixture::TearDown();
    }
    // With no table the wheel keeps the configuration the game booted with. An ASSERT that fails
    // in here returns from this helper only; the calling test goes on.
    void BootWheel(const char* table = nullptr) {
        BootGame();
        wheel = launcher().GetService<TurntableService>();
        ASSERT_NE(wheel, nullptr);
        if (table) UseTable(table);
        // The raw pointer is taken before the move, because afterwards the unique_ptr is empty.
        // The source goes in after booting and reading the table, so draws made while booting
        // cannot use up values a test queues.
        auto source = std::make_unique<engine::ScriptedRandom>();
        random = source.get();
        engine::Random::SetSource(std::move(source));
    }
    // Replaces the rows but not the player's recorded steps, so a slot already won starts the new
    // table at the step it had reached. The clearing keeps rows of the earlier table out of the
    // new one.
    void UseTable(const char* table) {
        wheel->turntableConfigsDIC.clear();
        wheel->ReadTurntableConfigs(table);
    }
    // Draws with the next integer draw forced to r, then grants.
    int32_t Win(int r) {
        // The two overloads form a pair: the one taking a vector draws and remembers the slot in
        // turntableResult, the one without arguments pays that slot. The draw has to come first,
        // as a grant with nothing drawn does nothing.
        random->QueueInt(r);
        std::vector<std::string> prizes;
        int32_t slot = wheel->GetTurntableResult(prizes);
        wheel->GetTurntableResult();
        return slot;
    }
    UI_Turntable* OpenWheel() { return Open<UI_Turntable>(); }
    // The count starts at -1 so that a call which leaves it unwritten shows up in the string. Zero
    // would not do, because bundles really answer 0.
    std::string Icon(int32_t slot) {
        std::string sprite;
        int32_t count = -1;
        wheel->GetTurntableItemRewardsIconAndCount(slot, sprite, count);
        return sprite + "/" + std::to_string(count);
    }

    TurntableService* wheel = nullptr;
    engine::ScriptedRandom* random = nullptr;
};

TEST_F(Wheel, TheDrawWalksTheCurrentWeightsAndNeverPicksAWeightlessSlot) {
    BootWheel(kEdgeTable);
    // Only the row of each slot's current step counts: 1 for slot 0 and 3 for the first row of
    // slot 7. Adding the second row of slot 7 as well would give 7.
    ASSERT_EQ(wheel->TotalWeight(), 4);
    const struct {
        int r;
        int32_t slot;
    } cases[] = {{0, 0}, {1, 7}, {2, 7}, {3, 7}};
    // The weights are walked in slot order. Slot 0 covers r = 0, slots 1 to 6 cover nothing, and
    // slot 7 covers 1 to 3. These draws are not granted, so no slot climbs a step between the
    // cases.
    for (auto c : cases) {
        SCOPED_TRACE(c.r);
        random->QueueInt(c.r);
        std::vector<std::string> prizes;
        EXPECT_EQ(wheel->GetTurntableResult(prizes), c.slot);
        EXPECT_EQ(wheel->turntableResult, c.slot);
        EXPECT_EQ(prizes, wheel->GetTurntableItemRewards(c.slot));
    }
    // Every r of the range lands on slot 0 or 7: the six weightless slots are never drawn.

    // Weights are per step: once slot 0 climbs to a step of weight 0 it drops out of the draw.
    UseTable(R"({"configs": [
      {"ID": 1, "Rewards": ["0,0,20"], "Weights": 1, "TurntablePoint": 0},
      {"ID": 2, "Rewards": ["0,0,30"], "Weights": 0, "TurntablePoint": 0},
      {"ID": 3, "Rewards": ["0,0,7"], "Weights": 3, "TurntablePoint": 7}]})");
    // Winning slot 0 moves it to its row of weight 0, so the total falls from 1 + 3 = 4 to 3. The
    // same r = 0 then passes slot 0 by and lands on slot 7.
    EXPECT_EQ(Win(0), 0);
    EXPECT_EQ(wheel->TotalWeight(), 3);
    EXPECT_EQ(Win(0), 7);
}

TEST_F(Wheel, ASlotAtItsLastStepRepeatsItWhileItsCounterKeepsRising) {
    BootWheel(kEdgeTable);
    const int32_t gold = data->gold;
    // r = 1 lies just past the weight of slot 0, so each win goes to slot 7. The first pays 7 from
    // step 0, the next two pay 9 from step 1, the last one there is.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Win(1), 7);
    // Two methods of the same name answer differently here: the user service returns the raw
    // number of wins, the wheel service holds that number to the last row's index. Three wins over
    // two rows give 3 and 1.
    EXPECT_EQ(user->GetTurntableStep(7), 3) << "the record counts every win";
    EXPECT_EQ(wheel->GetTurntableStep(7), 1) << "the last step is held";
    EXPECT_EQ(wheel->GetTurntableItemRewards(7), std::vector<std::string>{"0,0,9"});
    EXPECT_EQ(data->gold, gold + 7 + 9 + 9);
    // The event carries the ID of the row that was paid, not the slot number, so it must be chosen
    // before the step advances. The repeated last step sends the same name twice.
    EXPECT_EQ(Events(), (std::vector<std::string>{"AD_FortuneWheel_80", "AD_FortuneWheel_81", "AD_FortuneWheel_81"}));
    // Paying resets the remembered slot to -1, which keeps a second grant from paying the same
    // draw again.
    EXPECT_EQ(wheel->turntableResult, -1);
}

TEST_F(Wheel, TheGrantPaysGoldSkinsAndRecipesAndIgnoresOtherKinds) {
    // A prize reads type,id,count: type 0 is gold, 1 a skin, 2 a recipe. The unknown type 9 and
    // the unreadable text come last, and neither may change the gold or stop the row from being
    // granted.
    BootWheel(R"({"configs": [
      {"ID": 5, "Rewards": ["0,0,25", "1,6,1", "2,19,1", "9,9,9", "bad"], "Weights": 1, "TurntablePoint": 3}]})");
    const int32_t gold = data->gold;
    std::vector<int32_t> published;
    engine::SubscriptionGroup subs;
    // The group is declared after the vector, so it is destroyed before the vector its callback
    // writes to. Subscribing publishes nothing by itself: the list ends up with the single value
    // sent by the grant.
    user->SubGoldChange([&](const int32_t& g) { published.push_back(g); }).AddTo(subs);
    EXPECT_EQ(Win(0), 3);
    EXPECT_EQ(data->gold, gold + 25);
    EXPECT_EQ(published, std::vector<int32_t>{gold + 25});
    EXPECT_TRUE(user->HasSkin(6));
    EXPECT_NE(std::find(data->UnlockBlocks.begin(), data->UnlockBlocks.end(), 19), data->UnlockBlocks.end());
    EXPECT_EQ(user->GetTurntableStep(3), 1);
    EXPECT_TRUE(Sent("AD_FortuneWheel_5"));

    // Nothing drawn: a grant does nothing.
    wheel->GetTurntableResult();
    EXPECT_EQ(data->gold, gold + 25);
    EXPECT_EQ(user->GetTurntableStep(3), 1);
}

TEST_F(Wheel, FaultyRowsAreNamedAndLeftOutOrTamed) {
    BootWheel();
    // Drops what booting logged, so the messages checked below can only come from this table.
    log.Clear();
    UseTable(R"({"configs": [
      {"ID": 1, "Rewards": ["0,0,20"], "Weights": -5, "TurntablePoint": 0},
      {"ID": 2, "Rewards": ["0,0,30"], "Weights": 4, "TurntablePoint": 9},
      {"ID": 1, "Rewards": ["0,0,40"], "Weights": 4, "TurntablePoint": 0},
      {"ID": 3, "Rewards": ["0,0", "0,0,6"], "Weights": 2, "TurntablePoint": 7}]})");
    EXPECT_TRUE(log.ContainsFragment(engine::LogLevel::Error, "negative weight"));
    EXPECT_TRUE(log.ContainsFragment(engine::LogLevel::Error, "slot 9"));
    EXPECT_TRUE(log.ContainsFragment(engine::LogLevel::Error, "row ID 1 is repeated"));
    EXPECT_TRUE(log.ContainsFragment(engine::LogLevel::Error, "\"0,0\" is not type,id,count"));
    ASSERT_EQ(wheel->turntableConfigsDIC.count(9), 0u);
    ASSERT_EQ(wheel->turntableConfigsDIC[0].size(), 1u) << "the repeated row is left out";
    // The -5 counts as 0, and both rows of weight 4 are left out, one for its slot and one for its
    // repeated ID. That leaves the 2 of slot 7, so r = 0 already lands there.
    EXPECT_EQ(wheel->TotalWeight(), 2) << "a negative weight counts as nothing";
    const int32_t gold = data->gold;
    EXPECT_EQ(Win(0), 7);
    EXPECT_EQ(data->gold, gold + 6) << "the readable prize of the row is still paid";
}

TEST_F(Wheel, PicturesFollowThePrizeKindAndTheSizeOfAGoldPile) {
    BootWheel(kEdgeTable);
    const auto& art = wheel->turntableAssetConfigs;
    ASSERT_GE(art.turntableGoldSprites.size(), 4u);
    ASSERT_GE(art.turntableRootSprites.size(), 3u);
    // Gold piles of 1, 10, 11, 50 and 51 stand in slots 1 to 5.
    EXPECT_EQ(Icon(1), art.turntableGoldSprites[0] + "/1");
    EXPECT_EQ(Icon(2), art.turntableGoldSprites[1] + "/10");
    EXPECT_EQ(Icon(3), art.turntableGoldSprites[2] + "/11");
    EXPECT_EQ(Icon(4), art.turntableGoldSprites[2] + "/50");
    EXPECT_EQ(Icon(5), art.turntableGoldSprites[3] + "/51");
    // A slot with several prizes shows a bundle picture and the count 0, since no single number
    // fits a mixed bundle.
    EXPECT_EQ(Icon(6), art.turntableRootSprites[0] + "/0") << "two prizes: the small bundle";

    UseTable(R"({"configs": [
      {"ID": 1, "Rewards": ["0,0,1", "0,0,2", "1,1,1"], "Weights": 1, "TurntablePoint": 0},
      {"ID": 2, "Rewards": ["1,9,1"], "Weights": 1, "TurntablePoint": 1},
      {"ID": 3, "Rewards": ["2,19,1"], "Weights": 1, "TurntablePoint": 2}]})");
    EXPECT_EQ(Icon(0), art.turntableRootSprites[1] + "/0") << "three prizes: the large bundle";
    // A lone skin shows a shared root picture on the wheel; the skin's own portrait appears only
    // in the prize list checked further down.
    EXPECT_EQ(Icon(1), art.turntableRootSprites[2] + "/1");
    auto* items = launcher().GetService<ItemService>();
    // Recipe ids count from 1 while the composites list counts from 0, so recipe 19 is entry 18.
    // The picture is that of the item the recipe makes.
    const ItemConfig* sword = items->GetItemConfig(items->itemCompositesConfigs[18].ResultID);
    ASSERT_NE(sword, nullptr);
    EXPECT_EQ(Icon(2), *items->GetBlockSprite(sword->BlockSpriteIndex) + "/1");

    // The prize list: the coin for gold, the skin's own picture, the recipe's block.
    std::vector<std::string> sprites;
    std::vector<int32_t> counts;
    // The two output lists run in parallel. The unknown type 7 still gets an entry, with an empty
    // sprite and its count of 2, so that index i means the same prize in both.
    wheel->GetTurntableItemRewardsInfo({"0,0,30", "1,9,1", "2,19,1", "7,1,2"}, sprites, counts);
    EXPECT_EQ(sprites, (std::vector<std::string>{*items->GetBlockSprite(401), art.playerSkinSprites.at(9),
                                                 *items->GetBlockSprite(sword->BlockSpriteIndex), ""}));
    EXPECT_EQ(counts, (std::vector<int32_t>{30, 1, 1, 2}));
}

TEST_F(Wheel, AWheelWithNoWeightLeftRefusesTheSpinWithANotice) {
    BootWheel(R"({"configs": [
      {"ID": 1, "Rewards": ["0,0,20"], "Weights": 0, "TurntablePoint": 0},
      {"ID": 2, "Rewards": ["0,0,30"], "Weights": 0, "TurntablePoint": 5}]})");
    std::vector<std::string> prizes;
    // With a total weight of 0 there is no range to draw from, so the answer is -1 and the prize
    // list stays empty.
    EXPECT_EQ(wheel->GetTurntableResult(prizes), -1);
    EXPECT_TRUE(prizes.empty());

    UI_Turntable* w = OpenWheel();
    ASSERT_NE(w, nullptr);
    const int32_t gold = data->gold;
    EXPECT_FALSE(w->NoticeShown());
    Press(w->startButton);
    EXPECT_TRUE(w->NoticeShown());
    EXPECT_EQ(w->noticeText->text(), launcher().GetService<LanguageService>()->GetLanguage(355));
    EXPECT_EQ(RewardedRequests(), 0) << "no video for a spin that cannot pay";
    EXPECT_FALSE(w->isRuning);
    // Six seconds outlast a whole spin as well as the notice, so a prize list or a grant that came
    // late would still be caught.
    StepSeconds(6);
    EXPECT_FALSE(IsOpen("UI_TurntableReward"));
    EXPECT_EQ(data->gold, gold);
    EXPECT_EQ(user->GetTurntableStep(0), 0);
    EXPECT_FALSE(w->NoticeShown()) << "the notice goes away by itself";
}

TEST_F(Wheel, ASpinStopsWithTheWonSlotUnderThePointerAndListsThePrize) {
    BootWheel();
    UI_Turntable* w = OpenWheel();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->turntableItems.size(), 8u);
    EXPECT_EQ(w->SlotUnderPointer(), 0) << "at rest slot 0 stands under the pointer";
    // Slots 3 and 6 by their first step's weights in the shipped table.
    for (int32_t want : {3, 6, 0}) {
        SCOPED_TRACE(want);
        int r = 0;
        // Adds up the current weights of the slots before the wanted one, which gives the smallest
        // r that lands on it: for slot 3, the sum over slots 0, 1 and 2. It is worked out anew on
        // each pass because every win moves a slot to its next step.
        for (int32_t s = 0; s < want; ++s) r += wheel->GetCurrentConfig(s)->Weights;
        random->SetFallbackInt(r);
        // The prizes are read before the press. The grant advances the slot, and a later read
        // would return the next step's prizes.
        const std::vector<std::string> prizes = wheel->GetTurntableItemRewards(want);
        const int32_t before = data->gold, step = user->GetTurntableStep(want);
        int32_t prizeGold = 0;
        for (const std::string& p : prizes)
            if (auto prize = TurntablePrize::Parse(p); prize && prize->type == TurntablePrize::kGold) prizeGold += prize->count;
        const int requests = RewardedRequests();
        // A sound that has not been played may have no entry yet, which counts as 0. The totals
        // run on through all three passes, so the checks compare differences.
        auto played = [](const char* sound) {
            const auto& stats = engine::Audio::Get().stats();
            auto it = stats.find(sound);
            return it == stats.end() ? 0 : it->second.played;
        };
        const int ticks = played("wheel_tick"), wins = played("wheel_win");

        Press(w->startButton);
        EXPECT_TRUE(w->isRuning);
        Press(w->startButton);
        EXPECT_EQ(RewardedRequests(), requests + 1) << "presses during a spin are ignored";
        // The disc is only a show: prize, step and gold text are settled while isRuning is still
        // true. This is what lets a player close the window in mid-spin without losing anything.
        EXPECT_EQ(user->GetTurntableStep(want), step + 1) << "granted before the disc stops";
        EXPECT_EQ(w->goldText->text(), std::to_string(before + prizeGold));
        StepSeconds(1.0f);
        EXPECT_NE(w->turntableTr->localRotation(), 0.0f) << "the disc turns";
        EXPECT_FALSE(IsOpen("UI_TurntableReward"));

        // One second of the spin has already passed, so stepping its full duration again runs past
        // the end.
        StepSeconds(w->rotateDuraction);
        EXPECT_FALSE(w->isRuning);
        // One turn crosses eight borders, so more than 8 ticks means the ticking went on beyond
        // the first turn.
        EXPECT_GT(played("wheel_tick") - ticks, 8) << "the pointer ticks over the slot borders";
        EXPECT_EQ(played("wheel_win") - wins, 1);
        // Eight slots share 360 degrees, 45 each, so slot 3 rests at 135 and slot 6 at 270. This
        // angle sits on turntableRoot, while the turning seen during the spin is read from
        // turntableTr.
        EXPECT_FLOAT_EQ(w->turntableRoot->localRotation(), want * 45.0f);
        EXPECT_EQ(w->SlotUnderPointer(), want);
        auto* reward = ui->GetWindows<UI_TurntableReward>();
        ASSERT_TRUE(reward && reward->isOpening);
        EXPECT_EQ(reward->showRewards, prizes);
        // The wheel already shows the won slot's next step.
        std::string sprite;
        int32_t count = 0;
        wheel->GetTurntableItemRewardsIconAndCount(want, sprite, count);
        EXPECT_EQ(w->turntableItems[static_cast<size_t>(want)]->icon->sprite, sprite);
        // The list is closed so that the next pass can press the start button again and see a
        // newly opened list.
        Press(reward->continueButton, 3);
        EXPECT_FALSE(IsOpen("UI_TurntableReward"));
    }
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "开始转盘并抽取了结果: 6"));
}

// The eight slots look alike: a disc turning more than half a slot between two frames seems to turn
// backwards.
TEST_F(Wheel, TheDiscTurnsForwardLessThanHalfASlotEachFrame) {
    BootWheel();
    UI_Turntable* w = OpenWheel();
    float previous = w->turntableTr->localRotation(), largest = 0, total = 0;
    // No frames are stepped with the press, so the loop below measures the spin from its first
    // frame.
    Press(w->startButton, 0);
    for (int frame = 0; frame < 6 * 60 && w->isRuning; ++frame) {
        Step();
        float now = w->turntableTr->localRotation();
        // The 720 keeps the argument of fmod positive when the angle wraps: from 350 to 5 gives
        // 375, and so a step of 15. A backward step of 10 would come out as 350 and break the
        // limit below.
        float step = std::fmod(now - previous + 720.0f, 360.0f);
        largest = std::max(largest, step);
        total += step;
        previous = now;
    }
    EXPECT_FALSE(w->isRuning);
    // Half of a 45 degree slot. At that step or beyond, the nearest matching picture lies behind
    // the disc's motion.
    EXPECT_LT(largest, 22.5f);
    EXPECT_NEAR(total, w->endAngle, 1.0f) << "ten whole turns";
}

TEST_F(Wheel, ClosingDuringASpinKeepsThePrizeAndOpensNoPrizeList) {
    BootWheel(kEdgeTable);
    UI_Turntable* w = OpenWheel();
    // With slot 0 weighing 1, a steady answer of 1 makes every draw in this test land on slot 7.
    random->SetFallbackInt(1);
    const int32_t gold = data->gold;
    Press(w->startButton);
    ASSERT_TRUE(w->isRuning);
    StepSeconds(1);
    ui->CloseWindows<UI_Turntable>();
    EXPECT_FALSE(w->isRuning);
    StepSeconds(6);
    EXPECT_FALSE(IsOpen("UI_TurntableReward"));
    // The prize was granted when the spin began, so closing stops the disc but takes nothing back:
    // 7 gold, and one win on record.
    EXPECT_EQ(data->gold, gold + 7);
    EXPECT_EQ(user->GetTurntableStep(7), 1);

    // Opened again it spins afresh.
    w = OpenWheel();
    Press(w->startButton);
    EXPECT_TRUE(w->isRuning);
    StepSeconds(6);
    Press(ui->GetWindows<UI_TurntableReward>()->continueButton, 3);

    // Closed while the video plays: the video's prize is kept, and no disc turns behind the menu.
    const int32_t before = data->gold;
    const float rest = w->turntableTr->localRotation();
    // Click is used directly because no frame may pass between it and the closing; the video's
    // answer then arrives during Step(3), after the window has gone.
    w->startButton->Click();
    ui->CloseWindows<UI_Turntable>();
    Step(3);
    // This is the third win of slot 7 in this test. The wins paid 7, then 9, then 9 again from the
    // held last step, and the record stands at 3.
    EXPECT_EQ(data->gold, before + 9);
    EXPECT_EQ(user->GetTurntableStep(7), 3);
    EXPECT_FALSE(w->isRuning);
    StepSeconds(6);
    EXPECT_FALSE(IsOpen("UI_TurntableReward"));
    EXPECT_FLOAT_EQ(w->turntableTr->localRotation(), rest);
}

TEST_F(Wheel, AFailedVideoReleasesTheButtonAndGrantsNothing) {
    BootWheel(kEdgeTable);
    UI_Turntable* w = OpenWheel();
    app->ads()->SetAnswer(AdStandInAnswer::Fail);
    const int32_t gold = data->gold;
    Press(w->startButton, 3);
    EXPECT_EQ(RewardedRequests(), 1);
    EXPECT_FALSE(w->isRuning);
    EXPECT_EQ(data->gold, gold);
    // Only slots 0 and 7 have weight in this table, so a sum of 0 over the two shows that no slot
    // was won.
    EXPECT_EQ(user->GetTurntableStep(0) + user->GetTurntableStep(7), 0);
    Press(w->startButton, 3);
    EXPECT_EQ(RewardedRequests(), 2) << "the button asks again";
}

TEST_F(Wheel, ThePrizeListShowsAsManyPrizesAsItHasViews) {
    BootWheel();
    // The prizes must be in place before the window opens and fills its views, so they are set in
    // the callback of the loading rather than afterwards.
    auto opening = ui->OpenWindowsAsync<UI_TurntableReward>();
    std::vector<std::string> six = {"0,0,2", "0,0,1", "1,3,1", "0,0,4", "0,0,5", "0,0,6"};
    (void)opening.Subscribe([&](UI_TurntableReward* r) { r->showRewards = six; });
    auto* r = WaitOpen<UI_TurntableReward>();
    ASSERT_NE(r, nullptr);
    const size_t views = r->turntableItems.size();
    // Both limits keep the test meaningful: two views are read by index below, and there must be
    // fewer views than the six prizes for any to be left over.
    ASSERT_GE(views, 2u);
    ASSERT_LT(views, six.size());
    for (size_t i = 0; i < views; ++i) EXPECT_TRUE(r->turntableItems[i]->gameObject()->activeSelf());
    EXPECT_EQ(r->turntableItems[0]->countText->text(), "x2");
    EXPECT_EQ(r->turntableItems[1]->countText->text(), "") << "a count of 1 shows no number";

    r->showRewards = {"0,0,40"};
    // The same open window is filled again with a shorter list, so the views used by the earlier
    // prizes have to be switched off.
    r->UpdateRewardItems();
    EXPECT_TRUE(r->turntableItems[0]->gameObject()->activeSelf());
    for (size_t i = 1; i < views; ++i) EXPECT_FALSE(r->turntableItems[i]->gameObject()->activeSelf());
    EXPECT_EQ(r->turntableItems[0]->countText->text(), "x40");
}

TEST_F(Wheel, BackClosesTheWheelAndTheMenuDrawsANewSkinOffer) {
    BootWheel();
    UI_Turntable* w = OpenWheel();
    // The offer is closed by hand first; otherwise its being active at the end would not show that
    // returning from the wheel brought it back.
    menu->CloseSkinPopup();
    Step();
    ASSERT_FALSE(menu->skinPopupGO->activeSelf());
    Press(w->backButton, 3);
    EXPECT_FALSE(IsOpen("UI_Turntable"));
    EXPECT_TRUE(menu->skinPopupGO->activeSelf());
}

}  // namespace
