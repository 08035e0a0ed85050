// Sky scenery and effects.
#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "Atlas.h"
#include "Palette.h"

using namespace pal;

namespace {

// Fills each row with one colour, so a few columns are enough and the image can be stretched
// sideways. h must be above 1, because h - 1 is the divisor. With h = 128 the last band starts at
// row 124 and t ends near 0.98, just short of the bottom colour.
Image gradient(int w, int h, RGBA top, RGBA bottom) {
    Image img(w, h);
    for (int y = 0; y < h; ++y) {
        // banded, not smooth: four-pixel steps keep the pixel look when scaled up
        float t = float((y / 4) * 4) / float(h - 1);
        for (int x = 0; x < w; ++x) img.set(x, y, lerp(top, bottom, t));
    }
    return img;
}

// Each puff is x, y and radius. The canvas must be large enough for the circles, as nothing here
// scales them to w and h.
Image cloud(int w, int h, std::initializer_list<std::array<float, 3>> puffs) {
    Image img(w, h);
    const RGBA shade = hex(0xd2e2f2);
    // Lays down all shaded circles, 1.5 pixels lower, before any white one. In a single loop the
    // shade of a later puff would cover the white of an earlier neighbour.
    for (auto& p : puffs) img.fillCircle(p[0], p[1] + 1.5f, p[2], shade);
    for (auto& p : puffs) img.fillCircle(p[0], p[1], p[2], white);
    for (int x = 0; x < w; ++x)  // flat underside
        for (int y = h - 3; y < h; ++y)
            if (img.opaque(x, y)) img.set(x, y, shade);
    return img;
}

// Dragon, 48x32, facing right, wings in four positions.
Image dragon(int frame) {
    const RGBA body = hex(0x3aa070), bodyLight = hex(0x6ccc8e), bodyDark = hex(0x267050);
    const RGBA belly = hex(0xe8d68a), wing = hex(0xe0784e), wingLight = hex(0xf6a874), horn = hex(0xf2ead0);
    const RGBA wingFar = hex(0xa8483a), wingFarEdge = hex(0xc45a44);
    Image img(48, 32);
    // frame indexes this table and tipY, so it must be 0 to 3. Frames 1 and 3 share bob and wing
    // height, which lets the cycle loop; the tail's phase still tells them apart.
    const float bob[] = {0, 1, 2, 1};
    float b = bob[frame];
    // wing far side
    const float tipY[] = {1, 9, 24, 9};
    // Fills a triangle with 25 horizontal strokes that shrink from 12 pixels at the root to a
    // point at (tx, ty), then draws the front edge. It captures img by reference and so paints on
    // whatever image img holds at the time; the swap further down relies on that.
    auto wingShape = [&](float rootX, float rootY, float tx, float ty, RGBA c, RGBA edge) {
        for (int i = 0; i <= 24; ++i) {
            float t = i / 24.0f;
            float x0 = rootX - 6 + t * 2, x1 = rootX + 6;
            float yy = rootY + (ty - rootY) * t;
            float xa = x0 + (tx - x0) * t, xb = x1 + (tx - x1) * t;
            img.thickLine(xa, yy, xb, yy, 0.8f, c);
        }
        img.thickLine(rootX + 5, rootY, tx, ty, 0.7f, edge);
    };
    // Drawn first so that the body hides its root. Its tip sits four pixels left of and one above
    // the near wing's tip, which keeps it in view behind that wing.
    wingShape(22, 14 + b, 16, tipY[frame] + b - 1, wingFar, wingFarEdge);
    // tail
    for (int i = 0; i < 14; ++i) {
        // Circles run from x 16 to x 3 while the radius falls from 2.2 to 0.64. Adding frame to
        // the sine's phase makes the tail swing between frames.
        float x = 16 - i, y = 17 + b + std::sin(i * 0.45f + frame) * 1.5f + i * 0.15f;
        img.fillCircle(x, y, 2.2f - i * 0.12f, body);
    }
    // Repeats the sine of the last tail circle, i = 13, so the spade moves with the tip. Change
    // both formulas together or it comes loose.
    img.fillRect(1, int(18 + b + std::sin(13 * 0.45f + frame) * 1.5f), 3, 3, bodyDark);  // tail spade
    // body and neck
    img.fillEllipse(22, 16 + b, 8, 4.2f, body);
    img.fillEllipse(22, 18 + b, 6.5f, 2.2f, belly);
    img.thickLine(28, 15 + b, 34, 10 + b, 2.4f, body);
    img.fillEllipse(21, 14 + b, 5, 1.6f, bodyLight);
    // legs tucked under
    img.thickLine(18, 19 + b, 17, 22 + b, 1.0f, bodyDark);
    img.thickLine(25, 19 + b, 25, 22 + b, 1.0f, bodyDark);
    // head with horn and eye
    img.fillEllipse(36, 9 + b, 4, 3, body);
    // The bob values are whole numbers, so int(b) loses nothing and these pixels stay in step with
    // the parts placed by float.
    img.fillRect(38, 9 + int(b), 5, 3, body);
    img.fillRect(38, 11 + int(b), 5, 1, bodyDark);
    img.set(42, 9 + int(b), bodyDark);
    img.fillRect(36, 7 + int(b), 2, 2, ink);
    img.set(36, 7 + int(b), yellowHi);
    img.thickLine(33, 7 + b, 30, 4 + b, 0.7f, horn);
    // spikes along the back
    for (int x = 16; x < 30; x += 3) img.set(x, int(11 + b + (x > 24 ? -1 : 0)), bodyLight);
    img.outline(ink);
    // near wing, outlined on its own so it stands out against the body
    Image nearWing(48, 32);
    // Swaps a blank canvas into img so that wingShape and outline() touch only the wing; meanwhile
    // nearWing holds the body. The second swap restores both before the wing is laid on top.
    std::swap(img, nearWing);
    wingShape(24, 13 + b, 20, tipY[frame] + b, wing, wingLight);
    img.outline(ink);
    std::swap(img, nearWing);
    img.blit(nearWing, 0, 0);
    return img;
}

}  // namespace

