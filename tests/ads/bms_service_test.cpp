// Remote ad control: the fetch and its failures, the record's defaults, and the pacing rules.
#include <gtest/gtest.h>

#include "ads/BMSService.h"
#include "ads/SDKManager.h"
#include "data/UserDataService.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "platform/AdServiceStandIn.h"
#include "support/GameFixture.h"
#include "tools/configserver/ConfigServer.h"

using bwtest::GameFixture;

namespace {
// The three pair lists default to one {0, 0} entry rather than to an empty list, so a test that
// adds pairs has to expect that entry in front of its own.
void ExpectDefaults(const BMSConfig& c) {
    EXPECT_EQ(c.nativeAd, 1);
    EXPECT_EQ(c.adCoolTime, 40);
    EXPECT_EQ(c.endSceneType, (std::vector<AdPair>{{0, 0}}));
    EXPECT_EQ(c.anyButType, (std::vector<AdPair>{{0, 0}}));
    EXPECT_EQ(c.banPosType, (std::vector<AdPair>{{0, 0}}));
    EXPECT_EQ(c.nativeAd_numAd, -1);
    EXPECT_EQ(c.nativeAd_dclickAd, -1);
    EXPECT_EQ(c.screenAd_intervalNum, -1);
    EXPECT_EQ(c.nativeAd_main, 0);
    EXPECT_EQ(c.wxButtomMT, 2500);
    EXPECT_EQ(c.Video1gateAD, (std::vector<int>{4, 0}));
}

struct Fetch : GameFixture {
    // An answer that comes is given all the time a loaded machine needs; one that must fail is cut
    // off at 600 ms, well before the server's 3 s delay.
    BMSService* Fetched(configserver::Options o, int totalTimeoutMs = 30000) {
        // The server has to be running and its address stored before Boot(), because the fetch
        // belongs to start-up. Replacing the pointer also ends the server of an earlier pass when
        // a test calls this in a loop.
        server = std::make_unique<configserver::ConfigServer>(std::move(o));
        EXPECT_TRUE(server->Started());
        GameSettings::Get().configHost = server->Host();
        GameSettings::Get().configTotalTimeoutMs = totalTimeoutMs;
        GameSettings::Get().configConnectTimeoutMs = totalTimeoutMs / 2;
        Boot();
        // Relies on the ad configuration service being first in the launcher's list. The
        // static_cast checks nothing, so a new service order has to be followed here and in
        // NoServerListening.
        auto* bms = static_cast<BMSService*>(launcher().allServices()[0].get());
        // Start-up waits for the answer (or the time-out).
        EXPECT_TRUE(StepUntilLoaded());
        return bms;
    }
    // Held by the fixture so that it outlives Fetched() and a test can still read the requests it
    // received.
    std::unique_ptr<configserver::ConfigServer> server;
};
}  // namespace

TEST_F(Fetch, TheRecordArrivesWithTheVersionAndProductInTheQuery) {
    configserver::Options o;
    o.record = {{"adCoolTime", 25}, {"endSceneType", {{4, 1}, {5, 1}}}, {"natId", "n1"}, {"Video1gateAD", {4, 3}}};
    // The space is deliberate: it has to reach the server as %20 in the query checked below. Like
    // the other settings it must be set before Fetched() boots the game.
    GameSettings::Get().productCode = "blockwalker test";
    BMSService* bms = Fetched(o);
    EXPECT_EQ(bms->bmsConfig.adCoolTime, 25);
    EXPECT_EQ(bms->bmsConfig.endSceneType, (std::vector<AdPair>{{0, 0}, {4, 1}, {5, 1}})) << "appended to the default pair";
    EXPECT_EQ(bms->bmsConfig.natId, "n1");
    EXPECT_EQ(bms->bmsConfig.wxButtomMT, 2500) << "missing fields keep their defaults";
    // Exactly one request is expected, so a fetch that succeeds must not be repeated during
    // start-up.
    ASSERT_EQ(server->Targets().size(), 1u);
    EXPECT_EQ(server->Targets()[0], "/common/config/info?version=0.1.102&app_name=blockwalker%20test");
}

