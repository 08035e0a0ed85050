#pragma once
// The hero's own body sounds, told from its movement once a physics step: a jump (leaving the
// ground fast upwards), a landing after a real fall, and a footstep of the material underfoot every
// stride while it walks on the ground. It also keeps the listener of the world sounds on the hero.
#include <cstdint>
#include <functional>

#include "engine/core/Math.h"

class HeroSounds {
public:
    // Distance walked between two footsteps.
    static constexpr float kStride = 1.1f;
    // Slower than this along the ground is standing, not walking.
    static constexpr float kWalkSpeed = 0.5f;
    // An upward change of speed this large in one step while grounded is a jump.
    static constexpr float kJumpKick = 4.0f;
    // Falling at least this fast when the ground is met is a landing worth hearing.
    static constexpr float kLandSpeed = 4.0f;

    // `groundedBefore`: on the ground at the start of the step (the contacts of the last step);
    // `velocityBefore` and `velocityAfter`: the body's velocity before and after the step's move.
    // `itemUnderFoot` is asked only when a footstep falls due; it answers -1 for no block.
    void Step(bool groundedBefore, engine::Vec2 velocityBefore, engine::Vec2 velocityAfter, engine::Vec2 feet,
              float dt, const std::function<int32_t()>& itemUnderFoot);
    // Forget the stride and the fall (the hero was placed somewhere new or revived).
    void Reset();

private:
    float walked_ = 0;
    bool airborne_ = false;
    float fallSpeed_ = 0;  // fastest downward speed since the hero left the ground
};
