/*
 * Checks how the player record is read from the preference store, mended, changed in memory and
 * written back. A typical test puts a JSON record in the store or leaves it out, calls Load to run
 * Init and one frame, then calls service methods and compares userData with the stored text. The
 * two are checked apart because many changes stay in memory until a method that saves is called.
 * The first-run and later-run fix-ups wait for OnStart, so a test that stops before it sees the
 * record as Init left it.
 */
#include <gtest/gtest.h>

#include "core/GameSettings.h"

#include "ads/SDKManager.h"
#include "data/UserDataService.h"
#include "engine/util/Log.h"
#include "tests/data/DataFixture.h"

namespace {

using datatest::DataFixture;
using engine::LogCapture;
using engine::LogLevel;
using engine::PlayerPrefs;

// Level 4 appears twice with different numbers, so a reward of 30 rather than 99 shows which row
// won. Levels 2 and 3 have no row, and level 6 mixes the valid pairs 12_3 and 9_2 with the
// malformed pieces x_1 and 7. The level change and lookup tests below take their expected numbers
// from these rows.
const char* kRewards = R"({"configs": [
  {"Level": 1, "RewardCount": 10, "RandomBlockCount": 0, "MonsterCount": 0, "Treasure": "300_3"},
  {"Level": 4, "RewardCount": 30, "RandomBlockCount": 2, "MonsterCount": 5, "Treasure": "12_3,7_1"},
  {"Level": 5, "RewardCount": 40, "RandomBlockCount": 1, "MonsterCount": 1, "Treasure": "12_3"},
  {"Level": 6, "RewardCount": 50, "RandomBlockCount": 0, "MonsterCount": 0, "Treasure": "12_3,x_1,7,9_2"},
  {"Level": 4, "RewardCount": 99, "RandomBlockCount": 9, "MonsterCount": 9, "Treasure": ""}
]})";

std::string Stored() { return PlayerPrefs::Store().GetString(UserDataService::PlayerPrefUserDataKey); }
// parse throws on text that is not JSON, so using this helper also demands that a readable record
// is in the store.
nlohmann::json StoredJson() { return nlohmann::json::parse(Stored()); }

class UserDataTest : public DataFixture {
protected:
    // Reads the store and the reward table as start-up does; OnStart's fix-ups are applied by Start().
    void Load() {
        // The table has to be registered before Init asks for it, and the load counts as done
        // after a frame has run.
        E().assets.AddText("LevelRewardConfig", kRewards);
        service.Init();
        Frame();
        // A failed ASSERT returns from Load alone; the calling test carries on with its next line.
        ASSERT_TRUE(service.asyncLoadDone);
    }
    // Writes past the service, so it must come before Load or Init to have an effect on userData.
    void Store(const nlohmann::json& record) {
        PlayerPrefs::Store().SetString(UserDataService::PlayerPrefUserDataKey, record.dump());
    }
    // A record of a returning player with the given fields changed.
    nlohmann::json Returning(const nlohmann::json& changes = nlohmann::json::object()) {
        UserData d;
        // A new record has this flag set. Clearing it is what makes OnStart take the later-run
        // path instead of the first-run one.
        d.isNewUserOnAddItem = false;
        nlohmann::json j = nlohmann::json::parse(d.ToText());
        // update replaces whole top-level values and does not merge lists: passing {1, 2, 3} for
        // turntableStep leaves a list of three, not eight.
        j.update(changes);
        return j;
    }
    std::vector<std::string> UnreadableKeys() {
        std::vector<std::string> keys;
        // rfind with position 0 can match at the start of the key alone, which makes it a prefix
        // test.
        for (const auto& key : PlayerPrefs::Store().Keys())
            if (key.rfind(UserDataService::UnreadableKeyPrefix, 0) == 0) keys.push_back(key);
        return keys;
    }
    UserDataService service;
};

