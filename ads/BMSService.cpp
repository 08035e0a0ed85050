/*
 * Loads the advertising record and turns game moments such as a finished level, a click or a
 * closed window into requests to SDKManager. Init starts the download on a worker thread, a
 * per-frame poll picks up the result, and FinishFetch puts either the record or the defaults in
 * force before it raises asyncLoadDone. OnStart has to come after that, because its one-second
 * countdown lives in the same subscription group that FinishFetch clears. The event methods check
 * the record's switches and counters, then show a fixed advertisement or draw one by weight. Most
 * of these paths meet in adsCoolTime, which is set when an advertisement is requested and counted
 * down once a second.
 */
#include "ads/BMSService.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "ads/SDKManager.h"
#include "core/GameLanuncher.h"
#include "core/GameService.h"
#include "core/GameSettings.h"
#include "data/UserDataService.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/Scheduler.h"
#include "engine/util/Http.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"

BMSService::~BMSService() {
    if (fetch_.valid()) fetch_.wait();  // the worker writes into this object
}

// A host that already names a scheme keeps it, and a bare one gets https. Trailing slashes go
// because BMS_PATH brings its own leading slash.
std::string BMSService::ConfigUrl(const std::string& host) {
    if (host.empty()) return {};
    std::string base = host;
    if (base.find("://") == std::string::npos) base = "https://" + base;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + BMS_PATH;
}

// The error pointer must be valid and is written only when the result is false. The out record is
// left untouched until every check has passed.
bool BMSService::ParseResponse(const std::string& body, BMSConfig& out, std::string* error) {
    auto parsed = engine::ParseJson(body, "the advertising configuration answer");
    if (!parsed) {
        *error = "the answer is not JSON";
        return false;
    }
    const engine::Json& j = *parsed;
    if (!j.is_object() || !j.contains("data")) {
        *error = "the answer has no \"data\" field";
        return false;
    }
    // Starting from a fresh record lets the built-in defaults stand for each field the answer
    // leaves out.
    BMSConfig received;
    if (!received.ApplyData(j["data"])) {
        *error = "the \"data\" field is not a record";
        return false;
    }
    // Has to follow ApplyData, which reads ip, and come before the record is handed out, so
    // callers get the values after a possible reset.
    received.CheckBMSConfit();
    out = std::move(received);
    return true;
}

