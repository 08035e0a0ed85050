// The whole start-up in headless mode: a first start writes the new player record to the store of
// the data folder, and the snapshot reports it.
#include <filesystem>

#include <gtest/gtest.h>
#include <unistd.h>

#include "app/GameApp.h"
#include "core/GameLanuncher.h"
#include "data/UserDataService.h"
#include "engine/core/Snapshot.h"
#include "engine/util/DataDir.h"
#include "engine/util/KeyValueStore.h"
#include "engine/util/Log.h"
#include "engine/util/PlayerPrefs.h"

namespace {

namespace fs = std::filesystem;

TEST(FirstStartTest, HeadlessFirstStartWritesTheNewRecord) {
    // The process id keeps parallel runs apart, and removing the folder clears what an earlier
    // process with the same id may have left, since old data would make this start no first start.
    fs::path dir = fs::path(::testing::TempDir()) / ("bw_first_start_" + std::to_string(getpid()));
    fs::remove_all(dir);
    engine::PlayerPrefs::Reset();
    engine::Log::SetConsoleEnabled(false);
    nlohmann::json snapshot;
    {
        AppOptions options;
        options.headless = true;
        options.frames = 10;
        options.dataDir = dir.string();
        GameApp app(options);
        std::string error;
        ASSERT_TRUE(app.Boot(&error)) << error;
        ASSERT_EQ(app.RunHeadless(), 0);
        ASSERT_TRUE(GameLanuncher::Ins() && GameLanuncher::Ins()->allProgramLoadDone);
        // Taken while the app is still alive; the inner block then ends and destroys the app
        // before the test opens the store itself.
        snapshot = engine::Snapshot::Make();
    }
    engine::Log::SetConsoleEnabled(true);
    engine::PlayerPrefs::Reset();
    engine::DataDir::ClearOverride();

    engine::KeyValueStore store;
    ASSERT_TRUE(store.Open(dir / engine::DataDir::StoreFileName));
    // The fallback text makes a missing record parse as an empty object, so the size check below
    // reports it.
    auto j = nlohmann::json::parse(store.GetString(UserDataService::PlayerPrefUserDataKey, "{}"));
    // This check has to precede the lookups, because indexing a non-const json object with an
    // absent key inserts a null and would change the size. A field added to the record changes the
    // 19.
    EXPECT_EQ(j.size(), 19u);
    EXPECT_EQ(j["isNewUserOnAddItem"], false);
    EXPECT_EQ(j["guideComplete"], true);
    EXPECT_EQ(j["guideStep"], 1);
    EXPECT_EQ(j["level"], 1);
    EXPECT_EQ(j["levelHP"], 20);
    EXPECT_EQ(j["hasSkins"], nlohmann::json({0}));
    for (const char* list : {"itemDatas", "sandBoxItemDatas"}) {
        ASSERT_EQ(j[list].size(), 21u) << list;
        // The whole object is compared, so an extra field in a slot fails as well.
        for (const auto& slot : j[list]) EXPECT_EQ(slot, (nlohmann::json{{"id", -1}, {"count", 0}}));
    }
    EXPECT_EQ(snapshot["player"]["gold"], 0);
    EXPECT_EQ(snapshot["player"]["level"], 1);
    EXPECT_EQ(snapshot["player"]["skin"]["currentSkin"], 0);
    EXPECT_EQ(snapshot["player"]["inventory"]["current"]["slotCount"], 21);
    engine::Snapshot::Clear();
    fs::remove_all(dir);
}

} // namespace
