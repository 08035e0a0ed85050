/*
 * Reads the colour and pointer setting that graphics share; tint is not read here.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/UiJson.h"

namespace engine {

void Graphic::Deserialize(const nlohmann::json& j) {
    Component::Deserialize(j);
    uijson::ColorField(j, "color", color);
    uijson::Field(j, "raycastTarget", raycastTarget);
}

}  // namespace engine
