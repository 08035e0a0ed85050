#include "creatures/HeroSounds.h"

#include <algorithm>
#include <cmath>

#include "core/GameSounds.h"
#include "engine/audio/Audio.h"

void HeroSounds::Step(bool groundedBefore, engine::Vec2 velocityBefore, engine::Vec2 velocityAfter,
                      engine::Vec2 feet, float dt, const std::function<int32_t()>& itemUnderFoot) {
    engine::Audio::Get().SetListener(feet);
    if (groundedBefore && velocityAfter.y - velocityBefore.y >= kJumpKick) {
        GameSounds::Jump(feet);
        airborne_ = true;
        fallSpeed_ = 0;
        walked_ = 0;
        return;
    }
    if (!groundedBefore) {
        airborne_ = true;
        fallSpeed_ = std::max(fallSpeed_, -velocityBefore.y);
        return;
    }
    if (airborne_) {
        // Back on the ground: a drop off a ledge or the end of a jump is heard, a bump is not.
        airborne_ = false;
        if (fallSpeed_ >= kLandSpeed) {
            GameSounds::Land(feet);
            walked_ = 0;
        }
        fallSpeed_ = 0;
    }
    float speed = std::abs(velocityAfter.x);
    if (speed < kWalkSpeed) {
        // Standing still: the next walk starts with a step soon, not a whole stride later.
        walked_ = std::max(walked_, kStride * 0.6f);
        return;
    }
    walked_ += speed * dt;
    if (walked_ < kStride) return;
    walked_ -= kStride;
    int32_t item = itemUnderFoot ? itemUnderFoot() : -1;
    if (item >= 0) GameSounds::Footstep(item, feet);
}

void HeroSounds::Reset() {
    walked_ = 0;
    airborne_ = false;
    fallSpeed_ = 0;
}
