#pragma once
// Geometry of one interface element for a frame: its rectangle in its own space (canvas units, origin
// at its pivot) and the affine map from that space to screen pixels (origin lower-left, y up).
#include <cmath>
#include <optional>

#include "engine/core/Math.h"

namespace engine {

struct Affine2 {
    // x' = a*x + c*y + tx ; y' = b*x + d*y + ty
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine2 Translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Affine2 Scale(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    static Affine2 TRS(Vec2 t, float degrees, Vec2 s) {
        if (degrees == 0) return {s.x, 0, 0, s.y, t.x, t.y};
        float r = degrees * 3.14159265358979f / 180.0f;
        float cs = std::cos(r), sn = std::sin(r);
        return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
    }
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Affine2 Inverse() const {
        float det = a * d - b * c;
        if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, 0, 0};
        float id = 1.0f / det;
        Affine2 r{d * id, -b * id, -c * id, a * id, 0, 0};
        r.tx = -(r.a * tx + r.c * ty);
        r.ty = -(r.b * tx + r.d * ty);
        return r;
    }
    bool Rotated() const { return std::fabs(b) > 1e-6f || std::fabs(c) > 1e-6f; }
    float RotationDegrees() const { return std::atan2(b, a) * 180.0f / 3.14159265358979f; }
    Vec2 ScaleFactors() const { return {std::sqrt(a * a + b * b), std::sqrt(c * c + d * d)}; }
};

struct UiFrame {
    Affine2 toScreen;
    Rect local;                 // own rectangle, origin at the pivot, canvas units
    std::optional<Rect> clip;   // screen-space clip from enclosing masks

    Vec2 ScreenPivot() const { return toScreen.Apply({0, 0}); }
    Vec2 ScreenScale() const { return toScreen.ScaleFactors(); }
    // The rectangle in screen pixels before rotation: where the element is drawn, turned by
    // RotationDegrees() about ScreenPivot().
    Rect UnrotatedScreenRect() const {
        Vec2 p = ScreenPivot(), s = ScreenScale();
        return {p.x + local.x * s.x, p.y + local.y * s.y, local.w * s.x, local.h * s.y};
    }
    // Axis-aligned bounds in screen pixels.
    Rect ScreenBounds() const {
        if (!toScreen.Rotated()) {
            Vec2 p0 = toScreen.Apply({local.x, local.y}), p1 = toScreen.Apply({local.x + local.w, local.y + local.h});
            return {std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x), std::fabs(p1.y - p0.y)};
        }
        Vec2 c[4] = {toScreen.Apply({local.x, local.y}), toScreen.Apply({local.x + local.w, local.y}),
                     toScreen.Apply({local.x, local.y + local.h}), toScreen.Apply({local.x + local.w, local.y + local.h})};
        float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
        for (auto& v : c) {
            x0 = std::min(x0, v.x); x1 = std::max(x1, v.x);
            y0 = std::min(y0, v.y); y1 = std::max(y1, v.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
    bool ContainsScreenPoint(Vec2 p) const {
        if (clip && !clip->Contains(p)) return false;
        if (!toScreen.Rotated()) return ScreenBounds().Contains(p);
        Vec2 l = toScreen.Inverse().Apply(p);
        return local.Contains(l);
    }
};

// The overlap of two rectangles (empty, with zero size, when they do not meet).
inline Rect IntersectRect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) return Rect{x0, y0, 0, 0};
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine
