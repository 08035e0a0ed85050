/*
 * Holds plain float data that is copied by value: the arithmetic operators return new values,
 * while compound ones such as += change their left side. Equality compares the floats exactly, so
 * results that differ by rounding count as different. A Vec2 converts to a Vec3 implicitly with z
 * at 0, while the way back is asked for through xy(). The Lerp functions do not clamp t, so pass
 * it through Clamp01 first where overshoot is unwanted.
 */
#pragma once
// Small value types shared by the engine and the game: vectors, colours, rectangles.
#include <cmath>
#include <algorithm>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    constexpr float SqrLength() const { return x * x + y * y; }
    // Lengths of 1e-5 or less give the zero vector, which avoids dividing by zero, so callers
    // cannot count on unit length. (3, 4) has length 5 and gives (0.6, 0.8).
    Vec2 Normalized() const {
        float l = Length();
        return l > 1e-5f ? Vec2{x / l, y / l} : Vec2{};
    }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 xy() const { return {x, y}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
    static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
};

struct Color {
    // A default Color is opaque white, not transparent; Clear() gives alpha 0.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Lerp(Color a, Color b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
};

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;  // x, y: lower-left corner
    // Edges count as inside, so a point on the border shared by two adjoining rectangles is in
    // both.
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    constexpr bool Overlaps(const Rect& o) const {
        // The comparisons are strict, so rectangles that merely touch do not overlap: with x 0, w
        // 1 against x 1, the test 1 < 0 + 1 fails.
        return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
    }
    constexpr Vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    constexpr bool operator==(const Rect&) const = default;
};

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline int RoundToInt(float v) {
    // Banker's rounding, like the engines the game was designed for: 0.5 -> 0, 1.5 -> 2.
    return static_cast<int>(std::nearbyint(v));
}

}  // namespace engine
