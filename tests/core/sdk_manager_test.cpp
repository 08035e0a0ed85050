// The advertising bridge and analytics hook, with the desktop stand-in for the phone's service.
#include <gtest/gtest.h>

#include "ads/SDKManager.h"
#include "engine/util/Log.h"
#include "platform/AdServiceStandIn.h"
#include "support/GameFixture.h"

using bwtest::GameFixture;

TEST(GAIntString, PadsLevelNumbers) {
    // Numbers are filled with zeros to three characters and longer ones stay whole. A negative
    // number is treated like a one-digit one, so -3 gets its zeros in front of the sign.
    const std::pair<int, const char*> cases[] = {{0, "000"}, {7, "007"}, {9, "009"}, {10, "010"}, {42, "042"},
                                                 {99, "099"}, {100, "100"}, {123, "123"}, {-3, "00-3"}};
    for (auto [v, want] : cases) EXPECT_EQ(SDKManager::GetGAIntString(v), want) << v;
}

namespace {
struct Ads : GameFixture {
    void SetUp() override {
        BootAndLoad();
        sdk = SDKManager::Ins();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // pointer without checking it again.
        ASSERT_NE(sdk, nullptr);
    }
    SDKManager* sdk = nullptr;
};
}  // namespace

TEST_F(Ads, RequestsReachThePlatformWithTheirArgumentsAndLogLines) {
    engine::LogCapture log;
    // Forgets requests already made during start-up, so that index 0 below is the first request of
    // this test.
    app->ads()->ClearCalls();
    EXPECT_TRUE(sdk->ShowInterstitialAds(nullptr));
    sdk->ShowFeedInterstitial("feed9", 2, 1);
    sdk->ShowFeedBanner(5);
    sdk->ShowInterstitialAdsImage();
    sdk->ShowLargeFeed();
    auto& calls = app->ads()->calls();
    // Fatal on purpose: the lines below index up to the fifth call and would read past the end if
    // one were missing.
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].method, "showFullScreen");
    EXPECT_TRUE(calls[0].args.empty());
    EXPECT_EQ(calls[1].method, "showInterstitialFeed");
    // The caller's values are not passed on in their own order alone: the name comes first, then
    // the fixed 3, 0, 0, then the caller's 2 and 1. The banner below likewise puts its 5 behind
    // fixed values.
    EXPECT_EQ(calls[1].args, (std::vector<engine::PlatformArg>{std::string("feed9"), 3, 0, 0, 2, 1}));
    EXPECT_EQ(calls[2].args, (std::vector<engine::PlatformArg>{1, 0, 0, 5}));
    EXPECT_EQ(calls[3].args.size(), 1u);
    // Only the length of the identifier is checked, so another one of 32 characters passes.
    EXPECT_EQ(std::get<std::string>(calls[3].args[0]).size(), 32u) << "image placement identifier";
    EXPECT_EQ(calls[4].args, (std::vector<engine::PlatformArg>{0, 0, 0}));
    EXPECT_TRUE(log.ContainsFragment(engine::LogLevel::Error, "展示插屏"));
    EXPECT_TRUE(log.ContainsFragment(engine::LogLevel::Error, "展示原生横幅"));
}

TEST_F(Ads, RewardedAnswersArriveOnALaterFrameThroughTheCallbacks) {
    int ok = 0, fail = 0;
    sdk->ShowRewardedAds([&] { ++ok; }, [&] { ++fail; });
    EXPECT_EQ(ok, 0) << "never inside the request";
    Step(2);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(fail, 0);
    // The success action is dropped once it has run, so a repeated answer cannot reward twice.
    EXPECT_FALSE(sdk->rewardedCallBack);
    EXPECT_TRUE(sdk->rewardFailCallBack) << "a success leaves the failure action in place";

    app->ads()->SetAnswer(AdStandInAnswer::Fail);
    // Both actions are stored anew, including over the failure action left from the first round,
    // so the failure is counted once.
    sdk->ShowRewardedAds([&] { ++ok; }, [&] { ++fail; });
    Step(2);
    EXPECT_EQ(fail, 1);
    EXPECT_TRUE(sdk->rewardedCallBack) << "a failure leaves the success action in place";
}

TEST_F(Ads, ASecondRequestReplacesTheFirstsActions) {
    app->ads()->SetAnswer(AdStandInAnswer::Never);
    int first = 0, second = 0;
    // Both actions of the first request raise the same counter, so it shows if either one is run
    // by the success answer below.
    sdk->ShowRewardedAds([&] { ++first; }, [&] { ++first; });
    sdk->ShowRewardedAds([&] { ++second; }, nullptr);
    Step(3);
    EXPECT_EQ(first + second, 0) << "never answered";
    sdk->RewardedAdsCallBack();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_NO_THROW(sdk->RewardedAdsFailCallBack());  // no stored failure action: nothing happens
}

TEST_F(Ads, InterstitialCallbackWithoutActionDoesNothingAndNamedMessagesArrive) {
    // No interstitial has been requested by this test yet, so this is the case of an answer with
    // no action stored.
    EXPECT_NO_THROW(sdk->InterstitialAdsCallBack());
    int done = 0;
    sdk->ShowInterstitialAds([&] { ++done; });
    Step(2);
    EXPECT_EQ(done, 1);
    // A message to a known object with an unknown method name is answered with false instead of
    // raising.
    EXPECT_FALSE(engine::Platform::SendMessageToObject("SDKManager", "NoSuchCallback"));
}

TEST_F(Ads, AnalyticsLinesFollowTheSwitch) {
    engine::LogCapture log;
    sdk->logGAEvent = false;
    sdk->GAEvent("LevelEnter_001");
    // The size counts lines of every level, so with the switch off nothing at all may be written.
    EXPECT_EQ(log.Size(), 0u);
    sdk->logGAEvent = true;
    sdk->GAEvent("LevelEnter_001");
    sdk->GAEvent("Score", 2.5f);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "GA埋点: LevelEnter_001"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "GA埋点: Score 参数: 2.5"));
    // Exactly two: one for each call made with the switch on. The number is written in its short
    // form, 2.5, without trailing zeros.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
}