TEST_F(Fetch, IpOneBringsTheDefaultsBackButKeepsIdDebugAndGate) {
    configserver::Options o;
    // The cool-down of 5 falls back to 40, while the id, the debug flag and the gate from the same
    // record survive.
    o.record = {{"ip", 1}, {"adCoolTime", 5}, {"natId", "keep"}, {"Debug", 1}, {"Video1gateAD", {2, 2}}};
    BMSService* bms = Fetched(o);
    EXPECT_EQ(bms->bmsConfig.adCoolTime, 40);
    EXPECT_EQ(bms->bmsConfig.natId, "keep");
    EXPECT_EQ(bms->bmsConfig.Debug, 1);
    EXPECT_EQ(bms->bmsConfig.Video1gateAD, (std::vector<int>{2, 2}));
}

TEST_F(Fetch, EveryFailureLeavesTheDefaultsAndStartUpGoesOn) {
    for (auto mode : {configserver::Mode::Slow, configserver::Mode::BadStatus, configserver::Mode::NotJson,
                      configserver::Mode::WrongShape}) {
        SCOPED_TRACE(configserver::ModeName(mode));
        engine::LogCapture log;
        configserver::Options o;
        o.mode = mode;
        o.delayMs = 3000;  // past the 600 ms total time-out
        // A cool-down of 7 differs from the default 40, so a record applied in spite of the
        // failure would show up in ExpectDefaults.
        o.record = {{"adCoolTime", 7}};
        BMSService* bms = Fetched(o, 600);
        ExpectDefaults(bms->bmsConfig);
        EXPECT_TRUE(log.ContainsFragment(engine::LogLevel::Error, "configuration fetch failed"));
        // Each mode needs a freshly booted game, so the fixture is cycled by hand. The SetUp after
        // the last mode leaves something for the framework's own TearDown to end.
        TearDown();
        SetUp();
    }
}

TEST_F(Fetch, NoServerListening) {
    engine::LogCapture log;
    GameSettings::Get().configHost = "http://127.0.0.1:" + std::to_string(engine::testing::LoopbackHttpServer::ClosedPort());
    Boot();
    ASSERT_TRUE(StepUntilLoaded());
    ExpectDefaults(static_cast<BMSService*>(launcher().allServices()[0].get())->bmsConfig);
}

TEST(BMSConfigRecord, BadPairsAndGatesAreSkippedNotTrusted) {
    BMSConfig c;
    engine::LogCapture log;
    // One bad value does not reject the record: {2} lacks its second number and "x" is no pair,
    // yet {3, 1} is still appended. The one-number gate leaves {4, 0}, and the text "10" is not
    // converted, so the cool-down stays 40. Only a record that is not an object makes ApplyData
    // return false.
    ASSERT_TRUE(c.ApplyData(nlohmann::json{{"anyButType", {{2}, {3, 1}, "x"}}, {"Video1gateAD", {9}}, {"adCoolTime", "10"}}));
    EXPECT_EQ(c.anyButType, (std::vector<AdPair>{{0, 0}, {3, 1}}));
    EXPECT_EQ(c.Video1gateAD, (std::vector<int>{4, 0}));
    EXPECT_EQ(c.adCoolTime, 40);
    EXPECT_GE(log.Count(engine::LogLevel::Error), 3u);
    EXPECT_FALSE(c.ApplyData(nlohmann::json::array()));
}