void drawSky(Atlas& atlas) {
    // Four columns suffice because the rows are uniform; 128 rows in steps of four give 32 colour
    // bands.
    atlas.add("sky", "sky_day", gradient(4, 128, skyTop, skyBottom));
    atlas.add("sky", "sky_night", gradient(4, 128, nightTop, nightBottom));
    atlas.add("sky", "sky_dusk", gradient(4, 128, hex(0x3a4a9a), hex(0xf0a070)));

    // Stars: a tile of twinkles laid over the night sky.
    Image stars(64, 64);
    for (int i = 0; i < 26; ++i) {
        int x = int(rnd(i, 1, 501) * 62), y = int(rnd(i, 2, 501) * 62);
        // Stars 0, 5, 10 and so on are yellowHi, six of the 26. Stars 0, 7, 14 and 21 also get
        // four faint neighbours that form a cross.
        stars.set(x, y, i % 5 == 0 ? yellowHi : white);
        if (i % 7 == 0) {
            stars.set(x - 1, y, withAlpha(white, 120));
            stars.set(x + 1, y, withAlpha(white, 120));
            stars.set(x, y - 1, withAlpha(white, 120));
            stars.set(x, y + 1, withAlpha(white, 120));
        }
    }
    atlas.add("sky", "stars", stars);

    Image sun(32, 32);
    // Eight rays at 45 degree steps, from radius 10 to 14.5, alternating orangeLight and yellow.
    for (int k = 0; k < 8; ++k) {
        float a = k * 3.14159265f / 4;
        sun.thickLine(16 + std::cos(a) * 10, 16 + std::sin(a) * 10, 16 + std::cos(a) * 14.5f, 16 + std::sin(a) * 14.5f,
                      1.1f, k % 2 ? yellow : orangeLight);
    }
    // Goes from large to small because each disc covers the middle of the one before. The last is
    // moved to (14, 14), putting the highlight at the top left.
    sun.fillCircle(16, 16, 8.5f, yellow);
    sun.fillCircle(16, 16, 7, yellowLight);
    sun.fillCircle(14, 14, 3.5f, yellowHi);
    atlas.add("sky", "sun", sun);

    Image moon(24, 24);
    moon.fillCircle(12, 12, 9, hex(0xe8ecf4));
    // Bites a clear circle out of the upper right to leave a crescent, which needs fillCircle to
    // overwrite rather than blend. It has to precede outline(), so that the glow follows the inner
    // curve as well.
    moon.fillCircle(16.5f, 9.5f, 8, kClear);
    for (auto [x, y, r] : {std::array<float, 3>{7, 14, 1.6f}, {9, 9, 1.0f}, {10, 18, 1.2f}})
        moon.fillCircle(x, y, r, hex(0xbcc4d4));
    moon.outline(withAlpha(hex(0xf8f8ff), 90));
    atlas.add("sky", "moon", moon);

    atlas.add("sky", "cloud_0", cloud(48, 20, {{10, 12, 6}, {20, 9, 8}, {31, 10, 7}, {39, 13, 5}}));
    atlas.add("sky", "cloud_1", cloud(32, 16, {{9, 10, 5}, {17, 7, 6}, {24, 10, 5}}));
    atlas.add("sky", "cloud_2", cloud(64, 22, {{9, 15, 5}, {19, 11, 7}, {31, 9, 9}, {44, 11, 7}, {55, 15, 5}}));

    for (int f = 0; f < 4; ++f) atlas.add("sky", "dragon_" + std::to_string(f), dragon(f));

    // Far hills that tile sideways behind the world.
    Image hills(128, 40);
    for (int x = 0; x < 128; ++x) {
        // Maps the 128 columns to one full turn. The sines below multiply t by whole numbers only,
        // so column 128 would equal column 0 and the tile has no seam; a factor such as 2.5 would
        // break that.
        float t = x / 128.0f * 2 * 3.14159265f;
        // The amplitudes add up to 13, so this ridge stays within rows 3 to 29; the nearer one, 26
        // plus or minus 6, stays within 20 to 32. Both fit the 40 rows.
        int top = int(16 + 7 * std::sin(t) + 4 * std::sin(3 * t + 1) + 2 * std::sin(5 * t));
        int top2 = int(26 + 4 * std::sin(2 * t + 2) + 2 * std::sin(7 * t));
        for (int y = top; y < 40; ++y) hills.set(x, y, hex(0x7aa4c4));
        for (int y = top2; y < 40; ++y) hills.set(x, y, hex(0x5a8aa8));
        hills.set(x, top, hex(0x9abcd6));
    }
    atlas.add("sky", "hills", hills);
}