TEST(UserDataRecordTest, NewRecordIsStoredWithNineteenFieldsInDeclaredOrder) {
    UserData d;
    // ordered_json keeps the order of insertion. The plain json type sorts its keys, so the
    // declared order could not be seen through it.
    nlohmann::ordered_json j = d.ToJson();
    std::vector<std::string> names;
    for (auto& [key, value] : j.items()) names.push_back(key);
    EXPECT_EQ(names, (std::vector<std::string>{"levelModeGuideComplete", "sandBoxGuidComplete", "isNewUserOnAddItem",
                                               "guideComplete", "isGuideing", "guideStep", "currentSkin", "hasSkins",
                                               "UnlockBlocks", "gold", "levelHP", "level", "curSelectItemID",
                                               "itemDatas", "sandBoxItemDatas", "giftWatchADSCounts", "giftStates",
                                               "turntableStep", "levelTreasureState"}));
    EXPECT_EQ(j["itemDatas"].size(), 21u);
    // Index 20 is the last of the 21 slots; an empty slot is stored as id -1 with count 0.
    EXPECT_EQ(j["sandBoxItemDatas"][20], (nlohmann::ordered_json{{"id", -1}, {"count", 0}}));
    EXPECT_EQ(j["turntableStep"], nlohmann::ordered_json(std::vector<int>(8, 0)));
    EXPECT_EQ(j["giftStates"], nlohmann::ordered_json({true, true}));
}

TEST(UserDataRecordTest, ReadingKeepsNewRecordValuesForMissingAndMistypedFields) {
    // Three kinds of trouble are mixed here: gold is a string, levelHP is a boolean and the second
    // item has a string id, while fields such as isNewUserOnAddItem are absent. giftStates has one
    // entry of two, so its second entry comes from the new record.
    auto stored = nlohmann::json::parse(R"({"gold": "500", "level": 7, "hasSkins": [0, 3],
        "itemDatas": [{"id": 12, "count": 4}, {"id": "x", "count": 1}], "levelHP": true, "giftStates": [false]})");
    std::vector<std::string> rejected;
    UserData d = UserData::FromJson(stored, &rejected);
    EXPECT_EQ(d.level, 7);
    EXPECT_EQ(d.hasSkins, (std::vector<int32_t>{0, 3}));
    EXPECT_EQ(d.gold, 0);
    EXPECT_FLOAT_EQ(d.levelHP, 20);
    EXPECT_TRUE(d.isNewUserOnAddItem);  // missing: the new-record value
    ASSERT_EQ(d.itemDatas.size(), 21u);  // short lists are filled up to the 21 slots shown
    EXPECT_EQ(d.itemDatas[0], (ItemData{12, 4}));
    EXPECT_FALSE(d.itemDatas[1].HasData());
    EXPECT_EQ(d.giftStates, (std::vector<bool>{false, true}));
    // Missing fields are not reported, just mistyped ones. They come in declared order, with
    // levelHP ahead of itemDatas[1] although the text has them the other way round, and a bad list
    // entry is named by its index without costing its neighbours.
    EXPECT_EQ(rejected, (std::vector<std::string>{"gold", "levelHP", "itemDatas[1]"}));
}

TEST_F(UserDataTest, FirstStartWritesTheNewRecordOnce) {
    Load();
    // Init leaves the store without a record; the write comes with OnStart, so this check has to
    // sit between the two.
    EXPECT_FALSE(PlayerPrefs::Store().Has(UserDataService::PlayerPrefUserDataKey));
    service.OnStart();
    nlohmann::json j = StoredJson();
    EXPECT_FALSE(j["isNewUserOnAddItem"]);
    EXPECT_TRUE(j["guideComplete"]);
    EXPECT_EQ(j["guideStep"], 1);
    EXPECT_EQ(j["level"], 1);
    EXPECT_EQ(j["levelHP"], 20);
    EXPECT_EQ(j["itemDatas"].size(), 21u);
    EXPECT_EQ(j["sandBoxItemDatas"].size(), 21u);
    EXPECT_EQ(j["hasSkins"], nlohmann::json({0}));
}

TEST_F(UserDataTest, LaterRunFixUpsApplyInMemoryOnly) {
    // Level 3 is past the tutorial level, so OnStart moves guideStep from 1 to 6 and marks both
    // guides complete. The empty wheel list grows to eight zeros, and the treasure list, which
    // needs no mending, stays {2, 3}.
    Store(Returning({{"level", 3}, {"guideStep", 1}, {"guideComplete", false}, {"turntableStep", nlohmann::json::array()},
                     {"levelTreasureState", {2, 3}}}));
    std::string before = Stored();
    Load();
    service.OnStart();
    const UserData& d = *service.userData;
    EXPECT_EQ(d.guideStep, 6);
    EXPECT_TRUE(d.guideComplete);
    EXPECT_TRUE(d.levelModeGuideComplete);
    EXPECT_EQ(d.turntableStep, std::vector<int32_t>(8, 0));
    EXPECT_EQ(d.levelTreasureState, (std::vector<int32_t>{2, 3}));
    // The raw text is compared, so even a save that changed nothing but the key order would fail
    // here.
    EXPECT_EQ(Stored(), before);
}

