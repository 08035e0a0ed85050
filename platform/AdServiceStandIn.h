#pragma once
// Stand-in for the phone's advertising service on the desktop and in headless runs. It accepts the
// platform method names and arguments and answers through the three callbacks by name, on the main
// thread, one frame later. How it answers is a setting: success, failure, never, or (in the window)
// a placeholder advertisement screen that rewards only when watched to the end.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Platform.h"
#include "engine/core/Stream.h"

enum class AdStandInAnswer { Success, Fail, Never, Window };

class AdServiceStandIn : public engine::PlatformClass {
public:
    struct CallRecord {
        std::string method;
        std::vector<engine::PlatformArg> args;
    };
    // Shows a placeholder advertisement and reports whether it was watched to the end.
    using Presenter = std::function<void(const std::string& kind, std::function<void(bool watched)> done)>;

    AdServiceStandIn(std::string className, std::string callbackObject, AdStandInAnswer answer);
    ~AdServiceStandIn() override;
    // Registers a stand-in under the class name; unregisters it when the returned handle dies.
    static std::shared_ptr<AdServiceStandIn> Install(const std::string& className, const std::string& callbackObject,
                                                     AdStandInAnswer answer);

    void CallStatic(const std::string& method, const std::vector<engine::PlatformArg>& args) override;

    void SetAnswer(AdStandInAnswer a) { answer_ = a; }
    AdStandInAnswer answer() const { return answer_; }
    void SetPresenter(Presenter p) { presenter_ = std::move(p); }
    const std::vector<CallRecord>& calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }
    static bool IsKnownMethod(const std::string& method);

private:
    void Answer(const std::string& callback);
    std::string className_;
    std::string callbackObject_;
    AdStandInAnswer answer_;
    Presenter presenter_;
    std::vector<CallRecord> calls_;
    engine::SubscriptionGroup pending_;
};
