#pragma once
// Plays the part tracks of a skin figure. The figure's Animator runs its states ("idle", "move",
// "attack01", ...) and their times; each state may carry "tracks": keyframes of rotation (degrees)
// and position of named parts, linearly blended:
//
//   "attack01": {"loop": false, "length": 0.3, "next": "idle",
//                "tracks": {"Pose/ArmFront": {"rotation": [[0, 36], [0.18, 96], [0.3, 36]]},
//                           "Pose": {"position": [[0, [0, -1]], [0.6, [0.6, -0.9]]]}}}
//
// After the Animator has advanced, every part that some state moves takes its pose for the current
// state and time; a part the current state does not move returns to the pose it was built with.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
}

class PartAnimator : public engine::Component {
  public:
    BW_COMPONENT(PartAnimator)
    PartAnimator() { SetTicks(kLateUpdate); }

    // Reads "states" (as the Animator's fields hold them) when the component comes from a template.
    void Deserialize(const nlohmann::json& fields) override;
    void Awake() override;
    void LateUpdate() override { Apply(); }

    // Builds the tracks from an Animator's "states" object; parts are found under this object.
    // A track naming a missing part, or a malformed key, is logged and left out.
    void Build(const nlohmann::json& states);
    // Poses the parts for the Animator's current state and time.
    void Apply();

    // Adds a PartAnimator to a figure made from a template, built from the tracks in the template's
    // Animator entry. Answers none when the template has no tracks.
    static PartAnimator* AttachFromTemplate(engine::GameObject* figure, const nlohmann::json& templateJson);

    size_t partCount() const { return rest_.size(); }

  private:
    struct Track {
        size_t part = 0; // index into rest_
        std::vector<std::pair<float, float>> rotation;
        std::vector<std::pair<float, engine::Vec2>> position;
    };
    struct Rest {
        std::string path;
        engine::Ref<engine::GameObject> object;
        float rotation = 0;
        engine::Vec3 position;
    };
    size_t PartIndex(const std::string& path);

    std::map<std::string, std::vector<Track>> states_;
    std::vector<Rest> rest_;
    std::shared_ptr<nlohmann::json> pending_; // states read from a template, built at Awake
};