TEST_F(UserDataTest, StoredValuesTheGameNeverWritesAreMendedOnLoad) {
    datatest::MakeTemplate("Varrow04", R"({"name": "Varrow04"})");
    // Level and skin are mended independently: {0, 3} has its level raised to 1 and keeps the
    // skin, {7, 5} keeps its level and loses the skin. Owning a skin is not enough, as 40 is in
    // its owned list and still falls back to 0.
    struct Case {
        int32_t level, skin;
        std::vector<int32_t> owned;
        int32_t wantLevel, wantSkin;
    } cases[] = {
        {-5, 0, {0}, 1, 0},
        {0, 3, {0, 3}, 1, 3},       // owned and with a figure
        {7, 5, {0, 3}, 7, 0},       // not owned
        {2, 40, {0, 3, 40}, 2, 0},  // owned, no figure
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " skin " << c.skin);
        Store(Returning({{"level", c.level}, {"currentSkin", c.skin}, {"hasSkins", c.owned}}));
        LogCapture log;
        // Init runs again on the same service for each row and reads the record just stored. The
        // values are mended by Init itself, since neither a frame nor OnStart follows.
        service.Init();
        EXPECT_EQ(service.userData->level, c.wantLevel);
        EXPECT_EQ(service.userData->currentSkin, c.wantSkin);
        // An error is expected exactly when one of the two values differs from the stored one, so
        // a row added with valid values would require a log free of errors.
        bool mended = c.level != c.wantLevel || c.skin != c.wantSkin;
        EXPECT_EQ(!log.Texts(LogLevel::Error).empty(), mended);
    }
}

TEST_F(UserDataTest, LevelOneKeepsItsTutorialStateOnLaterRuns) {
    // No level is given, so the record has the new-record level of 1. That is what keeps guideStep
    // at 4 and guideComplete false, where the level 3 record of the previous fix-up test had both
    // overwritten.
    Store(Returning({{"guideStep", 4}, {"guideComplete", false}, {"turntableStep", {1, 2, 3}}}));
    Load();
    service.OnStart();
    EXPECT_EQ(service.userData->guideStep, 4);
    EXPECT_FALSE(service.userData->guideComplete);
    // A short wheel list is filled up so entries 0 to 7 can be read.
    EXPECT_EQ(service.userData->turntableStep, (std::vector<int32_t>{1, 2, 3, 0, 0, 0, 0, 0}));
}

TEST_F(UserDataTest, UnreadableStoredTextIsKeptAsideAndANewRecordStarts) {
    struct Case {
        const char* what;
        std::string text;
    };
    std::string good = Returning({{"gold", 900}, {"level", 12}}).dump();
    // The last text is valid JSON, but a record must be an object, so it is set aside like the
    // broken ones.
    const Case cases[] = {{"truncated", good.substr(0, good.size() / 2)},
                          {"not json", "gold=900;level=12"},
                          {"empty", ""},
                          {"not an object", "[1, 2, 3]"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a store of its own: copies kept from earlier cases would break the count
        // of one unreadable key below.
        PlayerPrefs::UseInMemory();
        PlayerPrefs::Store().SetString(UserDataService::PlayerPrefUserDataKey, c.text);
        UserDataService fresh;
        // The capture has to exist before Init, which is where the unreadable text is reported.
        LogCapture log;
        E().assets.AddText("LevelRewardConfig", kRewards);
        fresh.Init();
        EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "UserDatas.unreadable."));
        EXPECT_EQ(fresh.userData->gold, 0);
        EXPECT_EQ(fresh.userData->level, 1);
        std::vector<std::string> kept = UnreadableKeys();
        ASSERT_EQ(kept.size(), 1u);
        // The copy must equal the original text exactly, so that nothing of a damaged record is
        // lost by starting anew.
        EXPECT_EQ(PlayerPrefs::Store().GetString(kept[0]), c.text);
        Frame();
        fresh.OnStart();  // the first-run save replaces the record, the copy stays
        EXPECT_FALSE(StoredJson()["isNewUserOnAddItem"]);
        EXPECT_EQ(PlayerPrefs::Store().GetString(kept[0]), c.text);
    }
}

