/*
 * Runs timed changes of floats and vectors by calling a setter with eased progress. TweenManager
 * lists the states through shared pointers and a TweenHandle points at the same state, so settings
 * made on the handle after creation still count. Tick prunes dead states, advances time, and sends
 * progress through ApplyAt and Evaluate to the setter. Kill, Clear, a subscription and Tick itself
 * end a tween by dropping its alive flag; the list is pruned later, so a dead state can stay
 * listed until the next Tick.
 */
#include "engine/core/Tween.h"

#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;
// Four parabolas with low points at 0, 0.75, 0.9375 and 0.984375. At t = 1 the last one has t -
// 2.625 / 2.75 = 0.04545; its square times 7.5625 is 0.015625, which brings the sum to 1.
float BounceOut(float t) {
    const float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
}  // namespace

// The input is clamped but the result can leave 0..1: InBack at 0.5 gives about -0.088, and
// OutBack and OutElastic go past 1 on the way.
float Evaluate(Ease ease, float t) {
    t = Clamp01(t);
    const float c1 = 1.70158f, c3 = c1 + 1;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
        case Ease::InSine: return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine: return std::sin(t * kPi / 2);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InBack: return c3 * t * t * t - c1 * t * t;
        case Ease::OutBack: return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
        case Ease::OutBounce: return BounceOut(t);
        case Ease::OutElastic:
            // At t = 1 the formula gives about 1.0005, so both ends are returned as they are and
            // the tween lands on its target.
            if (t == 0 || t == 1) return t;
            return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
    }
    return t;
}

// The match is case-sensitive. A new Ease needs an entry here as well, or its name yields none.
std::optional<Ease> EaseFromName(std::string_view name) {
    static constexpr std::pair<std::string_view, Ease> kNames[] = {
        {"Linear", Ease::Linear},         {"InQuad", Ease::InQuad},       {"OutQuad", Ease::OutQuad},
        {"InOutQuad", Ease::InOutQuad},   {"InCubic", Ease::InCubic},     {"OutCubic", Ease::OutCubic},
        {"InOutCubic", Ease::InOutCubic}, {"InSine", Ease::InSine},       {"OutSine", Ease::OutSine},
        {"InOutSine", Ease::InOutSine},   {"InBack", Ease::InBack},       {"OutBack", Ease::OutBack},
        {"OutBounce", Ease::OutBounce},   {"OutElastic", Ease::OutElastic}};
    for (const auto& [n, e] : kNames)
        if (n == name) return e;
    return std::nullopt;
}

struct TweenHandle::State {
    float duration = 0;
    float elapsed = 0;
    float delay = 0;
    Ease ease = Ease::OutQuad;
    int loops = 1;
    // Zero-based index of the running pass; its parity gives the yoyo direction.
    int pass = 0;
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    bool alive = true;
    bool hasOwner = false;
    LifeToken owner;
    std::function<void(float)> apply;  // eased progress 0..1
    std::function<void()> onComplete;
    std::shared_ptr<detail::SubscriptionToken> token;

    bool Reversed() const { return loopType == LoopType::Yoyo && (pass % 2) == 1; }
    // Progress is mirrored before easing, so a yoyo retraces its curve: with OutQuad, a quarter
    // into pass 0 and three quarters into pass 1 both give 0.4375. A zero duration counts as full
    // progress, which avoids the division.
    void ApplyAt(float t) {
        float p = duration > 0 ? Clamp01(t / duration) : 1.0f;
        if (Reversed()) p = 1 - p;
        if (apply) apply(Evaluate(ease, p));
    }
    // Ends the tween once. The flags drop before the action runs, so a Kill from inside it returns
    // at once, and moving the action out releases its captures from the state.
    void Finish(bool runComplete) {
        if (!alive) return;
        alive = false;
        token->alive = false;
        if (runComplete && onComplete) {
            auto fn = std::move(onComplete);
            onComplete = nullptr;
            fn();
        }
    }
};

TweenHandle& TweenHandle::SetEase(Ease e) { if (s_) s_->ease = e; return *this; }
// A count of 0 becomes 1, because Tick and Kill treat anything not above 0 as endless.
TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    if (s_) { s_->loops = loops == 0 ? 1 : loops; s_->loopType = type; }
    return *this;
}
TweenHandle& TweenHandle::SetDelay(float seconds) { if (s_) s_->delay = seconds; return *this; }
TweenHandle& TweenHandle::SetUnscaled(bool unscaled) { if (s_) s_->unscaled = unscaled; return *this; }
TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) { if (s_) s_->onComplete = std::move(fn); return *this; }
TweenHandle& TweenHandle::LinkTo(LifeToken owner) {
    if (s_) { s_->owner = std::move(owner); s_->hasOwner = true; }
    return *this;
}

// An endless tween has no final pass and lands on the end of the current one, which is the start
// value when a yoyo is on its way back.
void TweenHandle::Kill(bool complete) {
    if (!s_ || !s_->alive) return;
    if (complete) {
        // Jump to the end value of the final pass.
        if (s_->loops > 0) s_->pass = s_->loops - 1;
        s_->ApplyAt(s_->duration);
    }
    s_->Finish(complete);
}

bool TweenHandle::IsActive() const { return s_ && s_->alive; }

