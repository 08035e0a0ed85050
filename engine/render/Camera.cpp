/*
 * Maps between screen pixels and world units for an orthographic view centred on its game object,
 * and keeps one camera as the shared main one. The conversions all rest on Center and
 * PixelsPerUnit, so moving the object or changing orthographicSize takes effect on the next call.
 */
#include "engine/render/Camera.h"

#include <nlohmann/json.hpp>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/util/Json.h"

namespace engine {

Camera* Camera::main_ = nullptr;
BW_REGISTER_COMPONENT(Camera);

Camera* Camera::main() { return main_; }

void Camera::Deserialize(const nlohmann::json& j) {
    Component::Deserialize(j);
    ReadField(j, "orthographicSize", orthographicSize);
    // Fewer than three numbers leave the default colour; a missing fourth means fully opaque.
    if (const auto* it = FindField(j, "backgroundColor"); it && it->is_array() && it->size() >= 3)
        backgroundColor = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(),
                           it->size() > 3 ? (*it)[3].get<float>() : 1.0f};
}

void Camera::Awake() {
    // The first camera to wake stays the main one; later ones don't replace it.
    if (!main_) main_ = this;
}
void Camera::OnDestroy() {
    if (main_ == this) main_ = nullptr;
}

Vec2 Camera::Center() const { return gameObject()->position().xy(); }
float Camera::HalfWidth() const { return orthographicSize * Screen::Aspect(); }
// The full height spans twice orthographicSize, which must not be 0: 1120 pixels at size 7 give 80
// pixels per unit.
float Camera::PixelsPerUnit() const { return static_cast<float>(Screen::height) / (2 * orthographicSize); }

Rect Camera::ViewRect() const {
    Vec2 c = Center();
    return {c.x - HalfWidth(), c.y - HalfHeight(), 2 * HalfWidth(), 2 * HalfHeight()};
}

Vec2 Camera::ScreenToWorld(Vec2 s) const {
    Vec2 c = Center();
    float ppu = PixelsPerUnit();
    return {c.x + (s.x - Screen::width * 0.5f) / ppu, c.y + (s.y - Screen::height * 0.5f) / ppu};
}

// Exact inverse of ScreenToWorld; the camera's centre lands on the middle of the screen.
Vec2 Camera::WorldToScreen(Vec2 w) const {
    Vec2 c = Center();
    float ppu = PixelsPerUnit();
    return {(w.x - c.x) * ppu + Screen::width * 0.5f, (w.y - c.y) * ppu + Screen::height * 0.5f};
}

}  // namespace engine