TEST_F(UserDataTest, MistypedFieldsKeepDefaultsAndTheOriginalTextIsKept) {
    // One bad field does not discard the record: level 9 is still read and gold alone falls back
    // to 0. The full text is set aside all the same, because the value "lots" would vanish with
    // the next save.
    std::string text = Returning({{"gold", "lots"}, {"level", 9}}).dump();
    PlayerPrefs::Store().SetString(UserDataService::PlayerPrefUserDataKey, text);
    LogCapture log;
    Load();
    EXPECT_EQ(service.userData->level, 9);
    EXPECT_EQ(service.userData->gold, 0);
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "gold"));
    ASSERT_EQ(UnreadableKeys().size(), 1u);
    EXPECT_EQ(PlayerPrefs::Store().GetString(UnreadableKeys()[0]), text);
}

TEST_F(UserDataTest, GoldStreamPublishesEveryChangeAndOverspendIsRefused) {
    Load();
    std::vector<int32_t> seen;
    // The first value seen is 50, not 0, so subscribing does not deliver the current amount. The
    // callback writes to seen by reference, so seen is declared first and outlives sub.
    auto sub = service.SubGoldChange([&](const int32_t& g) { seen.push_back(g); });
    service.AddOnSubGold(50);
    service.AddOnSubGold(-20);
    service.AddOnSubGold(-31);  // more than the 30 left
    service.AddOnSubGold(-30);
    // From 0 the amounts run 50, 30, then 31 is refused without publishing, then 0. Spending
    // exactly what is left is allowed.
    EXPECT_EQ(seen, (std::vector<int32_t>{50, 30, 0}));
    EXPECT_EQ(service.userData->gold, 0);
    // The comparison includes equality: with 0 gold, a price of 0 can be met and a price of 1
    // cannot.
    EXPECT_TRUE(service.GoldCompare(0));
    EXPECT_FALSE(service.GoldCompare(1));
    // One below the maximum, so adding 10 would overflow an int32_t; the sum is expected to stop
    // at the maximum instead of wrapping to a negative amount.
    service.userData->gold = std::numeric_limits<int32_t>::max() - 1;
    service.AddOnSubGold(10);
    EXPECT_EQ(service.userData->gold, std::numeric_limits<int32_t>::max());
    EXPECT_FALSE(PlayerPrefs::Store().Has(UserDataService::PlayerPrefUserDataKey));  // gold alone never saves
}

TEST_F(UserDataTest, LevelChangesPayTheRewardSendTheEventAndSave) {
    Load();
    // The event is observed as a log line, so the SDKManager component is set up before the first
    // level change.
    auto* sdkObject = engine::GameObject::Create("SDKManager");
    sdkObject->AddComponent<SDKManager>()->Init();
    struct Case {
        int32_t level, change;
        bool isDouble;
        int32_t gold, newLevel;
        const char* event;
    };
    // The reward belongs to the level being left: going from 4 to 5 pays the 30 of level 4, or 60
    // doubled, not the 40 of level 5. Going down pays nothing and stops at level 1, since 4 - 10
    // would give -6. A change of 0 pays nothing and sends no event, yet the record is still saved.
    const Case cases[] = {{4, 1, true, 60, 5, "GA埋点: LevelCompente_004"},
                          {4, 1, false, 30, 5, "GA埋点: LevelCompente_004"},
                          {4, -10, false, 0, 1, nullptr},
                          {9, 2, false, 0, 11, "GA埋点: LevelCompente_009"},  // no row: no gold
                          {4, 0, true, 0, 4, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << " + " << c.change);
        service.userData->level = c.level;
        service.userData->gold = 0;
        // Without this, the record saved by the previous row could satisfy the StoredJson check
        // below.
        PlayerPrefs::Store().DeleteKey(UserDataService::PlayerPrefUserDataKey);
        LogCapture log;
        service.AddOnSubLevel(c.change, c.isDouble);
        EXPECT_EQ(service.userData->gold, c.gold);
        EXPECT_EQ(service.userData->level, c.newLevel);
        EXPECT_EQ(StoredJson()["level"], c.newLevel);
        // A row with an event asks for the full text with the level left, padded to three digits.
        // A row without one searches for the common part, so an event for some other level would
        // be caught too.
        if (c.event) EXPECT_TRUE(log.Contains(LogLevel::Error, c.event));
        else EXPECT_FALSE(log.ContainsFragment(LogLevel::Error, "LevelCompente_"));
    }
}

