// Damaged data never plays as a void: a saved world that cannot be rebuilt is not continued, and a
// level without its layout is not played; the player is told on screen either way.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/eGameState.h"
#include "engine/assets/Assets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/util/Log.h"
#include "ui/UIManager.h"
#include "ui/UI_DataError.h"
#include "ui/UI_GameLose.h"
#include "ui/UI_Menu.h"
#include "world/map_fixture.h"

namespace {

using engine::LogLevel;

// Both tests boot the game from seeded saved data with something a game needs broken or removed,
// then press the real menu buttons and check that no game starts and a notice window says why.
// TakeUi has to follow the boot, since it fetches the managers from the launcher and starts the
// recording of state changes. OpenNow then steps frames until the expected window is up, and the
// states list shows whether a game started or ended in between.
struct DamagedData : maptest::MapFixture {
    void TearDown() override {
        // The subscription's callback writes into this fixture, so it is dropped first; state
        // changes during the base class's teardown are then not recorded.
        subs.Clear();
        MapFixture::TearDown();
    }
    void TakeUi() {
        ui = launcher().GetManager<UIManager>();
        menu = ui->GetWindows<UI_Menu>();
        ASSERT_TRUE(menu && menu->isOpening);
        game->SubOnGameStateChange([this](const eGameState& s) { states.push_back(s); }).AddTo(subs);
    }
    // Looks before it steps, so a window that is already open costs no frame. After ten misses it
    // returns null, which callers must check.
    template <class T> T* OpenNow() {
        for (int i = 0; i < 10; ++i) {
            if (T* w = ui->GetWindows<T>(); w && w->isOpening) return w;
            Step();
        }
        return nullptr;
    }
    // A null component counts as hidden, and so does an active one under an inactive parent.
    bool Shown(engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
    int32_t Blocks() { return map->mapRoot ? static_cast<int32_t>(map->mapRoot->childCount()) : 0; }

    UIManager* ui = nullptr;
    UI_Menu* menu = nullptr;
    std::vector<eGameState> states;
    engine::SubscriptionGroup subs;
};

TEST_F(DamagedData, AWorldThatCannotBeRebuiltIsPutAsideAndANewOneOffered) {
    // Readable as a whole, but its blocks are gone: continued, it would be empty space.
    const std::string text = R"({"sandBoxTime": 30, "sandBoxDay": 4, "playerPosition": {"x": 1, "y": 2, "z": 0},
        "playerRebirthPoint": {"x": 0, "y": 0, "z": 0}, "monsterPositions": [], "monsterTypes": [],
        "monsterHP": [], "blockPositions": {"x": 0}, "blockIDs": [1, 1]})";
    BootSeeded({{MapService::PlayerPrefMapDataKey, text}});
    TakeUi();
    // Continue is still offered here: the damage only comes to light when the click tries to load
    // the world.
    ASSERT_TRUE(menu->loadSandBoxButton->interactable());
    engine::LogCapture log;
    ASSERT_TRUE(menu->loadSandBoxButton->Click());
    auto* notice = OpenNow<UI_DataError>();
    ASSERT_NE(notice, nullptr) << "the player is not told";
    EXPECT_TRUE(game->IsNotStarted()) << "the void was continued";
    // Together with the check above, this rules out a game that started and was ended again within
    // the same frames.
    EXPECT_TRUE(states.empty());
    EXPECT_NE(notice->messageText->text().find("kept aside"), std::string::npos) << notice->messageText->text();
    EXPECT_TRUE(Shown(notice->continueButton)) << "a new world is offered";
    EXPECT_FALSE(menu->loadSandBoxButton->interactable()) << "Continue stays offered";
    EXPECT_FALSE(mapService->HasMapData());
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "cannot be rebuilt"));
    size_t aside = 0;
    // The rfind at position 0 is a starts-with test, so the rest of the key does not matter. The
    // stored text must equal the seeded one, unchanged.
    for (const std::string& k : Store().Keys())
        if (k.rfind(MapService::UnreadableKeyPrefix, 0) == 0 && Store().GetString(k) == text) ++aside;
    EXPECT_EQ(aside, 1u) << "the damaged world is kept aside exactly once";

    ASSERT_TRUE(notice->continueButton->Click());
    Step(2);
    EXPECT_TRUE(game->IsProcessing() && game->isSandBox);
    // The damaged record lists only two block IDs, so more than 100 blocks cannot have come from
    // it.
    EXPECT_GT(Blocks(), 100) << "a new world is generated";
    EXPECT_FALSE(notice->isOpening);
}

TEST_F(DamagedData, ALevelWithoutItsLayoutIsNeitherLostNorWonAndTheMenuSaysSo) {
    BootSeeded({{UserDataService::PlayerPrefUserDataKey, R"({"level": 7})"}});
    TakeUi();
    // Levels count from 1 and map keys from 0, so level 7 uses key 6.
    const std::string key = MapService::MapKey(6);
    // The layout is removed both from the assets and from the templates the map service already
    // holds, because a copy left in either could still supply it.
    engine().assets.HideKey(key);
    std::erase_if(mapService->mapTemplates, [&](const auto& entry) { return entry.first == key; });

    struct Path {
        const char* name;
        std::function<bool()> start;
    } paths[] = {
        {"started from the menu", [&] { return menu->startButton->Click(); }},
        {"retried after a loss",
         [&] {
             ui->CloseWindows("UI_Menu");
             game->GameProcessing(false);
             game->GameFinished(false);
             auto* lose = OpenNow<UI_GameLose>();
             // Waits at most 600 frames. If the window never opened, the loop ends at once and the
             // return below is false, which fails the caller's ASSERT.
             for (int i = 0; i < 600 && lose && !lose->reSetButton->interactable(); ++i)
                 Step(); // the button comes up after a moment
             // The staged loss has itself recorded Finished; without this the count below would
             // blame the retry for it.
             states.clear();
             return lose && lose->reSetButton->Click();
         }},
    };
    for (const Path& p : paths) {
        SCOPED_TRACE(p.name);
        engine::LogCapture log;
        ASSERT_TRUE(p.start());
        StepSeconds(3);
        EXPECT_TRUE(game->IsNotStarted());
        EXPECT_EQ(std::count(states.begin(), states.end(), eGameState::Finished), 0) << "reported as a loss";
        EXPECT_TRUE(menu->isOpening) << "not back at the menu";
        EXPECT_FALSE(ui->GetWindows<UI_GameLose>() && ui->GetWindows<UI_GameLose>()->isOpening);
        EXPECT_EQ(user->GetLevel(), 7);
        EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "Level 7 cannot be played"));
        EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, key));
        auto* notice = OpenNow<UI_DataError>();
        ASSERT_NE(notice, nullptr) << "nothing on screen says why";
        EXPECT_EQ(notice->messageText->text(), "Level 7 could not be loaded: its map is missing.");
        // Unlike the damaged sandbox world, a missing level has no new world to offer, so only the
        // way back is shown.
        EXPECT_FALSE(Shown(notice->continueButton));
        ASSERT_TRUE(notice->backButton->Click());
        Step();
        EXPECT_FALSE(notice->isOpening);
        states.clear();
    }
}

} // namespace