namespace {
struct Rules : GameFixture {
    void SetUp() override {
        GameFixture::SetUp();
        BootAndLoad();
        bms = launcher().GetService<BMSService>();
        ads = app->ads();
        // Requests are recorded but stay unanswered, so the tests see what the rules ask for.
        // Clearing the calls afterwards drops whatever start-up requested, and each test begins
        // with an empty list.
        ads->SetAnswer(AdStandInAnswer::Never);
        ads->ClearCalls();
    }
    std::vector<std::string> Methods() const {
        std::vector<std::string> m;
        for (auto& c : ads->calls()) m.push_back(c.method);
        return m;
    }
    void SetLevel(int level) { launcher().GetService<UserDataService>()->userData->level = level; }
    BMSService* bms = nullptr;
    AdServiceStandIn* ads = nullptr;
};
}  // namespace

TEST_F(Rules, WeightedChoiceWithRZeroTakesTheFirstPairEvenAtWeightZero) {
    // The weights 0, 1 and 1 give running sums 0, 1 and 2. A draw of 0 is already met by the first
    // sum, a draw of 1 by the second.
    engine::RandomScope scope(std::make_unique<engine::ScriptedRandom>(std::initializer_list<int>{0, 1}));
    std::vector<AdPair> list{{0, 0}, {4, 1}, {5, 1}};
    bms->ShowWeightsADSType(list);  // r = 0: pair 0, 0 shows nothing
    EXPECT_TRUE(ads->calls().empty());
    bms->ShowWeightsADSType(list);  // r = 1: pair 4, 1, the paced interstitial
    EXPECT_EQ(Methods(), (std::vector<std::string>{"showFullScreen"}));
    bms->ShowWeightsADSType({{8, 0}});  // a single pair is used whatever its weight
    EXPECT_EQ(Methods().back(), "showFullScreen");
    EXPECT_EQ(ads->calls().back().args.size(), 1u);
    // An empty list only has to return normally; nothing is checked after it.
    bms->ShowWeightsADSType({});
}

TEST_F(Rules, OneCoolDownIsSharedBetweenRules) {
    bms->WeightsADSType(5);  // banner at second 0 starts the cool-down without checking it
    EXPECT_EQ(bms->adsCoolTime, 40);
    bms->ShowInterstitialAds();
    bms->ShowRawScreen();
    EXPECT_EQ(Methods(), (std::vector<std::string>{"showBanner"}));
    // The two steps end at 39.5 s and 40.5 s, half a second either side of the 40 s cool-down.
    StepSeconds(39.5f);
    bms->ShowInterstitialAds();
    EXPECT_EQ(Methods().size(), 1u) << "still cooling down at 39 s";
    StepSeconds(1);
    bms->ShowInterstitialAds();
    EXPECT_EQ(Methods().back(), "showFullScreen");
    EXPECT_EQ(bms->adsCoolTime, 40);
}

TEST_F(Rules, TypesThatAskForRewardedVideosDoNotStartTheCoolDown) {
    bms->WeightsADSType(3);
    bms->WeightsADSType(7);
    EXPECT_EQ(Methods(), (std::vector<std::string>{"showRewardVideo"}));
    EXPECT_EQ(bms->adsCoolTime, 0);
}

TEST_F(Rules, BackpackRuleOnTheThirdSixthAndNinthClose) {
    bms->bmsConfig.nativeAd_dclickAd = 2;
    // Without delay or cool-down a show is recorded within the same call, so comparing the call
    // count before and after finds the close that caused it. The setting of 2 means two closes
    // pass and the third shows.
    bms->bmsConfig.nativeAd_showTime = 0;
    bms->bmsConfig.adCoolTime = 0;
    std::vector<int> shownAt;
    for (int close = 1; close <= 9; ++close) {
        size_t before = ads->calls().size();
        bms->PackerCloseShowRawScreen(false);
        if (ads->calls().size() > before) shownAt.push_back(close);
    }
    EXPECT_EQ(shownAt, (std::vector<int>{3, 6, 9}));
    bms->PackerCloseShowRawScreen(true);
    EXPECT_EQ(ads->calls().size(), 4u) << "an opening shows at once without counting";
}

