/*
 * Implements a small in-memory RGBA canvas on which sprites are composed and then written out as
 * PNG. The shape methods work out which pixels they cover, mostly by testing pixel centres at
 * +0.5, and write through set, which replaces the pixel and ignores positions off the canvas. The
 * two blit methods go through blend instead, so partly transparent sources mix with what is there.
 * Outline, tint and the other whole-image edits act on the finished pixels, so their place in the
 * call order matters. Pixels lie row by row in one vector, which save copies into an SDL surface.
 */
#include "Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

RGBA lerp(RGBA a, RGBA b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // The difference is taken as int, so it may be negative, and the result is rounded: 100 to 200
    // at 0.25 gives 125. Alpha is mixed like the colours.
    auto mix = [t](uint8_t p, uint8_t q) { return uint8_t(std::lround(p + (q - p) * t)); };
    return RGBA{mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
}

RGBA withAlpha(RGBA c, uint8_t a) {
    c.a = a;
    return c;
}

uint32_t hash3(int x, int y, int seed) {
    // The casts make the arithmetic unsigned, so negative coordinates and overflow wrap in a
    // defined way and the result is repeatable.
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// Keeps 24 bits, which a float holds exactly. Both 0 and 1 can occur, so int(rnd * n) can reach n
// itself.
float rnd(int x, int y, int seed) { return float(hash3(x, y, seed) & 0xffffff) / float(0xffffff); }

Image::Image(int w, int h, RGBA fill) : w_(w), h_(h), px_(size_t(w * h), fill) {}

void Image::set(int x, int y, RGBA c) {
    if (inside(x, y)) px_[size_t(y * w_ + x)] = c;
}

void Image::blend(int x, int y, RGBA c) {
    if (!inside(x, y) || c.a == 0) return;
    RGBA& d = px_[size_t(y * w_ + x)];
    // A solid source or an empty target needs no mixing. With these cases gone, oa below is always
    // above zero and the division is valid.
    if (c.a == 255 || d.a == 0) {
        d = c;
        return;
    }
    float sa = c.a / 255.0f, da = d.a / 255.0f;
    float oa = sa + da * (1 - sa);
    // Colours are stored without alpha multiplied in, so each is weighted by its own alpha and
    // divided by the combined one.
    auto ch = [&](uint8_t s, uint8_t t) { return uint8_t(std::lround((s * sa + t * da * (1 - sa)) / oa)); };
    d = RGBA{ch(c.r, d.r), ch(c.g, d.g), ch(c.b, d.b), uint8_t(std::lround(oa * 255))};
}

void Image::fill(RGBA c) { std::fill(px_.begin(), px_.end(), c); }

void Image::fillRect(int x, int y, int w, int h, RGBA c) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) set(i, j, c);
}

void Image::rect(int x, int y, int w, int h, RGBA c) {
    for (int i = x; i < x + w; ++i) {
        set(i, y, c);
        set(i, y + h - 1, c);
    }
    for (int j = y; j < y + h; ++j) {
        set(x, j, c);
        set(x + w - 1, j, c);
    }
}

void Image::line(int x0, int y0, int x1, int y1, RGBA c) {
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    // Bresenham's method with dy kept negative: err tracks the distance from the ideal line, and
    // both tests may pass in one round, giving a diagonal step. Both end points are drawn.
    int err = dx + dy;
    for (;;) {
        set(x0, y0, c);
        if (x0 == x1 && y0 == y1) break;
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void Image::thickLine(float x0, float y0, float x1, float y1, float radius, RGBA c) {
    int minx = int(std::floor(std::min(x0, x1) - radius - 1)), maxx = int(std::ceil(std::max(x0, x1) + radius + 1));
    int miny = int(std::floor(std::min(y0, y1) - radius - 1)), maxy = int(std::ceil(std::max(y0, y1) + radius + 1));
    float vx = x1 - x0, vy = y1 - y0, len2 = vx * vx + vy * vy;
    for (int y = miny; y <= maxy; ++y)
        for (int x = minx; x <= maxx; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            // Finds the closest point on the segment to this pixel centre. Clamping t gives the
            // line round ends, and a zero-length line becomes a disc instead of dividing by zero.
            float t = len2 > 0 ? std::clamp(((px - x0) * vx + (py - y0) * vy) / len2, 0.0f, 1.0f) : 0.0f;
            float qx = x0 + vx * t - px, qy = y0 + vy * t - py;
            if (qx * qx + qy * qy <= radius * radius) set(x, y, c);
        }
}

void Image::fillCircle(float cx, float cy, float r, RGBA c) { fillEllipse(cx, cy, r, r, c); }

void Image::fillEllipse(float cx, float cy, float rx, float ry, RGBA c) {
    for (int y = int(std::floor(cy - ry - 1)); y <= int(std::ceil(cy + ry + 1)); ++y)
        for (int x = int(std::floor(cx - rx - 1)); x <= int(std::ceil(cx + rx + 1)); ++x) {
            float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
            if (dx * dx + dy * dy <= 1.0f) set(x, y, c);
        }
}

void Image::ring(float cx, float cy, float r0, float r1, RGBA c) {
    for (int y = int(cy - r1 - 1); y <= int(cy + r1 + 1); ++y)
        for (int x = int(cx - r1 - 1); x <= int(cx + r1 + 1); ++x) {
            float dx = x + 0.5f - cx, dy = y + 0.5f - cy, d = std::sqrt(dx * dx + dy * dy);
            if (d >= r0 && d <= r1) set(x, y, c);
        }
}

void Image::fillRoundRect(int x, int y, int w, int h, int r, RGBA c) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            // Counts outward from the inner edge of a corner square, or gives -1 outside it, so
            // only pixels in a corner get the circle test. With r 3, pixel (0, 0) gives 2.5 twice,
            // 12.5 against 9, and is skipped; (1, 0) gives 8.5 and is kept.
            int cx = i < r ? r - 1 - i : (i >= w - r ? i - (w - r) : -1);
            int cy = j < r ? r - 1 - j : (j >= h - r ? j - (h - r) : -1);
            if (cx >= 0 && cy >= 0) {
                float dx = cx + 0.5f, dy = cy + 0.5f;
                if (dx * dx + dy * dy > float(r * r)) continue;
            }
            set(x + i, y + j, c);
        }
}