void BMSService::Init() {
    asyncLoadDone = false;
    bmsConfig = BMSConfig();
    const GameSettings& s = GameSettings::Get();
    std::string url = ConfigUrl(s.configHost);
    if (url.empty()) {
        engine::Log::Info("BMSService: no configuration host set, the advertising defaults are in force");
        asyncLoadDone = true;
        return;
    }
    // The request runs beside the main loop with time-outs; start-up waits for its answer, and the
    // loading bar keeps moving meanwhile. An unreachable host costs a few seconds, not minutes.
    engine::HttpOptions opt;
    opt.connectTimeoutMs = s.configConnectTimeoutMs;
    opt.totalTimeoutMs = s.configTotalTimeoutMs;
    opt.query = {{"version", BMS_VERSION}, {"app_name", s.productCode}};
    // The worker and the poll share these two objects. The worker writes them, and the main loop
    // reads them only once the future is ready, so they need no lock.
    auto result = std::make_shared<std::pair<bool, BMSConfig>>();
    auto error = std::make_shared<std::string>();
    // url and opt are captured by copy because Init returns, and its locals end, while the request
    // is still running.
    fetch_ = std::async(std::launch::async, [url, opt, result, error] {
        engine::HttpResponse r = engine::HttpGet(url, opt);
        if (!r.ok) {
            *error = r.error.empty() ? "status " + std::to_string(r.status) : r.error;
            // result->first started out false, so leaving here already counts as a failed fetch.
            return;
        }
        result->first = ParseResponse(r.body, result->second, error.get());
    });
    engine::CurrentScheduler().EveryFrame([this, result, error] {
            // A wait of zero seconds only asks for the state, so the frame is not held up. After
            // get() the future is no longer valid, which stops a second pass.
            if (!fetch_.valid() || fetch_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
            // get() also rethrows an exception that ended the worker, here on the main loop.
            fetch_.get();
            FinishFetch(result->first, result->second, *error);
        })
        .AddTo(subs_);
}

void BMSService::FinishFetch(bool ok, const BMSConfig& received, const std::string& error) {
    // Ends the per-frame poll. Anything else in subs_ ends with it, which is why the OnStart
    // countdown must be added later.
    subs_.Clear();
    if (ok) {
        bmsConfig = received;
        engine::Log::Info("BMSService: advertising configuration received");
    } else {
        engine::Log::Error("BMSService: configuration fetch failed ({}); the advertising defaults are in force", error);
        bmsConfig = BMSConfig();
    }
    // Set last in both outcomes, so whoever waits for the flag finds bmsConfig already settled.
    asyncLoadDone = true;
}

void BMSService::OnStart() {
    auto* l = GameLanuncher::Ins();
    gameService = l->GetService<GameService>();
    userDataService = l->GetService<UserDataService>();
    // The first advertisement needs no wait. Later ones wait about adCoolTime seconds, 40 by
    // default, as the interval takes off one a second and stops at 0.
    adsCoolTime = 0;
    engine::CurrentScheduler().Interval(1.0f, [this] {
            if (adsCoolTime > 0) --adsCoolTime;
        })
        .AddTo(subs_);
}

// Level 0 stands for user data that is not there yet. With the default gate of 1 it keeps the
// level-gated advertisements off.
int BMSService::PlayerLevel() const {
    return userDataService && userDataService->userData ? userDataService->userData->level : 0;
}

// The cool-down starts even when there is no SDKManager to show anything.
void BMSService::ShowInterstitialAds() {
    if (!CoolDownOver()) return;
    if (auto* sdk = SDKManager::Ins()) sdk->ShowInterstitialAds(nullptr);
    StartCoolDown();
}

void BMSService::ShowRawScreen() {
    if (bmsConfig.nativeAd != 1 || !CoolDownOver()) return;
    if (auto* sdk = SDKManager::Ins())
        sdk->ShowFeedInterstitial(bmsConfig.natId, bmsConfig.nativeAd_downloadChance, bmsConfig.nativeAd_otherAd);
    StartCoolDown();
}

void BMSService::BMSShowRawScreen() {
    if (bmsConfig.nativeAd != 1) return;
    // A delay of zero or less means show at once, without going through the scheduler.
    if (bmsConfig.nativeAd_showTime <= 0) {
        ShowRawScreen();
        return;
    }
    // A new request replaces one still waiting, so at most one is pending. The cool-down is
    // checked when the delay runs out, inside ShowRawScreen, not when the request is made.
    delayBMSShowRawScreen.Dispose();
    delayBMSShowRawScreen = engine::CurrentScheduler().Delay(bmsConfig.nativeAd_showTime, [this] {
        ShowRawScreen();
        delayBMSShowRawScreen.Dispose();
    });
}

void BMSService::ShowWeightsADSType(const std::vector<AdPair>& values) {
    if (values.empty()) return;
    const AdPair* chosen = nullptr;
    // A lone pair is taken without looking at its weight. For the default {0,0} that means type 0,
    // for which WeightsADSType shows nothing.
    if (values.size() == 1) {
        chosen = &values[0];
    } else {
        // Each weight fits an int, their sum may not: it is added in 64 bits, and a sum beyond the
        // int range is drawn on the same scale halved until it fits.
        auto weight = [](const AdPair& p) -> std::int64_t { return p.size() > 1 ? std::max(p[1], 0) : 0; };
        std::int64_t total = 0;
        for (auto& p : values) total += weight(p);
        // A total of 3000000000 is above the int limit of 2147483647, so shift becomes 1. The draw
        // is made on 1500000000 and shifted back up by one bit to the scale of the weights.
        int shift = 0;
        while ((total >> shift) > std::numeric_limits<int>::max()) ++shift;
        std::int64_t r = static_cast<std::int64_t>(engine::Random::Range(0, static_cast<int>(total >> shift)))
                         << shift;  // 0 .. total - 1
        // Walks the list adding weights until the sum reaches r. With weights 0, 30 and 70, r = 25
        // stops at the second pair (sum 30) and r = 60 at the third (sum 100).
        std::int64_t running = 0;
        for (auto& p : values) {
            running += weight(p);
            if (running >= r) {
                chosen = &p;
                break;
            }
        }
    }
    if (chosen && !chosen->empty()) WeightsADSType((*chosen)[0]);
}

// Types 2 and 4 go through methods that check the cool-down and start it. Types 5, 6 and 8 start
// it here without a check, so a caller that wants one must do it first, as ShowBanner does. Type 3
// neither checks nor starts it.
void BMSService::WeightsADSType(int value) {
    SDKManager* sdk = SDKManager::Ins();
    switch (value) {
        case 2: ShowRawScreen(); break;
        case 3:
            if (sdk) sdk->ShowRewardedAds(nullptr, nullptr);
            break;
        case 4: ShowInterstitialAds(); break;
        case 5:
            if (sdk) sdk->ShowBanner();
            StartCoolDown();
            break;
        case 6:
            if (sdk) sdk->ShowFeedBanner(bmsConfig.banPosCloseChance);
            StartCoolDown();
            break;
        case 8:
            if (sdk) sdk->ShowInterstitialAdsImage();
            StartCoolDown();
            break;
        default: break;
    }
}

void BMSService::ShowBanner() {
    // The level must be above the gate: with wxWuchuGate at 1, level 2 is the first that passes.
    if (PlayerLevel() > bmsConfig.wxWuchuGate && CoolDownOver()) ShowWeightsADSType(bmsConfig.banPosType);
}

// Plans the two advertisement steps of a finished level and returns whether it did. A repeated
// call restarts both timers instead of adding a second pair.
bool BMSService::BMSCheckLevelFinished() {
    if (bmsConfig.nativeAd == 0) return false;
    if (PlayerLevel() < bmsConfig.wxWuchuGate) return false;
    delayShowBannerDB.Dispose();
    delayShowInsAdDB.Dispose();
    auto& sch = engine::CurrentScheduler();
    // The settings are in milliseconds and the scheduler takes seconds: the default 1000 gives 1
    // second.
    delayShowBannerDB = sch.Delay(bmsConfig.wxbannerST / 1000.0f, [this] {
        ShowBanner();
        delayShowBannerDB.Dispose();
    });
    // Also counted from this call, not from the banner: 2500 + 500 by default, so 3 seconds in, 2
    // seconds after the banner step.
    delayShowInsAdDB = sch.Delay((bmsConfig.wxButtomMT + bmsConfig.wxFullST) / 1000.0f, [this] {
        if (auto* sdk = SDKManager::Ins()) {
            // Both kinds of banner are removed because the draw from banPosType may have shown
            // either of them.
            sdk->HideBanner();
            sdk->HideFeedBanner();
        }
        ShowWeightsADSType(bmsConfig.endSceneType);
        delayShowInsAdDB.Dispose();
    });
    return true;
}

// With Video1gateAD at {4,3} the answer is true at levels 4, 7, 10 and so on. The built-in step of
// 0 makes it false at every level.
bool BMSService::BMSCtrlFinshedIsDoubleReward() {
    if (bmsConfig.nativeAd == 0) return false;
    int level = PlayerLevel();
    int first = bmsConfig.Video1gateAD.size() > 0 ? bmsConfig.Video1gateAD[0] : 4;
    int step = bmsConfig.Video1gateAD.size() > 1 ? bmsConfig.Video1gateAD[1] : 0;
    if (level < first) return false;
    // The step test comes first, which also keeps the remainder from dividing by zero.
    return step >= 1 && (level - first) % step == 0;
}

void BMSService::ClickNextLevelShowInt() {
    // This path serves records with the native advertisement switched off; the native paths below
    // ask for nativeAd to be 1.
    if (bmsConfig.nativeAd == 1 || bmsConfig.screenAd_intervalNum < 1) return;
    ++intervalNum;
    if (intervalNum >= bmsConfig.screenAd_intervalNum) ShowInterstitialAds();
}

void BMSService::BMSPlayingClickShowRawScreen() {
    if (bmsConfig.nativeAd != 1 || bmsConfig.nativeAd_numAd < 1) return;
    ++native_numad;
    // With nativeAd_numAd at 3, the third click draws from anyButType and the count starts again
    // from 0.
    if (native_numad >= bmsConfig.nativeAd_numAd) {
        ShowWeightsADSType(bmsConfig.anyButType);
        native_numad = 0;
    }
}

void BMSService::PackerCloseShowRawScreen(bool isStart) {
    if (bmsConfig.nativeAd != 1 || bmsConfig.nativeAd_dclickAd < 1) return;
    // An opening call shows at once and leaves the close count as it was.
    if (isStart) {
        BMSShowRawScreen();
        return;
    }
    ++closePackerCount;
    // The count has to pass the setting: with nativeAd_dclickAd at 2, the third close asks for the
    // advertisement.
    if (closePackerCount > bmsConfig.nativeAd_dclickAd) {
        BMSShowRawScreen();
        closePackerCount = 0;
    }
}

void BMSService::BackMenuBMSCtrlRawScreen() {
    if (bmsConfig.nativeAd == 1 && bmsConfig.nativeAd_main == 1) BMSShowRawScreen();
}
