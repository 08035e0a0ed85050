#pragma once
// Runs the engine without a window on a stepped clock: 60 frames a simulated second, input from a
// script, hooks after every frame (screenshots, snapshots).
#include <functional>
#include <string>

#include "engine/input/InputScript.h"

namespace engine {
class Engine;
}

struct HeadlessRunOptions {
    int frames = -1;        // stop after this many frames (when >= 0)
    float seconds = -1;     // or after this much simulated time
    float frameSeconds = 1.0f / 60.0f;
};

class HeadlessRunner {
public:
    explicit HeadlessRunner(engine::Engine& e) : engine_(e) {}
    // Steps until the frame or time budget is spent, the script ends or quits, or the game asks to
    // quit. Without a budget or script it runs one simulated second. Returns 0, or 1 on a script error.
    int Run(const HeadlessRunOptions& opt, engine::InputScript* script);
    std::function<void()> afterFrame;
    const std::string& error() const { return error_; }

private:
    engine::Engine& engine_;
    std::string error_;
};
