// Every moment that saves the sandbox world writes the player record in the same store write, so
// the bag and the world on disk always belong to the same moment of play.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "MenuFixture.h"
#include "app/GameApp.h"
#include "data/UserData.h"
#include "ui/UI_GamePause.h"
#include "ui/UI_GameProcessing.h"
#include "world/BackGroupManager.h"
#include "world/MapData.h"

namespace {

using bwtest::MenuFixture;

constexpr int32_t kDirt = 1;

struct SaveTogether : MenuFixture {
    // The count of dirt in the stored record's sandbox bag (0 when none is stored).
    int32_t StoredDirt() {
        auto& store = engine::PlayerPrefs::Store();
        auto json = nlohmann::json::parse(store.GetString(UserDataService::PlayerPrefUserDataKey, "{}"));
        UserData stored = UserData::FromJson(json);
        for (const ItemData& slot : stored.sandBoxItemDatas)
            if (slot.id == kDirt) return slot.count;
        return 0;
    }
    size_t StoredBlocks() {
        auto world = MapData::FromText(
            engine::PlayerPrefs::Store().GetString(MapService::PlayerPrefMapDataKey), nullptr, nullptr);
        return world ? world->blockIDs.size() : 0;
    }
};

TEST_F(SaveTogether, EachWorldSaveMomentWritesTheRecordWithIt) {
    BootGame();
    struct Moment {
        const char* name;
        std::function<void()> save;
    };
    const Moment moments[] = {
        {"a direct world save (the gift claim)", [&] { map->SaveCurrentMap(); }},
        {"quitting the program", [&] { app->NotifyQuit(); }},
        {"going to the background", [&] { app->NotifyBackground(); }},
        {"the pause window's quit to the menu",
         [&] {
             auto* pause = Open<UI_GamePause>();
             ASSERT_NE(pause, nullptr);
             Press(pause->quitButton);
             EXPECT_TRUE(game->IsNotStarted());
         }},
        {"sleeping",
         [&] {
             launcher().GetManager<BackGroupManager>()->SetTime(22);
             Step();
             auto* hud = ui->GetWindows<UI_GameProcessing>();
             ASSERT_NE(hud, nullptr);
             hud->PlayerSleep();
             StepSeconds(1.2f); // the fade to black completes and saves
         }},
    };
    int32_t added = 0;
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.name);
        if (!game->IsProcessing()) {
            menu->StartSandBox();
            Step(2);
        }
        ASSERT_TRUE(game->IsProcessing());
        added += 3;
        user->AddItem(kDirt, 3);
        int32_t inBag = 0;
        for (const ItemData& slot : user->CurrentModeItemData())
            if (slot.id == kDirt) inBag = slot.count;
        ASSERT_EQ(inBag, added);
        m.save();
        EXPECT_GT(StoredBlocks(), 0u);
        EXPECT_EQ(StoredDirt(), added) << "the record was not written with the world";
        if (game->IsNotStarted()) added = 0; // a new world starts with an empty bag
    }
}

} // namespace
