#pragma once
// The whole game booted headless from a store seeded beforehand, with the world's managers at hand
// and a stand-in player object (the player manager's child "Player") that tests can move.
#include <string>
#include <utility>
#include <vector>

#include "core/GameService.h"
#include "creatures/PlayerManager.h"
#include "data/ItemService.h"
#include "data/UserDataService.h"
#include "engine/core/GameObject.h"
#include "engine/util/DataDir.h"
#include "engine/util/KeyValueStore.h"
#include "engine/util/PlayerPrefs.h"
#include "support/GameFixture.h"
#include "world/MapManager.h"
#include "world/MapService.h"

namespace maptest {

using Entries = std::vector<std::pair<std::string, std::string>>;

class MapFixture : public bwtest::GameFixture {
  protected:
    // Boots with these keys already in the store; `beforeLoad` runs after the scene exists and
    // before the first frame delivers the loads.
    template <class Fn> void BootSeeded(const Entries& stored, Fn beforeLoad) {
        dataDir = bwtest::ScratchDir("data");
        {
            engine::KeyValueStore store;
            ASSERT_TRUE(store.Open(dataDir / engine::DataDir::StoreFileName));
            for (auto& [k, v] : stored)
                ASSERT_TRUE(store.SetString(k, v));
        }
        engine::PlayerPrefs::Reset();
        AppOptions opts;
        opts.dataDir = dataDir.string();
        opts.headless = true;
        opts.settingsFile = (dataDir / "no-settings.json").string();
        app = std::make_unique<GameApp>(opts);
        std::string error;
        ASSERT_TRUE(app->Boot(&error)) << error;
        beforeLoad();
        for (int i = 0; i < 30 && !GameLanuncher::Ins()->allProgramLoadDone; ++i)
            Step();
        ASSERT_TRUE(GameLanuncher::Ins()->allProgramLoadDone) << "start-up did not complete";
        Take();
    }
    void BootSeeded(const Entries& stored = {}) {
        BootSeeded(stored, [] {});
    }
    void TearDown() override {
        GameFixture::TearDown();
        engine::PlayerPrefs::Reset();
    }
    void Take() {
        map = launcher().GetManager<MapManager>();
        mapService = launcher().GetService<MapService>();
        game = launcher().GetService<GameService>();
        items = launcher().GetService<ItemService>();
        user = launcher().GetService<UserDataService>();
        auto* pm = launcher().GetManager<PlayerManager>();
        player = pm->gameObject()->Find("Player");
        if (!player) player = engine::GameObject::Create("Player", pm->gameObject());
    }
    engine::KeyValueStore& Store() { return engine::PlayerPrefs::Store(); }

    MapManager* map = nullptr;
    MapService* mapService = nullptr;
    GameService* game = nullptr;
    ItemService* items = nullptr;
    UserDataService* user = nullptr;
    engine::GameObject* player = nullptr;
};

} // namespace maptest
