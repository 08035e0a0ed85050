#pragma once
// A short-lived effect object (a blast, a puff): it removes itself after its life time.
#include <nlohmann/json_fwd.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"

class TimedEffect : public engine::Component {
  public:
    BW_COMPONENT(TimedEffect)
    float lifeTime = 0.5f;

    void Deserialize(const nlohmann::json& fields) override;
    void Start() override;
};
