/*
 * Turns a pull on the stick into numbers and keeps no state: pixels become canvas units, Target
 * picks the point pulled to, and an offset can be shortened for the knob or brought to length 1 as
 * a direction.
 */
#include "ui/UI_Joystick.h"

#include <cmath>

#include "engine/ui/RectTransform.h"

using engine::Rect;
using engine::Vec2;

Vec2 UI_Joystick::ToCanvas(Vec2 screen, Vec2 canvasSize, Vec2 screenSize) {
    // Guards the divisions below; the point comes back unscaled.
    if (screenSize.x <= 0 || screenSize.y <= 0) return screen;
    return {screen.x * canvasSize.x / screenSize.x, screen.y * canvasSize.y / screenSize.y};
}

Rect UI_Joystick::CanvasRect(const engine::RectTransform& rt, Vec2 canvasSize, Vec2 screenSize) {
    Rect s = rt.GetScreenRect();
    Vec2 origin = ToCanvas({s.x, s.y}, canvasSize, screenSize);
    Vec2 far = ToCanvas({s.x + s.w, s.y + s.h}, canvasSize, screenSize);
    return {origin.x, origin.y, far.x - origin.x, far.y - origin.y};
}

Vec2 UI_Joystick::Target(Vec2 finger, Vec2 basePosition, Vec2 baseSize, bool guiding, int guideStep) {
    if (!guiding) return finger;
    if (guideStep == kClimbGuideStep) return {basePosition.x + baseSize.x, basePosition.y + baseSize.y};
    return {basePosition.x + baseSize.x, basePosition.y};
}

Vec2 UI_Joystick::KnobOffset(Vec2 offset, float maxLength) {
    float len = std::sqrt(offset.x * offset.x + offset.y * offset.y);
    if (maxLength < 0) maxLength = 0;
    if (len <= maxLength || len <= 0) return offset;
    // Scaling both parts keeps the direction: (30, 40) has length 50, so a maxLength of 25 gives
    // (15, 20).
    return offset * (maxLength / len);
}

Vec2 UI_Joystick::Direction(Vec2 offset) {
    float len = std::sqrt(offset.x * offset.x + offset.y * offset.y);
    // Avoids dividing by zero and turning rounding noise into a full push.
    if (len <= 1e-6f) return {};
    return offset * (1.0f / len);
}
