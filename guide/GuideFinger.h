#pragma once
// The animated finger of a tutorial pointer. Its object sits at the centre of the cut-out; the hand
// image below it (child "hand") moves by the clip playing:
//   "GuideFingerClick"       taps: presses down onto the centre and lifts, over and over
//   "GuideJoystick"          pushes from the joystick's centre to the right and starts again
//   "GuideJoystickWardToUp"  pushes from the centre up and to the right
// Template fields: "hand" (child path, "hand"), "travel" (canvas units a push covers, 120),
// "period" (seconds of one loop, 1.1).
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class RectTransform;
}

class GuideFinger : public engine::Component {
public:
    BW_COMPONENT(GuideFinger)
    GuideFinger() { SetTicks(kUpdate); }
    void Deserialize(const nlohmann::json& j) override;
    void Awake() override;
    void Update() override;

    // Plays a clip from its start; an unknown name plays the tap.
    void Play(const std::string& clip);
    void Stop();
    bool IsPlaying() const { return playing_; }
    const std::string& clip() const { return clip_; }
    // Where the hand is pushed at a time into the clip (canvas units from the cut-out's centre).
    static engine::Vec2 Offset(const std::string& clip, float time, float travel, float period);

    float travel = 120;
    float period = 1.1f;

private:
    void PlaceHand(engine::Vec2 offset);
    std::string handPath_ = "hand";
    engine::RectTransform* hand_ = nullptr;
    engine::Vec2 handRest_{};
    std::string clip_;
    float time_ = 0;
    bool playing_ = false;
};