TEST_F(UserDataTest, RewardTableLookupsAndTreasures) {
    // Table faults are reported while loading, so the capture is opened before Load.
    LogCapture log;
    Load();
    // The repeated level 4 is reported and the first row kept.
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "level 4 has a second row"));
    EXPECT_EQ(service.GetLevelReward(4), 30);
    EXPECT_EQ(service.GetLevelRandomBlockCount(4), 2);
    EXPECT_EQ(service.GetLevelMonsterCount(4), 5);
    // A level without a row answers 0 or an empty list, the same as a row that holds zeros.
    EXPECT_EQ(service.GetLevelReward(2), 0);
    EXPECT_EQ(service.GetLevelMonsterCount(2), 0);
    EXPECT_EQ(service.GetLevelTreasure(4), (std::vector<LevelTreasure>{{12, 3}, {7, 1}}));
    EXPECT_EQ(service.GetLevelTreasure(5), (std::vector<LevelTreasure>{{12, 3}}));
    EXPECT_TRUE(service.GetLevelTreasure(2).empty());
    // Pieces that are not id_count are left out, reported once at load.
    EXPECT_EQ(service.GetLevelTreasure(6), (std::vector<LevelTreasure>{{12, 3}, {9, 2}}));
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "\"x_1\""));
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "\"7\""));
    EXPECT_FALSE(service.GetLevelTreasureState(3));
    service.SetLevelTreasureState(3);
    EXPECT_TRUE(service.GetLevelTreasureState(3));
}

