/*
 * Takes a window's class name from its template.
 */
#include "ui/UIGenericWindow.h"

#include <nlohmann/json.hpp>

#include "engine/assets/ObjectTemplate.h"
#include "engine/util/Json.h"

BW_REGISTER_COMPONENT(UIGenericWindow);

void UIGenericWindow::Deserialize(const nlohmann::json& j) {
    // Read before the base fields, so errors logged by UIBase already carry this name.
    engine::ReadField(j, "className", className_);
    UIBase::Deserialize(j);
}
