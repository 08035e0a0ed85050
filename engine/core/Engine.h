#pragma once
// The engine instance and its main loop: input, asset completions, fixed steps (50 Hz, accumulated,
// physics inside), frame update, late update, deferred destruction. Rendering is driven by the back end
// after each step. One engine is current at a time; tests make their own.
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/EngineModule.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/input/Input.h"

namespace engine {

struct EngineConfig {
    std::string assetRoot;  // empty: the default assets folder
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Get();
    static bool Exists() { return current_ != nullptr; }

    Time time;
    Input input;
    Assets assets;
    Scene scene;
    Scheduler scheduler;
    TweenManager tweens;

    // Advances one frame by `realDeltaSeconds` of real time.
    void Step(float realDeltaSeconds);
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    template <class T>
    T* AddModule(std::unique_ptr<T> m) {
        T* raw = m.get();
        modules_.push_back(std::move(m));
        return raw;
    }
    template <class T>
    T* GetModule() const {
        for (auto& m : modules_)
            if (auto* t = dynamic_cast<T*>(m.get())) return t;
        return nullptr;
    }

private:
    static Engine* current_;
    double fixedAccumulator_ = 0;
    bool quitRequested_ = false;
    std::vector<std::unique_ptr<EngineModule>> modules_;
};

}  // namespace engine
