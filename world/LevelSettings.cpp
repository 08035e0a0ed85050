/*
 * Fills the level's title and camera limits from the template, after the base component has read
 * its own fields.
 */
#include "world/LevelSettings.h"

#include <nlohmann/json.hpp>

#include "world/TemplateField.h"

BW_REGISTER_COMPONENT(LevelSettings);

void LevelSettings::Deserialize(const nlohmann::json& fields) {
    Component::Deserialize(fields);
    ReadTemplateField(fields, "title", title, TypeName());
    ReadTemplateField(fields, "cameraTop", cameraTop, TypeName());
    ReadTemplateField(fields, "cameraBottom", cameraBottom, TypeName());
}
