/*
 * Passes advertisement requests to the platform class and brings its answers back to the game. A
 * full-screen or rewarded request stores the caller's actions, silences the game and calls the
 * platform by method name. The answer comes in later through ReceiveMessage, which picks the
 * matching handler; that handler gives the sound back and runs the stored action once. There is
 * one slot for each kind of action, so a new request replaces an action still waiting. Banner and
 * feed requests store nothing and leave the sound alone.
 */
#include "ads/SDKManager.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/GameSettings.h"
#include "core/GameSounds.h"
#include "core/ProgressLog.h"
#include "engine/core/GameObject.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"

BW_REGISTER_COMPONENT(SDKManager);

SDKManager* SDKManager::ins = nullptr;

namespace {
constexpr std::string_view kPlatformTag = ProgressLog::kPlatformTag;
}

void SDKManager::Deserialize(const nlohmann::json& j) {
    Component::Deserialize(j);
    engine::ReadField(j, "logGAEvent", logGAEvent);
}

void SDKManager::OnDestroy() {
    // The check keeps a destroyed object from clearing ins when another one has since registered
    // itself.
    if (ins == this) ins = nullptr;
}

void SDKManager::Init() {
    ins = this;
    // The analytics switch is a player setting; the scene value is only the starting point.
    logGAEvent = GameSettings::Get().logGAEvent;
    orvaneSDK = engine::Platform::GetClass(kPlatformClass);
    if (!orvaneSDK) engine::Log::Error("{} platform class {} is not available", kPlatformTag, kPlatformClass);
    // This object lives for the whole run: it is a child of the start scene, which is never unloaded.
}

// Written at error level although nothing has failed, so these lines in a log are a trace of
// requests and answers.
void SDKManager::LogPlatform(const std::string& label) { engine::Log::Error("{} {}", kPlatformTag, label); }

void SDKManager::Call(const std::string& method, const std::vector<engine::PlatformArg>& args) {
    // Without the platform class a request ends here quietly; Init has already logged that the
    // class is missing.
    if (orvaneSDK) orvaneSDK->CallStatic(method, args);
}

bool SDKManager::ShowInterstitialAds(CallBack<> callBack) {
    // Stored before the platform is called, so the action is in place whenever the answer comes.
    interstitialCallBack = std::move(callBack);
    // The game is silent while the advertisement shows; its answer gives the sound back.
    GameSounds::SetAdShowing(true);
    Call("showFullScreen", {});
    LogPlatform("展示插屏");
    return true;
}

// Uses the same platform method as ShowInterstitialAds, told apart by the placement argument. It
// does not silence the game or touch the stored action.
void SDKManager::ShowInterstitialAdsImage() { Call("showFullScreen", {GameSettings::Get().imagePlacementId}); }

bool SDKManager::ShowRewardedAds(CallBack<> callBack, CallBack<> failCallBack) {
    rewardedCallBack = std::move(callBack);
    rewardFailCallBack = std::move(failCallBack);
    LogPlatform("展示激励视频");
    GameSounds::SetAdShowing(true);
    // The true returned below means the request was made, not that a video was shown; the outcome
    // arrives through one of the two actions.
    Call("showRewardVideo", {});
    return true;
}

void SDKManager::ShowFeedInterstitial(const std::string& feedID, int closeRatio, int maskRatio) {
    LogPlatform("展示原生插屏");
    Call("showInterstitialFeed", {feedID, 3, 0, 0, closeRatio, maskRatio});
}

void SDKManager::ShowFeedBanner(int closeRatio) {
    LogPlatform("展示原生横幅");
    Call("showBannerFeed", {1, 0, 0, closeRatio});
}

void SDKManager::HideFeedBanner() {
    LogPlatform("关闭原生横幅");
    Call("removeBannerFeed", {});
}

void SDKManager::ShowBanner() {
    LogPlatform("展示横幅");
    Call("showBanner", {});
}

void SDKManager::HideBanner() {
    LogPlatform("移除横幅");
    Call("removeBanner", {});
}

void SDKManager::ShowLargeFeed() {
    LogPlatform("展示原生大图");
    Call("showLargeFeed", {0, 0, 0});
}

void SDKManager::InterstitialAdsCallBack() {
    LogPlatform("接收插屏回调");
    GameSounds::SetAdShowing(false);
    if (interstitialCallBack) {
        // The action is moved out and its slot emptied before it runs. It may therefore ask for
        // another advertisement itself, and the action stored by that request is not wiped
        // afterwards.
        auto cb = std::move(interstitialCallBack);
        interstitialCallBack = nullptr;
        cb();
    }
}

void SDKManager::RewardedAdsCallBack() {
    LogPlatform("接收激励成功回调");
    GameSounds::SetAdShowing(false);
    auto cb = std::move(rewardedCallBack);
    rewardedCallBack = nullptr;  // cleared in every case; a stored failure action stays
    if (cb) cb();
}

void SDKManager::RewardedAdsFailCallBack() {
    LogPlatform("接收激励失败回调");
    GameSounds::SetAdShowing(false);
    auto cb = std::move(rewardFailCallBack);
    // A stored success action is left in place here; the next rewarded request overwrites it.
    rewardFailCallBack = nullptr;
    if (cb) cb();
}

// False tells the caller that the name is none of these three answers. The argument is not used.
bool SDKManager::ReceiveMessage(const std::string& method, const std::string&) {
    if (method == "InterstitialAdsCallBack") InterstitialAdsCallBack();
    else if (method == "RewardedAdsCallBack") RewardedAdsCallBack();
    else if (method == "RewardedAdsFailCallBack") RewardedAdsFailCallBack();
    else return false;
    return true;
}

// Does nothing while logGAEvent is off. The event goes to the log with the analytics prefix and
// nowhere else.
void SDKManager::GAEvent(const std::string& eventName) {
    if (logGAEvent) engine::Log::Error(fmt::format("{}{}", ProgressLog::kAnalyticsPrefix, eventName));
}

void SDKManager::GAEvent(const std::string& eventName, float value) {
    if (logGAEvent) engine::Log::Error(fmt::format("{}{} 参数: {}", ProgressLog::kAnalyticsPrefix, eventName, value));
}

// Pads to three digits so that names sort in number order: 7 gives 007, 42 gives 042 and 123 stays
// as it is.
std::string SDKManager::GetGAIntString(int value) {
    if (value < 10) return fmt::format("00{}", value);
    if (value < 100) return fmt::format("0{}", value);
    return fmt::format("{}", value);
}
