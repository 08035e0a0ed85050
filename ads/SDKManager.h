#pragma once
// The game's only door to the phone's advertising service, and the analytics hook (which only logs).
// Requests call static methods of the platform class by name; answers arrive as named messages.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/CallBack.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Platform.h"

class SDKManager : public engine::Component {
public:
    BW_COMPONENT(SDKManager)
    static constexpr const char* kPlatformClass = "com.vexa.orvane.OrvaneSdk";
    static SDKManager* Ins() { return ins; }

    bool logGAEvent = true;
    CallBack<> interstitialCallBack;
    CallBack<> rewardedCallBack;
    CallBack<> rewardFailCallBack;

    void Deserialize(const nlohmann::json& j) override;
    void OnDestroy() override;
    void Init();

    bool ShowInterstitialAds(CallBack<> callBack);
    void ShowInterstitialAdsImage();
    bool ShowRewardedAds(CallBack<> callBack, CallBack<> failCallBack);
    void ShowFeedInterstitial(const std::string& feedID, int closeRatio, int maskRatio);
    void ShowFeedBanner(int closeRatio);
    void HideFeedBanner();
    void ShowBanner();
    void HideBanner();
    void ShowLargeFeed();

    // Answers of the platform, by name.
    void InterstitialAdsCallBack();
    void RewardedAdsCallBack();
    void RewardedAdsFailCallBack();
    bool ReceiveMessage(const std::string& method, const std::string& argument) override;

    void GAEvent(const std::string& eventName);
    void GAEvent(const std::string& eventName, float value);
    static std::string GetGAIntString(int value);

private:
    void Call(const std::string& method, const std::vector<engine::PlatformArg>& args);
    static void LogPlatform(const std::string& label);
    static SDKManager* ins;
    std::shared_ptr<engine::PlatformClass> orvaneSDK;
};
