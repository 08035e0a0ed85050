/*
 * Runs the frame loop and keeps track of the current engine. Step sets the clock, then drives
 * assets, scene, modules, scheduler and tweens in a fixed order, and reports its own cost to
 * FrameTimes. The constructor makes the new engine current, and the Current functions reach its
 * members through Get, which aborts when there is none.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "engine/core/EngineAccess.h"
#include "engine/core/FrameTimes.h"
#include "engine/util/Log.h"
#include "engine/util/NewestAlive.h"

namespace engine {

Engine* Engine::current_ = nullptr;


Engine::Engine(EngineConfig config)
    : assets(config.assetRoot.empty() ? Assets::DefaultRoot() : std::filesystem::path(config.assetRoot)) {
    NewestAlive<Engine>::Add(this);
    current_ = this;
}

// current_ still points here while the members are cleared, so code run by the teardown can call
// Get. Only afterwards is another engine made current.
Engine::~Engine() {
    // Objects go first: their OnDestroy may still use timers and modules.
    scene.Clear();
    scheduler.Clear();
    tweens.Clear();
    modules_.clear();
    Engine* newest = NewestAlive<Engine>::Remove(this);
    if (current_ == this) current_ = newest;
}

Engine& Engine::Get() {
    if (!current_) {
        Log::Error("no engine instance");
        std::abort();
    }
    return *current_;
}

Time& CurrentTime() { return Engine::Get().time; }
Scheduler& CurrentScheduler() { return Engine::Get().scheduler; }
Input& CurrentInput() { return Engine::Get().input; }
Assets& CurrentAssets() { return Engine::Get().assets; }

void Engine::Step(float realDeltaSeconds) {
    FrameTimes& frameTimes = FrameTimes::Get();
    frameTimes.NextFrame();
    const bool timed = frameTimes.enabled();
    const auto stepStart = timed ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
    double physicsMs = 0;
    float real = std::clamp(realDeltaSeconds, 0.0f, 1.0f);
    time.unscaledDeltaTime = real;
    // The frame length is capped before scaling, and a negative time scale counts as 0, so scaled
    // time never runs backwards.
    time.deltaTime = std::min(real, Time::kMaximumDeltaTime) * std::max(time.timeScale, 0.0f);
    time.unscaledTime += real;
    time.time += time.deltaTime;

    assets.Pump(time.unscaledTime);
    scene.RunPendingStarts();
    for (auto& m : modules_) m->PreUpdate();

    // Fixed steps on scaled time: a time scale of 0 runs none.
    fixedAccumulator_ += time.deltaTime;
    int steps = 0;
    // The small tolerance keeps rounding from putting off a step that is due. At 0.02 s a step, an
    // accumulator of 0.05 runs two steps and carries 0.01 over to the next frame.
    while (fixedAccumulator_ >= Time::kFixedDeltaTime - 1e-6 && steps < 8) {
        fixedAccumulator_ -= Time::kFixedDeltaTime;
        ++steps;
        ++time.fixedStepCount;
        scheduler.TickFixedStep();
        scene.RunFixedUpdate();
        const auto physicsStart = timed ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
        for (auto& m : modules_) m->FixedStep(Time::kFixedDeltaTime);
        if (timed)
            physicsMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - physicsStart).count();
    }
    if (steps == 8) fixedAccumulator_ = 0;  // spiral of death guard

    scheduler.TickFrame(time.deltaTime, time.unscaledDeltaTime);
    scene.RunUpdate();
    for (auto& m : modules_) m->FrameUpdate();
    tweens.Tick(time.deltaTime, time.unscaledDeltaTime);

    scheduler.TickLateFrame();
    scene.RunLateUpdate();
    for (auto& m : modules_) m->LateUpdate();

    // Destroyed objects stay in memory until here, so raw pointers to them hold through all the
    // update passes above.
    scene.FlushDestroyed();
    for (auto& m : modules_) m->EndOfFrame();
    ++time.frameCount;
    if (timed) {
        double total = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - stepStart).count();
        frameTimes.Add(FrameTimes::Physics, physicsMs);
        // Physics is taken out of the step's total so that the two sections can be added without
        // counting it twice.
        frameTimes.Add(FrameTimes::Update, total - physicsMs);
    }
}

}  // namespace engine