void drawFx(Atlas& atlas) {
    // Explosion, six frames of 32x32: flash, fireball, smoke.
    for (int f = 0; f < 6; ++f) {
        Image e(32, 32);
        float r = 4 + f * 2.4f;
        // Fire covers frames 0 to 3 and smoke frames 2 to 5. In the two shared frames the smoke is
        // drawn later and so lies over the fire.
        if (f < 4) {
            for (int i = 0; i < 10; ++i) {
                // Steps of 0.628 place ten blobs around a full circle, f * 0.3 turns the ring a
                // little each frame, and rnd varies the distance from the centre.
                float a = i * 0.628f + f * 0.3f, d = r * (0.5f + rnd(i, f, 601) * 0.5f);
                e.fillCircle(16 + std::cos(a) * d, 16 + std::sin(a) * d, r * 0.45f, f < 2 ? orange : orangeDark);
            }
            e.fillCircle(16, 16, r * 0.8f, f < 2 ? yellowLight : orange);
            e.fillCircle(15, 15, r * 0.45f, f < 1 ? white : yellowHi);
        }
        if (f >= 2) {
            float sr = 3 + (f - 2) * 1.1f;
            // Alpha falls by 45 a frame: 255, 210, 165 and 120 for frames 2 to 5. The formula
            // counts on f being at least 2.
            RGBA smoke = withAlpha(f < 5 ? stoneLight : stone, uint8_t(255 - (f - 2) * 45));
            for (int i = 0; i < 7; ++i) {
                // Seven steps of 0.9 come to about one turn. The ring widens each frame, and the -
                // (f - 2) below lifts it by a pixel a frame.
                float a = i * 0.9f, d = 6 + (f - 2) * 1.6f;
                e.fillCircle(16 + std::cos(a) * d, 16 + std::sin(a) * d - (f - 2), sr, smoke);
            }
        }
        if (f == 0)
            for (int k = 0; k < 8; ++k) {
                float a = k * 0.785f;
                e.thickLine(16, 16, 16 + std::cos(a) * 13, 16 + std::sin(a) * 13, 0.8f, yellowHi);
            }
        atlas.add("fx", "explosion_" + std::to_string(f), e);
    }
    // Hit spark, three frames of 16x16.
    for (int f = 0; f < 3; ++f) {
        Image s(16, 16);
        // Both ends move outwards, the outer one faster: the strokes span 0 to 3, then 1.5 to 5.5,
        // then 3 to 8.
        float len = 3 + f * 2.5f, in = f * 1.5f;
        for (int k = 0; k < 4; ++k) {
            // The added 0.785, an eighth of a turn, puts the four strokes on the diagonals.
            float a = k * 1.5708f + 0.785f;
            s.thickLine(8 + std::cos(a) * in, 8 + std::sin(a) * in, 8 + std::cos(a) * len, 8 + std::sin(a) * len, 0.7f,
                        f == 2 ? yellowLight : white);
        }
        // The core shrinks from radius 2.5 to 1.5 and is gone in frame 2.
        if (f < 2) s.fillCircle(8, 8, 2.5f - f, f ? yellowHi : white);
        atlas.add("fx", "hit_" + std::to_string(f), s);
    }
    // Crumbs of a broken block: a light grey chip that the game tints with the block's colour.
    Image crumb(4, 4);
    crumb.fillRect(0, 0, 3, 3, offWhite);
    crumb.set(0, 0, white);
    crumb.set(2, 2, stoneLight);
    crumb.set(3, 1, offWhite);
    atlas.add("fx", "crumb_0", crumb);
    Image crumb1(3, 3);
    crumb1.fillRect(0, 0, 2, 2, offWhite);
    crumb1.set(0, 0, white);
    crumb1.set(2, 1, stoneLight);
    atlas.add("fx", "crumb_1", crumb1);
    // Dust puff, three frames of 16x16 (landing, breaking, pickups).
    for (int f = 0; f < 3; ++f) {
        // Four puffs grow by 0.7, rise by one pixel and fade per frame, with alpha 220, 150 and
        // 80.
        Image d(16, 16);
        for (int i = 0; i < 4; ++i)
            d.fillCircle(4 + i * 2.7f, 11 - (i % 2) - f, 2 + f * 0.7f, withAlpha(offWhite, uint8_t(220 - f * 70)));
        atlas.add("fx", "dust_" + std::to_string(f), d);
    }
    // TNT flash overlay: a white block face drawn over the TNT while it blinks.
    Image flash(16, 16, withAlpha(white, 200));
    flash.rect(0, 0, 16, 16, withAlpha(white, 255));
    atlas.add("fx", "tnt_flash", flash);
    // The cell under the pointer: a white frame with heavier corners, tinted by the game (what a tap
    // would do there, dimmed out of reach).
    Image outline(16, 16);
    outline.rect(0, 0, 16, 16, withAlpha(white, 230));
    for (int k = 0; k < 4; ++k) {
        // k % 2 * 13 reads as (k % 2) * 13, so even k gives the left corners and odd k the right
        // ones. Each corner gets three pixels in an L, for example (1, 1), (2, 1) and (1, 2).
        outline.set(1 + k % 2 * 13, 1, white);
        outline.set(2 + k % 2 * 11, 1, white);
        outline.set(1 + k % 2 * 13, 2, white);
        outline.set(1 + k % 2 * 13, 14, white);
        outline.set(2 + k % 2 * 11, 14, white);
        outline.set(1 + k % 2 * 13, 13, white);
    }
    atlas.add("fx", "cell_outline", outline);
    // A crack drawn over a block in the moment it breaks.
    Image crack(16, 16);
    RGBA crackInk = withAlpha(ink, 220);
    crack.thickLine(8, 8, 2, 3, 0.6f, crackInk);
    crack.thickLine(8, 8, 14, 5, 0.6f, crackInk);
    crack.thickLine(8, 8, 5, 14, 0.6f, crackInk);
    crack.thickLine(8, 8, 13, 12, 0.6f, crackInk);
    // The two side cracks start on the arms already drawn to (2, 3) and (14, 5), so they look like
    // branches; move them along with those arms.
    crack.thickLine(4, 5, 2, 8, 0.5f, crackInk);
    crack.thickLine(12, 6, 14, 9, 0.5f, crackInk);
    atlas.add("fx", "crack_0", crack);
    // Fuse spark on top of a lit TNT, two frames.
    for (int f = 0; f < 2; ++f) {
        Image s(8, 8);
        s.fillCircle(4, 4, f ? 2.5f : 1.8f, orange);
        s.fillCircle(4, 4, 1.2f, yellowHi);
        // The loose sparks change places between the frames, which makes the fuse flicker: (7, 2)
        // and (0, 6), then (1, 1) and (6, 7).
        s.set(f ? 1 : 7, f ? 1 : 2, yellowLight);
        s.set(f ? 6 : 0, f ? 7 : 6, yellowLight);
        atlas.add("fx", "fuse_spark_" + std::to_string(f), s);
    }
    // Level flag: a pennant on a pole, three waving frames, 16x32, pole foot at (3, 31).
    for (int f = 0; f < 3; ++f) {
        Image g(16, 32);
        g.fillRect(2, 2, 2, 30, stoneLight);
        g.fillRect(3, 2, 1, 30, stoneDark);
        g.fillCircle(3, 2, 1.6f, yellow);
        for (int x = 4; x < 15; ++x) {
            // A phase step of 2.1 is about a third of a turn, so three frames close the wave and
            // the loop does not jump.
            float wave = std::sin(x * 0.7f + f * 2.1f) * 1.2f;
            // The pennant tapers from 8 rows at x 4 to 3 at x 14. Its top drops by 0.22 a column,
            // about half the 0.45 taper, so it narrows towards its middle line.
            int h = int(8 - (x - 4) * 0.45f);
            int top = int(4 + wave + (x - 4) * 0.22f);
            for (int y = top; y < top + h; ++y) g.set(x, y, y == top ? redLight : red);
            g.set(x, top + h, redDark);
        }
        g.fillRect(1, 30, 4, 2, stoneDark);
        g.outline(ink);
        atlas.add("props", "flag_" + std::to_string(f), g);
    }
}
