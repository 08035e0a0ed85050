#pragma once
// Base of everything the interface draws. A graphic with raycastTarget set catches the pointer over
// its rectangle; one without lets the pointer through to what lies below.
//
// Template fields shared by every graphic:
//   "color": [r, g, b, a] or "#rrggbb[aa]"   (white)
//   "raycastTarget": bool                      (true for images, false for text)
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UiFrame.h"

namespace engine {

class Renderer;

struct UiDrawContext {
    Renderer& renderer;
    Rect screen;  // the whole drawing surface; graphics wholly outside it are skipped
};

class Graphic : public Component {
public:
    void Deserialize(const nlohmann::json& j) override;

    Color color = Color::White();
    bool raycastTarget = true;
    // Multiplied into the colour by buttons and toggles for their pressed and disabled looks.
    Color tint = Color::White();

    Color DrawColor() const { return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a}; }
    virtual void Draw(UiDrawContext& ctx, const UiFrame& frame) = 0;
    // Whether a screen point inside the rectangle really hits this graphic (holes of a cut-out do not).
    virtual bool IsRaycastLocationValid(Vec2 /*screen*/, const UiFrame& /*frame*/) const { return true; }
};

}  // namespace engine
