#pragma once
// Frame and fixed-step time. Scaled time is real time times the global time scale; 0 freezes it.

namespace engine {

struct Time {
    static constexpr float kFixedDeltaTime = 0.02f;  // 50 fixed steps a second
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

    float timeScale = 1.0f;
    float deltaTime = 0;          // scaled seconds of this frame
    float unscaledDeltaTime = 0;  // real seconds of this frame
    double time = 0;              // scaled seconds since start
    double unscaledTime = 0;
    long long frameCount = 0;
    long long fixedStepCount = 0;
    int targetFrameRate = 60;
};

}  // namespace engine
