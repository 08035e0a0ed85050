#pragma once
// Settings a level layout carries on its root: its title and the camera's vertical limits.
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"

class LevelSettings : public engine::Component {
  public:
    BW_COMPONENT(LevelSettings)
    std::string title;
    float cameraTop = 30;
    float cameraBottom = -15;

    void Deserialize(const nlohmann::json& fields) override;
};
