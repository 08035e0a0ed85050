#pragma once
// The joystick's arithmetic, kept apart from the HUD window so it reads (and can be checked) on its
// own: the conversion of screen pixels to canvas units, where the tutorial steers the stick, and how far
// the knob may travel. All points are canvas units measured from the lower-left corner of the screen.
#include "engine/core/Math.h"

namespace engine {
class RectTransform;
}

struct UI_Joystick {
    // Screen pixels to canvas units: x × canvas width ÷ screen width, y × canvas height ÷ screen height.
    static engine::Vec2 ToCanvas(engine::Vec2 screen, engine::Vec2 canvasSize, engine::Vec2 screenSize);
    // An element's rectangle in canvas units from the lower-left corner, wherever its anchors are.
    static engine::Rect CanvasRect(const engine::RectTransform& rt, engine::Vec2 canvasSize,
                                   engine::Vec2 screenSize);

    // The point the stick is pulled to: the finger, or while the tutorial runs a fixed point to the
    // right of the base (up and right at the climbing step).
    static engine::Vec2 Target(engine::Vec2 finger, engine::Vec2 basePosition, engine::Vec2 baseSize,
                               bool guiding, int guideStep);
    static constexpr int kClimbGuideStep = 10;

    // The knob's offset from the base: the pull, shortened to at most maxLength.
    static engine::Vec2 KnobOffset(engine::Vec2 offset, float maxLength);
    // The direction sent to the player: length 1, or zero for no pull.
    static engine::Vec2 Direction(engine::Vec2 offset);
};
