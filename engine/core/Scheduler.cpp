/*
 * Runs callbacks from four lists that the main loop ticks: timed, frame, late and fixed. Each
 * entry shares a token with the Subscription handed to the caller; disposing only clears its alive
 * flag, and the next Run of that list drops the entry. Timed entries add up the scaled or unscaled
 * delta, while the others fire on each tick of their list.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

namespace engine {

Subscription Scheduler::Add(Kind kind, float period, Fn fn, TimeKind timeKind) {
    auto e = std::make_shared<Entry>();
    e->kind = kind;
    e->period = period;
    e->timeKind = timeKind;
    e->fn = std::move(fn);
    e->token = std::make_shared<detail::SubscriptionToken>();
    switch (kind) {
        case Kind::Interval:
        case Kind::Delay: timed_.push_back(e); break;
        case Kind::Frame: frame_.push_back(e); break;
        case Kind::LateFrame: late_.push_back(e); break;
        case Kind::Fixed: fixed_.push_back(e); break;
    }
    return Subscription(e->token);
}

Subscription Scheduler::Interval(float seconds, Fn fn, TimeKind kind) {
    // The floor keeps the period above zero, so each firing in Run's catch-up loop uses up some
    // elapsed time.
    return Add(Kind::Interval, std::max(seconds, 1e-4f), std::move(fn), kind);
}
Subscription Scheduler::Delay(float seconds, Fn fn, TimeKind kind) {
    return Add(Kind::Delay, std::max(seconds, 0.0f), std::move(fn), kind);
}
Subscription Scheduler::EveryFrame(Fn fn) { return Add(Kind::Frame, 0, std::move(fn), TimeKind::Unscaled); }
Subscription Scheduler::EveryLateFrame(Fn fn) { return Add(Kind::LateFrame, 0, std::move(fn), TimeKind::Unscaled); }
Subscription Scheduler::EveryFixedStep(Fn fn) { return Add(Kind::Fixed, 0, std::move(fn), TimeKind::Scaled); }

void Scheduler::Prune(std::vector<std::shared_ptr<Entry>>& list) {
    std::erase_if(list, [](const std::shared_ptr<Entry>& e) { return !e->token->alive; });
}

// Walks a snapshot so that timers added while running wait for the next tick, and disposed ones stop at once.
void Scheduler::Run(std::vector<std::shared_ptr<Entry>>& list, float scaled, float unscaled) {
    Prune(list);
    auto snapshot = list;
    for (auto& e : snapshot) {
        if (!e->token->alive) continue;
        if (e->kind == Kind::Frame || e->kind == Kind::LateFrame || e->kind == Kind::Fixed) {
            e->fn();
            continue;
        }
        e->elapsed += e->timeKind == TimeKind::Scaled ? scaled : unscaled;
        if (e->kind == Kind::Delay) {
            // The small tolerance stops rounding in the summed deltas from pushing a due timer to
            // the next frame.
            if (e->elapsed >= e->period - 1e-6f) {
                // Cleared before the call, so the callback already sees its own subscription as
                // inactive. Moving fn out releases its captures once it returns.
                e->token->alive = false;
                auto fn = std::move(e->fn);
                fn();
            }
            continue;
        }
        // An interval that fell behind (a long frame) catches up, a few periods at most.
        int guard = 0;
        // With a period of 0.1 and 0.35 elapsed it fires three times and keeps about 0.05. The
        // token is checked each time, as the callback may dispose its own timer.
        while (e->token->alive && e->elapsed >= e->period - 1e-6f && guard++ < 8) {
            e->elapsed -= e->period;
            e->fn();
        }
        // After eight firings the remaining backlog is dropped, so one very long stall does not
        // spill into later frames.
        if (guard >= 8) e->elapsed = 0;
    }
}

void Scheduler::TickFrame(float scaledDelta, float unscaledDelta) {
    // Timed callbacks run before the per-frame ones, so a frame callback added by a timer already
    // runs in this same tick.
    Run(timed_, scaledDelta, unscaledDelta);
    Run(frame_, scaledDelta, unscaledDelta);
}
void Scheduler::TickLateFrame() { Run(late_, 0, 0); }
void Scheduler::TickFixedStep() { Run(fixed_, 0, 0); }

size_t Scheduler::ActiveCount() const {
    size_t n = 0;
    for (auto* l : {&timed_, &frame_, &late_, &fixed_})
        for (auto& e : *l) n += e->token->alive ? 1 : 0;
    return n;
}

void Scheduler::Clear() {
    for (auto* l : {&timed_, &frame_, &late_, &fixed_}) {
        // A Run in progress holds its own copy of the list, so emptying the lists would not stop
        // it; the cleared flags do.
        for (auto& e : *l) e->token->alive = false;
        l->clear();
    }
}

}  // namespace engine