TEST_F(Rules, DelayedNativeInterstitialRestartsItsDelay) {
    bms->bmsConfig.nativeAd_showTime = 1.5f;
    bms->BMSShowRawScreen();
    StepSeconds(1);
    // The first delay would have ended at 1.5 s; restarted at 1 s, it ends at 2.5 s. Nothing may
    // show at 2 s, and exactly one call is there at 2.6 s.
    bms->BMSShowRawScreen();  // restarts
    StepSeconds(1);
    EXPECT_TRUE(ads->calls().empty());
    StepSeconds(0.6f);
    EXPECT_EQ(Methods(), (std::vector<std::string>{"showInterstitialFeed"}));
}

TEST_F(Rules, CountRuleOnlyWithoutTheNativeSwitch) {
    bms->bmsConfig.screenAd_intervalNum = 2;
    bms->ClickNextLevelShowInt();
    bms->ClickNextLevelShowInt();
    EXPECT_EQ(bms->intervalNum, 0) << "with nativeAd 1 it never counts";
    bms->bmsConfig.nativeAd = 0;
    // With the default cool-down the show on the second press would hold back the one on the
    // third.
    bms->bmsConfig.adCoolTime = 0;
    bms->ClickNextLevelShowInt();
    EXPECT_TRUE(ads->calls().empty());
    bms->ClickNextLevelShowInt();
    bms->ClickNextLevelShowInt();
    EXPECT_EQ(Methods(), (std::vector<std::string>{"showFullScreen", "showFullScreen"})) << "every press from then on";
}

TEST_F(Rules, DoubleRewardGate) {
    // The first number is the starting level and the second the step: 4, then 4 + 3 = 7, then 10.
    // A step of 0 switches doubling off, even at level 4.
    bms->bmsConfig.Video1gateAD = {4, 3};
    std::vector<int> doubled;
    for (int level = 1; level <= 12; ++level) {
        SetLevel(level);
        if (bms->BMSCtrlFinshedIsDoubleReward()) doubled.push_back(level);
    }
    EXPECT_EQ(doubled, (std::vector<int>{4, 7, 10}));
    bms->bmsConfig.Video1gateAD = {4, 0};
    SetLevel(4);
    EXPECT_FALSE(bms->BMSCtrlFinshedIsDoubleReward());
}

TEST_F(Rules, LevelEndScheduleWithDefaultsShowsNothingButHoldsTheButtons) {
    SetLevel(3);
    EXPECT_TRUE(bms->BMSCheckLevelFinished());
    // Long enough for the delayed parts of the schedule to run, so the list also proves that no
    // advertisement came late.
    StepSeconds(3.2f);
    EXPECT_EQ(Methods(), (std::vector<std::string>{"removeBanner", "removeBannerFeed"}));
    bms->bmsConfig.nativeAd = 0;
    EXPECT_FALSE(bms->BMSCheckLevelFinished());
    bms->bmsConfig.nativeAd = 1;
    bms->bmsConfig.wxWuchuGate = 5;
    EXPECT_FALSE(bms->BMSCheckLevelFinished()) << "below the gate";
}

TEST_F(Rules, TapRuleCountsToItsNumberAndStartsOver) {
    engine::RandomScope scope(std::make_unique<engine::ScriptedRandom>(std::initializer_list<int>{1, 1}));
    bms->bmsConfig.nativeAd_numAd = 3;
    bms->bmsConfig.anyButType = {{0, 0}, {4, 2}};  // total 2: r = 1 picks the interstitial
    for (int i = 0; i < 6; ++i) {
        bms->BMSPlayingClickShowRawScreen();
        // The show on the third tap starts the shared cool-down, which would block the one on the
        // sixth. Each show draws one scripted number, hence the two 1s above.
        bms->adsCoolTime = 0;
    }
    EXPECT_EQ(Methods(), (std::vector<std::string>{"showFullScreen", "showFullScreen"}));
    EXPECT_EQ(bms->native_numad, 0);
}
