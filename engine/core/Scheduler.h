#pragma once
// Timers of the main loop: intervals, one-shot delays, every frame, every fixed step.
// Each returns a subscription; disposing it stops the timer. Nothing runs on another thread.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Stream.h"

namespace engine {

enum class TimeKind { Scaled, Unscaled };

class Scheduler {
public:
    using Fn = std::function<void()>;

    // Fires every `seconds` of (scaled) time, first after one period.
    Subscription Interval(float seconds, Fn fn, TimeKind kind = TimeKind::Scaled);
    // Fires once after `seconds`.
    Subscription Delay(float seconds, Fn fn, TimeKind kind = TimeKind::Scaled);
    // Fires once per frame, starting with the next frame.
    Subscription EveryFrame(Fn fn);
    // Fires once per frame after the updates (late update).
    Subscription EveryLateFrame(Fn fn);
    // Fires at every fixed step, starting with the next one.
    Subscription EveryFixedStep(Fn fn);

    void TickFrame(float scaledDelta, float unscaledDelta);
    void TickLateFrame();
    void TickFixedStep();

    size_t ActiveCount() const;
    void Clear();

private:
    enum class Kind { Interval, Delay, Frame, LateFrame, Fixed };
    struct Entry {
        Kind kind;
        TimeKind timeKind = TimeKind::Scaled;
        float period = 0;
        float elapsed = 0;
        Fn fn;
        std::shared_ptr<detail::SubscriptionToken> token;
    };
    Subscription Add(Kind kind, float period, Fn fn, TimeKind timeKind);
    void Run(std::vector<std::shared_ptr<Entry>>& list, float scaled, float unscaled);
    static void Prune(std::vector<std::shared_ptr<Entry>>& list);

    std::vector<std::shared_ptr<Entry>> timed_, frame_, late_, fixed_;
};

}  // namespace engine
