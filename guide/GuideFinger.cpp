/*
 * Moves a hand image in a loop around the rest position that Awake reads from it. Offset computes
 * the displacement from clip, time and settings alone; Play and Update keep the clock and pass the
 * result to PlaceHand, and Stop returns the hand to rest.
 */
#include "guide/GuideFinger.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/EngineAccess.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRef.h"
#include "engine/util/Json.h"

BW_REGISTER_COMPONENT(GuideFinger);

using engine::Vec2;

void GuideFinger::Deserialize(const nlohmann::json& j) {
    Component::Deserialize(j);
    engine::ReadField(j, "hand", handPath_);
    engine::ReadField(j, "travel", travel);
    engine::ReadField(j, "period", period);
    // Offset divides by the period, so zero or a negative value falls back to the default.
    if (period <= 0) period = 1.1f;
}

void GuideFinger::Awake() {
    engine::GameObject* o = engine::FindUiRef(gameObject(), handPath_);
    hand_ = o ? o->GetComponent<engine::RectTransform>() : nullptr;
    if (hand_) handRest_ = hand_->GetAnchoredPosition();
}

Vec2 GuideFinger::Offset(const std::string& clip, float time, float travel, float period) {
    float phase = std::fmod(std::max(time, 0.0f), period) / period;
    if (clip == "GuideJoystick" || clip == "GuideJoystickWardToUp") {
        // Out in the first 60 % of the loop, a short hold, then back to the start at once.
        float t = std::min(phase / 0.6f, 1.0f);
        // Smoothstep: with period 1.1 and travel 120, time 0.33 gives phase 0.3, t 0.5 and a push
        // of 60 units.
        float eased = t * t * (3 - 2 * t);
        Vec2 dir = clip == "GuideJoystick" ? Vec2{1, 0} : Vec2{0.7071f, 0.7071f};
        return dir * (travel * eased);
    }
    // A tap: down onto the point and back up.
    float press = 0.5f - 0.5f * std::cos(phase * 6.2831853f);
    // With travel 120 the hand starts 30 units above the point and touches it at half the period.
    return {0, travel * 0.25f * (1 - press)};
}

void GuideFinger::Play(const std::string& clip) {
    clip_ = clip;
    time_ = 0;
    playing_ = true;
    PlaceHand(Offset(clip_, 0, travel, period));
}

void GuideFinger::Stop() {
    playing_ = false;
    PlaceHand({});
}

void GuideFinger::Update() {
    if (!playing_) return;
    // Unscaled time keeps the finger moving when game time is slowed or stopped.
    time_ += engine::CurrentTime().unscaledDeltaTime;
    PlaceHand(Offset(clip_, time_, travel, period));
}

void GuideFinger::PlaceHand(Vec2 offset) {
    if (hand_) hand_->SetAnchoredPosition(handRest_ + offset);
}
