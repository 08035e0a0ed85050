/*
 * Plays the platform's advertising class: calls arrive by method name, are checked against a table
 * of names and argument counts, and the valid ones are recorded. Install puts an instance under
 * the class name, after which CallStatic does the work. A rewarded or full-screen request is then
 * answered as the current answer setting says, either straight through Answer or after the
 * presenter reports back. Answer leaves the message to the scheduler, so CallStatic returns before
 * the game's callback runs.
 */
#include "platform/AdServiceStandIn.h"

#include "engine/core/EngineAccess.h"
#include "engine/core/Scheduler.h"
#include "engine/util/Log.h"

namespace {
// Method name -> number of arguments the platform side expects.
struct MethodShape {
    const char* name;
    int argCount;
};
// A count of -1 marks the method that takes zero or one argument. The other counts must match
// exactly: showLargeFeed with two arguments is logged and dropped.
constexpr MethodShape kMethods[] = {{"showFullScreen", -1},     {"showRewardVideo", 0}, {"showInterstitialFeed", 6},
                                    {"showBannerFeed", 4},      {"removeBannerFeed", 0}, {"showBanner", 0},
                                    {"removeBanner", 0},        {"showLargeFeed", 3}};
}  // namespace

AdServiceStandIn::AdServiceStandIn(std::string className, std::string callbackObject, AdStandInAnswer answer)
    : className_(std::move(className)), callbackObject_(std::move(callbackObject)), answer_(answer) {}

AdServiceStandIn::~AdServiceStandIn() = default;

std::shared_ptr<AdServiceStandIn> AdServiceStandIn::Install(const std::string& className, const std::string& callbackObject,
                                                            AdStandInAnswer answer) {
    auto s = std::make_shared<AdServiceStandIn>(className, callbackObject, answer);
    engine::Platform::RegisterClass(className, s);
    return s;
}

bool AdServiceStandIn::IsKnownMethod(const std::string& method) {
    for (auto& m : kMethods)
        if (method == m.name) return true;
    return false;
}

void AdServiceStandIn::CallStatic(const std::string& method, const std::vector<engine::PlatformArg>& args) {
    const MethodShape* shape = nullptr;
    for (auto& m : kMethods)
        if (method == m.name) shape = &m;
    if (!shape) {
        engine::Log::Error("ad stand-in: unknown method {}", method);
        return;
    }
    // showFullScreen takes no argument (plain interstitial) or one text (image placement).
    bool argsOk = shape->argCount < 0 ? args.size() <= 1 : static_cast<int>(args.size()) == shape->argCount;
    if (!argsOk) {
        engine::Log::Error("ad stand-in: {} called with {} arguments", method, args.size());
        return;
    }
    // Recorded before the answer is chosen, so calls() also holds requests that get no answer, but
    // not rejected ones.
    calls_.push_back({method, args});
    engine::Log::Info("ad stand-in: {}", method);

    bool rewarded = method == "showRewardVideo";
    bool interstitial = method == "showFullScreen";
    if (!rewarded && !interstitial) return;  // banners and feeds need no answer

    switch (answer_) {
        case AdStandInAnswer::Never: return;
        // Only a rewarded request has a failure callback; a failed interstitial stays silent.
        case AdStandInAnswer::Fail:
            if (rewarded) Answer("RewardedAdsFailCallBack");
            return;
        case AdStandInAnswer::Window:
            if (presenter_) {
                presenter_(rewarded ? "rewarded" : "interstitial", [this, rewarded](bool watched) {
                    if (rewarded) Answer(watched ? "RewardedAdsCallBack" : "RewardedAdsFailCallBack");
                    else Answer("InterstitialAdsCallBack");
                });
                return;
            }
            [[fallthrough]];  // no screen to show it on: answer as if watched
        case AdStandInAnswer::Success:
            Answer(rewarded ? "RewardedAdsCallBack" : "InterstitialAdsCallBack");
            return;
    }
}

void AdServiceStandIn::Answer(const std::string& callback) {
    // Answers arrive on the main thread on a later frame, as a real service's would.
    std::string target = callbackObject_;
    // The lambda holds copies of both strings and does not touch this.
    engine::CurrentScheduler().Delay(0.0f, [target, callback] { engine::Platform::SendMessageToObject(target, callback); },
                         engine::TimeKind::Unscaled)
        .AddTo(pending_);
}
