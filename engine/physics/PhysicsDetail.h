#pragma once
// Engine internals shared by the physics sources: Box2D conversions and shape storage.
#include <box2d/box2d.h>

#include <cmath>

#include "engine/core/Math.h"

namespace engine::physics_detail {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979f;

inline b2Vec2 ToB2(Vec2 v) {
    return {v.x, v.y};
}
inline Vec2 FromB2(b2Vec2 v) {
    return {v.x, v.y};
}

inline Vec2 Rotate(Vec2 v, float deg) {
    if (deg == 0) return v;
    float r = deg * kDegToRad, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Room for the shape a collider builds for its fixture or a query.
struct ShapeBuffer {
    b2PolygonShape polygon;
    b2CircleShape circle;
};

} // namespace engine::physics_detail