Subscription TweenHandle::AsSubscription() const {
    if (!s_) return {};
    std::weak_ptr<State> w = s_;
    // The state owns the token and the token owns this lambda, so a shared pointer here would form
    // a cycle and leak both. Disposal does not run the completion action.
    s_->token->onDispose = [w] {
        if (auto s = w.lock()) s->alive = false;
    };
    return Subscription(s_->token);
}

// A negative duration becomes 0. Nothing is applied here: the setter first runs in a Tick past the
// delay, or in Kill(true).
TweenHandle TweenManager::Add(float duration, std::function<void(float)> apply) {
    auto s = std::make_shared<TweenHandle::State>();
    s->duration = std::max(duration, 0.0f);
    s->apply = std::move(apply);
    s->token = std::make_shared<detail::SubscriptionToken>();
    tweens_.push_back(s);
    return TweenHandle(s);
}

// The setter is called without a test, so it must not be empty.
TweenHandle TweenManager::Float(float from, float to, float duration, std::function<void(float)> setter) {
    return Add(duration, [=, fn = std::move(setter)](float p) { fn(Lerp(from, to, p)); });
}

TweenHandle TweenManager::Vector(Vec3 from, Vec3 to, float duration, std::function<void(Vec3)> setter) {
    return Add(duration, [=, fn = std::move(setter)](float p) { fn(Vec3::Lerp(from, to, p)); });
}

namespace {
// A tween that writes into a scene object while it lives, and stops by itself when the object dies.
template <class Set>
TweenHandle ObjectTween(TweenManager& m, GameObject* obj, Vec3 from, Vec3 to, float duration, Set set) {
    Ref<GameObject> ref(obj);
    // Kill(true) applies the end value without looking at the owner, so the object is looked up
    // again at each write.
    return m.Vector(from, to, duration, [ref, set](Vec3 v) {
                if (auto* o = ref.Get()) set(*o, v);
            })
        .LinkTo(obj->Life());
}
}  // namespace

// The start value is read at this call, not when a delay ends, so obj must not be null and later
// changes to its position are overwritten.
TweenHandle TweenManager::MoveLocal(GameObject* obj, Vec3 to, float duration) {
    return ObjectTween(*this, obj, obj->localPosition(), to, duration, [](GameObject& o, Vec3 v) { o.SetLocalPosition(v); });
}

TweenHandle TweenManager::Move(GameObject* obj, Vec3 to, float duration) {
    return ObjectTween(*this, obj, obj->position(), to, duration, [](GameObject& o, Vec3 v) { o.SetPosition(v); });
}

// The angle travels in x of a vector and is interpolated as a plain number: 350 to 10 turns back
// through 340 degrees, not forward through 20.
TweenHandle TweenManager::RotateLocal(GameObject* obj, float toDegrees, float duration) {
    return ObjectTween(*this, obj, {obj->localRotation(), 0, 0}, {toDegrees, 0, 0}, duration,
                       [](GameObject& o, Vec3 v) { o.SetLocalRotation(v.x); });
}

TweenHandle TweenManager::ScaleLocal(GameObject* obj, Vec3 to, float duration) {
    return ObjectTween(*this, obj, obj->localScale(), to, duration, [](GameObject& o, Vec3 v) { o.SetLocalScale(v); });
}

void TweenManager::Tick(float scaledDelta, float unscaledDelta) {
    std::erase_if(tweens_, [](const auto& s) { return !s->alive; });
    // Setters and completion actions may add tweens or call Clear, which would break iteration
    // over the list itself. Tweens added meanwhile start on the next Tick.
    auto snapshot = tweens_;
    for (auto& s : snapshot) {
        if (!s->alive) continue;
        if (s->hasOwner && s->owner.expired()) {
            s->Finish(false);
            continue;
        }
        float dt = s->unscaled ? unscaledDelta : scaledDelta;
        // Time left over from the delay goes into the tween: with 0.1 s to wait and a step of 0.25
        // s, it starts 0.15 s in.
        if (s->delay > 0) {
            s->delay -= dt;
            if (s->delay > 0) continue;
            dt = -s->delay;
            s->delay = 0;
        }
        s->elapsed += dt;
        // A long step may cross several passes. With duration 1 and elapsed 1.2, the end value is
        // applied and the next pass goes on at 0.2. The alive test is repeated because the setter
        // may kill the tween.
        while (s->alive && s->elapsed >= s->duration) {
            s->ApplyAt(s->duration);
            if (s->loops > 0 && s->pass + 1 >= s->loops) {
                s->Finish(true);
                break;
            }
            s->pass++;
            s->elapsed -= s->duration;
            // Subtracting 0 would keep an endless tween in this loop for ever, so a zero-length
            // tween does one pass per Tick.
            if (s->duration <= 0) break;
        }
        if (s->alive) s->ApplyAt(s->elapsed);
    }
}

size_t TweenManager::ActiveCount() const {
    size_t n = 0;
    // Tweens that died since the last pruning are still listed and must not count.
    for (auto& s : tweens_) n += s->alive ? 1 : 0;
    return n;
}

void TweenManager::Clear() {
    // Handles and a running Tick may still hold these states, so they are marked dead before the
    // list goes. Completion actions do not run.
    for (auto& s : tweens_) s->alive = false;
    tweens_.clear();
}

}  // namespace engine
