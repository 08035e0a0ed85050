// A scripted minute of play heard through the recording back end: which sounds the acting code
// started, from where, how loud, and what the pause and an advertisement do to them.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ads/SDKManager.h"
#include "app/GameApp.h"
#include "core/GameService.h"
#include "core/GameSounds.h"
#include "engine/audio/Audio.h"
#include "engine/core/Snapshot.h"
#include "engine/util/Random.h"
#include "platform/AdServiceStandIn.h"
#include "support/GameFixture.h"
#include "support/ScriptRun.h"
#include "world/BackGroupManager.h"
#include "world/MapLoader.h"
#include "world/MapService.h"

namespace {

using Json = nlohmann::json;

class SoundMinute : public bwtest::GameFixture {
protected:
    void TearDown() override {
        if (savedRandom) engine::Random::SetSource(std::move(savedRandom));
        GameFixture::TearDown();
    }
    Json Stage(const std::string& name) { return bwtest::ReadStage(out, name).value("audio", Json::object()); }
    // The requests made after stage `from` up to stage `to`.
    static std::vector<Json> Between(const Json& from, const Json& to) {
        int since = from["requestCount"], count = to["requestCount"];
        const Json& shown = to["requests"];
        int first = count - int(shown.size());
        EXPECT_LE(first, since) << "more requests than the snapshot shows";
        std::vector<Json> r;
        for (int i = std::max(since, first); i < count; ++i) r.push_back(shown[size_t(i - first)]);
        return r;
    }
    static std::vector<Json> Named(const std::vector<Json>& list, const std::string& prefix) {
        std::vector<Json> r;
        for (const auto& e : list)
            if (e["sound"].get<std::string>().rfind(prefix, 0) == 0) r.push_back(e);
        return r;
    }
    static std::string Names(const std::vector<Json>& list) {
        std::string s;
        for (const auto& e : list) s += e["sound"].get<std::string>() + " ";
        return s;
    }
    void LoadMap(const std::string& file) {
        std::string error;
        auto map = MapLoader::Read("Map_0", bwtest::ReadText(fixtures + file), &error);
        ASSERT_TRUE(map) << error;
        auto* maps = launcher().GetService<MapService>();
        std::erase_if(maps->mapTemplates, [](const auto& entry) { return entry.first == "Map_0"; });
        maps->mapTemplates.emplace_back("Map_0", map);
    }
    const std::string fixtures = std::string(BW_SOURCE_DIR) + "/tests/audio/fixtures/";
    std::filesystem::path out;
    std::unique_ptr<engine::RandomSource> savedRandom;
};

TEST_F(SoundMinute, AMinuteOfPlayIsHeardFromWhereItHappensAndThePauseHoldsOnlyTheWorld) {
    BootAndLoad();
    savedRandom = engine::Random::SetSource(std::make_unique<engine::ScriptedRandom>());
    LoadMap("sounds.map");
    AppOptions start;
    start.start = "level";
    start.startLevel = 1;
    ApplyStartFlag(start);

    out = dataDir / "stages";
    bwtest::PlayScriptFile(engine(), fixtures + "minute.script", out);
    if (HasFatalFailure()) return;

    Json s0 = Stage("0-start"), s1 = Stage("1-broken"), s2 = Stage("2-placed"), s2e = Stage("2-eaten"),
         s3 = Stage("3-jumped"), s4 = Stage("4-paused"), s5 = Stage("5-resumed"), s6 = Stage("6-blasts"),
         s7 = Stage("7-fight"), s9 = Stage("8-minute"), s10 = Stage("9-won");

    // A level plays the day: its music and its ambience, the ambience a world sound heard everywhere.
    EXPECT_EQ(s0["backend"], "null");
    EXPECT_EQ(s0["mood"], "day");
    EXPECT_EQ(s0["music"], "music_play_day");
    EXPECT_EQ(s0["missing"].size(), 0u) << s0["missing"].dump();
    auto ambience = Named(s0["requests"].get<std::vector<Json>>(), "ambience_day");
    ASSERT_EQ(ambience.size(), 1u);
    EXPECT_TRUE(ambience[0]["loop"].get<bool>());
    EXPECT_EQ(ambience[0]["group"], "world");

    // The dirt two to the right breaks: its own sound, from the right, at full strength.
    auto broken = Named(Between(s0, s1), "break_");
    ASSERT_EQ(broken.size(), 1u);
    EXPECT_EQ(broken[0]["sound"], "break_dirt");
    EXPECT_GT(broken[0]["pan"].get<float>(), 0.1f);
    EXPECT_NEAR(broken[0]["distance"].get<float>(), 2.0f, 0.6f);
    EXPECT_NEAR(broken[0]["volume"].get<float>(), 0.9f, 0.01f);

    // Walking over grass, the pickup, and the dirt put back behind the hero (heard from the left).
    auto walk = Between(s1, s2);
    EXPECT_GE(Named(walk, "step_grass").size(), 2u) << Names(walk);
    EXPECT_EQ(Named(walk, "pickup").size(), 1u) << Names(walk);
    auto placed = Named(walk, "place_");
    ASSERT_EQ(placed.size(), 1u) << Names(walk);
    EXPECT_EQ(placed[0]["sound"], "place_dirt");
    EXPECT_LT(placed[0]["pan"].get<float>(), 0.0f);
    EXPECT_EQ(Names(Between(s2, s2e)), "pickup eat ");
    auto jump = Between(s2e, s3);
    ASSERT_EQ(jump.size(), 2u) << Names(jump);
    EXPECT_EQ(jump[0]["sound"], "jump");
    EXPECT_EQ(jump[1]["sound"], "land");

    // The fuse was lit and the pause opened: for three seconds no world sound started, the fuse waited.
    auto lit = Between(s3, s4);
    ASSERT_FALSE(lit.empty());
    EXPECT_EQ(lit.back()["sound"], "tnt_fuse") << Names(lit);
    EXPECT_TRUE(s4["worldPaused"].get<bool>());
    EXPECT_FALSE(s4["stats"].contains("tnt_blast")) << "no blast while the clock stood";
    // The pause window's button clicks while the world is held.
    auto resumed = Between(s4, s5);
    ASSERT_FALSE(resumed.empty());
    EXPECT_EQ(resumed[0]["sound"], "button_click");
    EXPECT_EQ(resumed[0]["group"], "interface");
    EXPECT_EQ(resumed[0]["pan"], 0.0);
    EXPECT_FALSE(s5["worldPaused"].get<bool>());

    // Ten blasts walk away to the right, each from further off and fainter; the many blocks a blast
    // breaks at once are capped.
    auto chain = Between(s5, s6);
    auto blasts = Named(chain, "tnt_blast");
    ASSERT_EQ(blasts.size(), 10u) << Names(chain);
    for (size_t i = 0; i < blasts.size(); ++i) {
        EXPECT_GT(blasts[i]["pan"].get<float>(), 0.0f) << i;
        if (i) {
            EXPECT_LT(blasts[i]["volume"].get<float>(), blasts[i - 1]["volume"].get<float>()) << i;
        }
    }
    EXPECT_EQ(blasts.back()["pan"], 1.0);
    EXPECT_GE(blasts.back()["distance"].get<float>(), 20.0f);
    EXPECT_GT(s6["stats"]["break_grass"]["refusedCap"].get<int>(), 0) << "a blast breaks more than the cap";
    // A block broken twenty units away is far quieter than the one broken at two.
    Json far;
    for (const auto& e : Named(chain, "break_"))
        if (e["distance"].get<float>() >= 19.5f && e["distance"].get<float>() <= 21.5f) far = e;
    ASSERT_FALSE(far.is_null()) << "a block broken about twenty units away";
    EXPECT_LT(far["volume"].get<float>() * 10, broken[0]["volume"].get<float>()) << far.dump();
    EXPECT_GT(far["volume"].get<float>(), 0.0f);

    // The monster from the left growls as it gives chase, is struck and dies; its blow hurts.
    auto fight = Between(s6, s7);
    auto growl = Named(fight, "monster_growl");
    ASSERT_EQ(growl.size(), 1u) << Names(fight);
    EXPECT_LT(growl[0]["pan"].get<float>(), 0.0f);
    EXPECT_GE(Named(fight, "hit").size(), 3u) << Names(fight);
    EXPECT_EQ(Named(fight, "monster_death").size(), 1u) << Names(fight);
    EXPECT_GE(Named(fight, "hurt").size(), 1u) << Names(fight);

    // Hunger takes its hit points in silence: no hurt while nothing strikes the hero.
    auto stroll = Between(s7, s9);
    EXPECT_TRUE(Named(stroll, "hurt").empty()) << Names(stroll);
    EXPECT_EQ(s9["mood"], "day");

    // The level is won: the jingle over silence, music gone.
    auto won = Between(s9, s10);
    ASSERT_EQ(won.size(), 1u) << Names(won);
    EXPECT_EQ(won[0]["sound"], "level_won");
    EXPECT_EQ(won[0]["group"], "interface");
    EXPECT_EQ(s10["mood"], "quiet");
    EXPECT_EQ(s10["music"], "");
}

// The night has its own music and ambience; an advertisement silences the game until it answers.
TEST_F(SoundMinute, TheNightChangesTheMoodAndAnAdvertisementMutesTheGame) {
    BootAndLoad();
    EXPECT_EQ(GameSounds::CurrentMood(), GameSounds::Mood::Menu);
    EXPECT_EQ(engine::Audio::Get().music(), "music_menu");
    AppOptions start;
    start.start = "sandbox";
    ApplyStartFlag(start);
    StepSeconds(0.5f);
    auto* sky = launcher().GetManager<BackGroupManager>();
    ASSERT_NE(sky, nullptr);
    ASSERT_TRUE(sky->isDay()) << "a new world starts at noon";
    EXPECT_EQ(GameSounds::CurrentMood(), GameSounds::Mood::Day);
    sky->worldTime = sky->oneDayTotalTime * 22 / 24;  // ten at night
    StepSeconds(0.2f);
    EXPECT_EQ(GameSounds::CurrentMood(), GameSounds::Mood::Night);
    Json audio = engine::Snapshot::Make()["audio"];
    EXPECT_EQ(audio["music"], "music_play_night");
    auto requests = audio["requests"].get<std::vector<Json>>();
    EXPECT_EQ(Named(requests, "ambience_night").size(), 1u);

    app->ads()->SetAnswer(AdStandInAnswer::Never);
    bool rewarded = false;
    SDKManager::Ins()->ShowRewardedAds([&] { rewarded = true; }, nullptr);
    StepSeconds(0.5f);
    EXPECT_TRUE(engine::Audio::Get().muted()) << "silent while the video shows";
    SDKManager::Ins()->RewardedAdsCallBack();  // the video ends
    EXPECT_TRUE(rewarded);
    EXPECT_FALSE(engine::Audio::Get().muted());
    app->ads()->SetAnswer(AdStandInAnswer::Success);
    SDKManager::Ins()->ShowInterstitialAds(nullptr);
    EXPECT_TRUE(engine::Audio::Get().muted());
    StepSeconds(0.2f);  // the stand-in answers a frame later, as the interstitial closes
    EXPECT_FALSE(engine::Audio::Get().muted());
}

}  // namespace
