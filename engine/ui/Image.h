#pragma once
// A picture or a plain coloured rectangle (no sprite, or a sprite the renderer does not have).
//
// Template fields (besides "color" and "raycastTarget"):
//   "sprite": name                      sprite by name; empty draws a plain rectangle ("")
//   "imageType": "simple"|"sliced"|"filled"  sliced keeps the border pixels and stretches the middle ("simple")
//   "fillMethod": "horizontal"|"vertical"|"radial360"   ("horizontal")
//   "fillOrigin": 0|1                   horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top (0)
//   "fillClockwise": bool               radial direction (true)
//   "fillAmount": 0..1                  (1)
//   "preserveAspect": bool              fit the sprite inside the rectangle without stretching (false)
//   "border": [l, b, r, t]              nine-slice borders in sprite pixels, overriding the sprite's
//   "pixelScale": number                canvas units per sprite pixel for borders and native size (4)
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
public:
    BW_COMPONENT(Image)
    enum class Type { Simple, Sliced, Filled };
    enum class Fill { Horizontal, Vertical, Radial360 };

    void Deserialize(const nlohmann::json& j) override;
    void Draw(UiDrawContext& ctx, const UiFrame& frame) override;

    std::string sprite;
    Type type = Type::Simple;
    Fill fillMethod = Fill::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1;
    bool preserveAspect = false;
    bool hasBorder = false;
    float border[4] = {0, 0, 0, 0};  // l, b, r, t
    float pixelScale = 4;

    void SetSprite(const std::string& name) { sprite = name; }
    void SetFillAmount(float v) { fillAmount = Clamp01(v); }
    // Sizes the element to its sprite (sprite pixels × pixelScale); false when the sprite is unknown.
    bool SetNativeSize();

private:
    void DrawSliced(Renderer& r, const Sprite& s, const Rect& dst, const UiFrame& frame, const DrawOptions& base);
    void DrawFilledPlain(Renderer& r, Rect dst, Color c) const;
};

}  // namespace engine
