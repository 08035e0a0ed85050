#pragma once
// Paces the advertisements the player did not ask for (interstitials, native interstitials, banners
// and weighted mixes of them) by a record fetched once at start-up, with one shared cool-down.
#include <future>
#include <string>
#include <vector>

#include "ads/BMSConfig.h"
#include "core/ServiceBase.h"
#include "engine/core/Stream.h"

class GameService;
class UserDataService;

class BMSService : public ServiceBase {
public:
    BW_CLASS_NAME(BMSService)
    static constexpr const char* BMS_PATH = "/common/config/info";
    static constexpr const char* BMS_VERSION = "0.1.102";

    BMSConfig bmsConfig;
    int intervalNum = 0;
    int native_numad = 0;
    int levelCompleteCount = 0;
    int closePackerCount = 0;
    int adsCoolTime = 0;
    engine::Subscription delayBMSShowRawScreen;
    engine::Subscription delayShowBannerDB;
    engine::Subscription delayShowInsAdDB;
    engine::Subscription delayHideBannerDB;
    GameService* gameService = nullptr;
    UserDataService* userDataService = nullptr;

    ~BMSService() override;
    void Init() override;
    void OnStart() override;

    void ShowInterstitialAds();
    void ShowBanner();
    void ShowWeightsADSType(const std::vector<AdPair>& values);
    void WeightsADSType(int value);
    void PackerCloseShowRawScreen(bool isStart);
    void LevelCompleteShowRawScreen() {}
    void ClickNextLevelShowInt();
    void BMSPlayingClickShowRawScreen();
    void BackMenuBMSCtrlRawScreen();
    void BMSShowRawScreen();
    void ShowRawScreen();
    bool BMSCheckLevelFinished();
    bool BMSCtrlFinshedIsDoubleReward();

    // The configuration address built from the settings; empty when no host is set.
    static std::string ConfigUrl(const std::string& host);
    // Builds the record in force from a response body; false (defaults kept) when it gives no record.
    static bool ParseResponse(const std::string& body, BMSConfig& out, std::string* error);

private:
    bool CoolDownOver() const { return adsCoolTime <= 0; }
    void StartCoolDown() { adsCoolTime = bmsConfig.adCoolTime; }
    int PlayerLevel() const;
    void FinishFetch(bool ok, const BMSConfig& received, const std::string& error);

    std::future<void> fetch_;
    engine::SubscriptionGroup subs_;
};