// Which operations reach the store: only the save moments do.
TEST_F(UserDataTest, OnlyTheSaveMomentsWriteTheRecord) {
    Load();
    service.userData->hasSkins = {0, 2};
    struct Case {
        const char* what;
        std::function<void()> act;
        bool saves;
    };
    // The rows share one service and run in order. Skin 5 is refused in the second row because it
    // is not owned until the third row unlocks it, so moving rows can change their results.
    const Case cases[] = {
        {"select an owned skin", [&] { service.SetCurrentSelectSkin(2); }, true},
        {"select a skin not owned", [&] { service.SetCurrentSelectSkin(5); }, false},
        {"unlock a new skin", [&] { service.UnlockSkin(5); }, true},
        {"unlock an owned skin", [&] { service.UnlockSkin(0); }, false},
        {"unlock a recipe", [&] { service.UnlockBlock(3); }, false},
        {"add a gift count", [&] { service.AddGiftWatchADSCount(1, 2); }, false},
        {"reset one gift count", [&] { service.ReSetGiftWatchADSCount(1); }, true},
        {"reset every gift count", [&] { service.ReSetGiftWatchADSCount(); }, true},
        {"set a gift state", [&] { service.SetGiftState(0, false); }, false},
        {"reset gift states", [&] { service.ReSetGiftState(); }, true},
        {"wheel step", [&] { service.AddTurntableStep(7); }, false},
        {"treasure state", [&] { service.SetLevelTreasureState(2); }, false},
        {"gold", [&] { service.AddOnSubGold(5); }, false},
        {"select a hotbar slot", [&] { service.SetCurrentSelectItemID(3); }, false},
        {"clear an inventory", [&] { service.ClearItemData(true); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With the key removed first, Has tells whether this one action saved.
        PlayerPrefs::Store().DeleteKey(UserDataService::PlayerPrefUserDataKey);
        c.act();
        EXPECT_EQ(PlayerPrefs::Store().Has(UserDataService::PlayerPrefUserDataKey), c.saves);
    }
    // Skin 2 is still selected: the refused selection changed nothing, and unlocking skin 5 did
    // not select it.
    EXPECT_EQ(service.userData->currentSkin, 2);
    EXPECT_EQ(service.userData->hasSkins, (std::vector<int32_t>{0, 2, 5}));
    EXPECT_EQ(service.userData->UnlockBlocks, (std::vector<int32_t>{3}));
    // A second unlock of the same recipe must not add a duplicate entry.
    service.UnlockBlock(3);
    EXPECT_EQ(service.userData->UnlockBlocks.size(), 1u);
}

TEST_F(UserDataTest, GiftAndWheelCounters) {
    Load();
    // The call answers the new total rather than the amount added, hence 2 and then 3.
    EXPECT_EQ(service.AddGiftWatchADSCount(0, 2), 2);
    EXPECT_EQ(service.AddGiftWatchADSCount(0, 1), 3);
    EXPECT_EQ(service.GetGiftWatchADSCount(0), 3);
    EXPECT_EQ(service.GetGiftWatchADSCount(1), 0);
    service.ReSetGiftWatchADSCount(0);
    EXPECT_EQ(service.GetGiftWatchADSCount(0), 0);
    // The false is not a sign of refusal, as the next line reads the changed state back.
    EXPECT_FALSE(service.SetGiftState(1, false));
    EXPECT_FALSE(service.GetGiftState(1));
    service.ReSetGiftState();
    EXPECT_TRUE(service.GetGiftState(1));
    service.AddTurntableStep(7);
    service.AddTurntableStep(7);
    EXPECT_EQ(service.GetTurntableStep(7), 2);
    EXPECT_EQ(service.GetTurntableStep(0), 0);
    // Out of range: answered with nothing, never read past the end.
    EXPECT_EQ(service.GetTurntableStep(8), 0);
    EXPECT_EQ(service.AddGiftWatchADSCount(2, 1), 0);
}

TEST_F(UserDataTest, TutorialStepAtTheStartOfAGame) {
    Load();
    struct Case {
        bool complete;
        int32_t level, step;
        int32_t newStep;
        bool newComplete, saves;
    };
    // An unfinished tutorial on level 1 starts over at step 1 in memory. On level 2 it is closed
    // by setting step 11 and the complete flag, and that is saved. A finished one is left as it
    // was.
    const Case cases[] = {{false, 1, 5, 1, false, false}, {false, 2, 5, 11, true, true}, {true, 3, 5, 5, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " complete " << c.complete);
        service.userData->guideComplete = c.complete;
        service.userData->level = c.level;
        service.userData->guideStep = c.step;
        PlayerPrefs::Store().DeleteKey(UserDataService::PlayerPrefUserDataKey);
        service.CheckOnReSetGuideStep();
        EXPECT_EQ(service.userData->guideStep, c.newStep);
        EXPECT_EQ(service.userData->guideComplete, c.newComplete);
        EXPECT_EQ(PlayerPrefs::Store().Has(UserDataService::PlayerPrefUserDataKey), c.saves);
    }
    // Completion outranks the running flag: isGuideing stays true through both checks and the
    // answer still turns false.
    service.userData->guideComplete = false;
    service.userData->isGuideing = true;
    EXPECT_TRUE(service.IsGuideIng());
    service.userData->guideComplete = true;
    EXPECT_FALSE(service.IsGuideIng());
}

TEST_F(UserDataTest, KeyPSetsLevelFiftyAndSavesOnlyWithDebugKeys) {
    Load();
    service.OnStart();
    service.userData->level = 7;
    LogCapture log;
    Frame();
    EXPECT_EQ(service.userData->level, 7);
    E().input.FeedKey(engine::Key::P, true);
    // BeginFrame turns the fed key into a press for the current frame, so it must run between
    // FeedKey and Frame.
    E().input.BeginFrame();
    Frame();
    EXPECT_EQ(service.userData->level, 7) << "off by default: a stray key press must not cost progress";
    // The key has to be released first, or the second FeedKey would not be a fresh press.
    E().input.FeedKey(engine::Key::P, false);
    E().input.BeginFrame();
    Frame();
    GameSettings::Get().debugKeys = true;
    E().input.FeedKey(engine::Key::P, true);
    E().input.BeginFrame();
    Frame();
    // The settings object is shared by the whole process, so the switch is put back before the
    // expectations run.
    GameSettings::Get().debugKeys = false;
    EXPECT_EQ(service.userData->level, 50);
    EXPECT_EQ(StoredJson()["level"], 50);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "已设置至第50关 重启游戏生效"));
}

TEST_F(UserDataTest, ARecordWrittenIsReadBackTheSame) {
    Load();
    UserData& d = *service.userData;
    d.isNewUserOnAddItem = false;
    d.gold = 123;
    d.levelHP = 17.5f;
    d.itemDatas[3] = {14, 9};
    d.sandBoxItemDatas[20] = {102, 1};
    d.giftStates = {false, true};
    d.levelTreasureState = {1, 4};
    service.SaveUserData();
    // A second service shares nothing with the first but the store, so equal text shows that the
    // values went through the saved record.
    UserDataService again;
    again.Init();
    EXPECT_EQ(again.userData->ToText(), d.ToText());
    // An empty list means that no field of the saved record was rejected on reading.
    EXPECT_TRUE(UnreadableKeys().empty());
}

} // namespace
