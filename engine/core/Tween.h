#pragma once
// Tweens of floats and vectors over time with easing, loops (restart or yoyo), completion actions and
// kill with or without completing. Ticked by the engine every frame.
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Stream.h"

namespace engine {

class GameObject;

enum class Ease {
    Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic,
    InSine, OutSine, InOutSine, InBack, OutBack, OutBounce, OutElastic
};
enum class LoopType { Restart, Yoyo };

float Evaluate(Ease ease, float t);
// The ease of that name ("Linear", "OutCubic", ...), as templates write it; none for an unknown name.
std::optional<Ease> EaseFromName(std::string_view name);

class TweenManager;

// Handle on a running tween; a none handle (default) is safe to use.
class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle& SetEase(Ease e);
    // loops = -1 repeats forever; loops counts passes (a yoyo there-and-back is two).
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    TweenHandle& SetDelay(float seconds);
    TweenHandle& SetUnscaled(bool unscaled = true);
    TweenHandle& OnComplete(std::function<void()> fn);
    // Kills the tween when the object dies.
    TweenHandle& LinkTo(LifeToken owner);
    // Stops the tween; with complete = true it jumps to its end value and runs the completion action.
    void Kill(bool complete = false);
    bool IsActive() const;
    Subscription AsSubscription() const;

private:
    friend class TweenManager;
    struct State;
    explicit TweenHandle(std::shared_ptr<State> s) : s_(std::move(s)) {}
    std::shared_ptr<State> s_;
};

class TweenManager {
public:
    TweenHandle Float(float from, float to, float duration, std::function<void(float)> setter);
    TweenHandle Vector(Vec3 from, Vec3 to, float duration, std::function<void(Vec3)> setter);
    // Moves an object's local position; stops by itself when the object is destroyed.
    TweenHandle MoveLocal(GameObject* obj, Vec3 to, float duration);
    TweenHandle Move(GameObject* obj, Vec3 to, float duration);
    TweenHandle RotateLocal(GameObject* obj, float toDegrees, float duration);
    TweenHandle ScaleLocal(GameObject* obj, Vec3 to, float duration);

    void Tick(float scaledDelta, float unscaledDelta);
    size_t ActiveCount() const;
    void Clear();

private:
    TweenHandle Add(float duration, std::function<void(float)> apply);
    std::vector<std::shared_ptr<TweenHandle::State>> tweens_;
};

}  // namespace engine
