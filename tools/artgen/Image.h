#pragma once
// Small RGBA canvas with the drawing tools the sprite recipes need.
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

struct RGBA {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const RGBA&) const = default;
};

constexpr RGBA hex(uint32_t v, uint8_t a = 255) {
    return RGBA{uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v), a};
}
constexpr RGBA kClear{0, 0, 0, 0};

RGBA lerp(RGBA a, RGBA b, float t);
RGBA withAlpha(RGBA c, uint8_t a);

// Deterministic value noise so every run draws the same pixels.
uint32_t hash3(int x, int y, int seed);
float rnd(int x, int y, int seed);  // 0..1

using Legend = std::map<char, RGBA>;

class Image {
public:
    Image() = default;
    Image(int w, int h, RGBA fill = kClear);

    int w() const { return w_; }
    int h() const { return h_; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
    RGBA get(int x, int y) const { return inside(x, y) ? px_[size_t(y * w_ + x)] : kClear; }
    void set(int x, int y, RGBA c);
    void blend(int x, int y, RGBA c);  // source-over
    bool opaque(int x, int y) const { return get(x, y).a > 0; }

    void fill(RGBA c);
    void fillRect(int x, int y, int w, int h, RGBA c);
    void rect(int x, int y, int w, int h, RGBA c);
    void line(int x0, int y0, int x1, int y1, RGBA c);
    void thickLine(float x0, float y0, float x1, float y1, float radius, RGBA c);
    void fillCircle(float cx, float cy, float r, RGBA c);
    void fillEllipse(float cx, float cy, float rx, float ry, RGBA c);
    void ring(float cx, float cy, float r0, float r1, RGBA c);
    void fillRoundRect(int x, int y, int w, int h, int radius, RGBA c);
    void map(int ox, int oy, std::initializer_list<const char*> rows, const Legend& legend);

    // Draws src with its top-left at (dx, dy).
    void blit(const Image& src, int dx, int dy);
    // Draws src turned by deg (clockwise on screen) about its pixel pivot (px, py), which lands on (dx, dy).
    void blitRotated(const Image& src, float px, float py, float dx, float dy, float deg);

    // Adds a one-pixel outline of colour c around every opaque pixel (4-neighbour), outside the shape.
    void outline(RGBA c, bool diagonal = false);
    // Replaces every opaque pixel's colour by a mix with c (used for flashes and shading).
    void tint(RGBA c, float t);
    void multiplyAlpha(float t);
    void recolor(RGBA from, RGBA to);
    Image scaled(int k) const;
    Image flippedX() const;
    bool save(const std::string& path) const;

private:
    int w_ = 0, h_ = 0;
    std::vector<RGBA> px_;
};