void Image::map(int ox, int oy, std::initializer_list<const char*> rows, const Legend& legend) {
    int y = oy;
    for (const char* row : rows) {
        for (int x = 0; row[x]; ++x) {
            auto it = legend.find(row[x]);
            // Characters missing from the legend leave the canvas untouched, so any unused one can
            // stand for empty.
            if (it != legend.end()) set(ox + x, y, it->second);
        }
        ++y;
    }
}

void Image::blit(const Image& src, int dx, int dy) {
    for (int y = 0; y < src.h(); ++y)
        for (int x = 0; x < src.w(); ++x) blend(dx + x, dy + y, src.get(x, y));
}

void Image::blitRotated(const Image& src, float px, float py, float dx, float dy, float deg) {
    float a = deg * 3.14159265f / 180.0f, ca = std::cos(a), sa = std::sin(a);
    // The source's diagonal plus a margin, enough to cover every angle as long as the pivot lies
    // within the source.
    float reach = std::hypot(float(src.w()), float(src.h())) + 2;
    for (int y = int(dy - reach); y <= int(dy + reach); ++y)
        for (int x = int(dx - reach); x <= int(dx + reach); ++x) {
            // Inverse rotation of the destination pixel centre back into the source.
            float rx = x + 0.5f - dx, ry = y + 0.5f - dy;
            // Walking the target and looking back into the source leaves no holes, which turning
            // source pixels forward would do.
            float sx = rx * ca + ry * sa + px, sy = -rx * sa + ry * ca + py;
            int ix = int(std::floor(sx)), iy = int(std::floor(sy));
            if (src.inside(ix, iy)) blend(x, y, src.get(ix, iy));
        }
}

void Image::outline(RGBA c, bool diagonal) {
    // Neighbours are read from a copy; otherwise each new outline pixel would count as part of the
    // shape and the line would spread.
    Image copy = *this;
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            if (copy.opaque(x, y)) continue;
            bool near = copy.opaque(x - 1, y) || copy.opaque(x + 1, y) || copy.opaque(x, y - 1) || copy.opaque(x, y + 1);
            if (!near && diagonal)
                near = copy.opaque(x - 1, y - 1) || copy.opaque(x + 1, y - 1) || copy.opaque(x - 1, y + 1) ||
                       copy.opaque(x + 1, y + 1);
            if (near) set(x, y, c);
        }
}

void Image::tint(RGBA c, float t) {
    for (auto& p : px_)
        if (p.a) {
            // lerp mixes alpha too, so the old value is put back to keep the silhouette.
            uint8_t a = p.a;
            p = lerp(p, c, t);
            p.a = a;
        }
}

void Image::multiplyAlpha(float t) {
    for (auto& p : px_) p.a = uint8_t(std::lround(p.a * std::clamp(t, 0.0f, 1.0f)));
}

void Image::recolor(RGBA from, RGBA to) {
    // Matches alpha as well as colour, so faded pixels are not replaced.
    for (auto& p : px_)
        if (p == from) p = to;
}

Image Image::scaled(int k) const {
    Image out(w_ * k, h_ * k);
    for (int y = 0; y < out.h(); ++y)
        for (int x = 0; x < out.w(); ++x) out.set(x, y, get(x / k, y / k));
    return out;
}

Image Image::flippedX() const {
    Image out(w_, h_);
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) out.set(w_ - 1 - x, y, get(x, y));
    return out;
}

bool Image::save(const std::string& path) const {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w_, h_, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        std::fprintf(stderr, "artgen: cannot make a surface: %s\n", SDL_GetError());
        return false;
    }
    // Copied row by row because the surface may pad its rows beyond w * 4 bytes. RGBA32 matches
    // the struct's r, g, b, a byte order.
    for (int y = 0; y < h_; ++y)
        std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch, &px_[size_t(y * w_)], size_t(w_) * 4);
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) std::fprintf(stderr, "artgen: cannot write %s: %s\n", path.c_str(), IMG_GetError());
    SDL_FreeSurface(s);
    return ok;
}
