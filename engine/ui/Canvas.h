#pragma once
// The root of an interface tree. Its space is the reference resolution scaled to the screen: with
// the default match of 1 the scale follows the height (scale = screen height / 1080), so the canvas
// is always 1080 units tall and as wide as the screen's aspect makes it. Canvas units relate to
// screen pixels as x × canvas width ÷ screen width, y × canvas height ÷ screen height.
//
// Template fields:
//   "referenceResolution": [w, h]   (1920, 1080)
//   "matchWidthOrHeight": 0..1      0 follows the width, 1 the height (1)
//   "screenMatchMode": "matchWidthOrHeight" (the blend above) or "expand": the canvas grows in
//                      whichever direction the screen is relatively longer, so it always holds the
//                      whole reference rectangle (scale = the smaller of width and height ratios);
//                      a layout made for the reference then fits any window
//   "sortingOrder": int             canvases draw in rising order, later ones in front (0)
// A canvas needs a RectTransform on its object; one is added when missing. Only a canvas with no
// canvas above it is a root; a canvas inside another is an ordinary element of that tree.
#include <nlohmann/json_fwd.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/ui/UiFrame.h"

namespace engine {

class RectTransform;

class Canvas : public Component {
public:
    BW_COMPONENT(Canvas)
    void Deserialize(const nlohmann::json& j) override;
    void Awake() override;

    Vec2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 1;
    enum class MatchMode { MatchWidthOrHeight, Expand };
    MatchMode screenMatchMode = MatchMode::MatchWidthOrHeight;
    int sortingOrder = 0;

    // The player's interface size: every root canvas is drawn this much larger (1: as authored).
    static inline float interfaceScale = 1.0f;

    // Canvas units per screen pixel is 1 / scaleFactor().
    float scaleFactor() const;
    // The canvas size in canvas units.
    Vec2 size() const;
    Vec2 ScreenToCanvas(Vec2 screen) const { return screen / scaleFactor(); }
    Vec2 CanvasToScreen(Vec2 canvasPoint) const { return canvasPoint * scaleFactor(); }
    RectTransform* rectTransform() const;
    bool IsRootCanvas() const;
    // The root canvas's own geometry: centred on the screen, pivot in the middle.
    UiFrame RootFrame() const;
};

}  // namespace engine
