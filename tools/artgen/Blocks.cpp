// Terrain and building blocks, 16x16, seamless where they tile in the ground.
#include <cmath>
#include <vector>

#include "Atlas.h"
#include "Palette.h"
#include "Texture.h"

using namespace pal;

namespace tex {

// Smoothed value noise on a lattice of 16 / cell points per side. The four corner values around
// the pixel are mixed with smoothstep weights, so the result stays within their range and has no
// visible creases at lattice lines. At x = 14 with cell 4, cx is 3, fx is 0.5 and sx is 0.5, and
// the right-hand corner is column 4, which wraps to 0; that makes the right edge flow into the
// left one. The cell must divide 16 for the wrap to line up, and a cell above 16 would make n zero
// and divide by it.
float vnoise(int x, int y, int cell, int seed) {
    int n = 16 / cell;  // lattice points per tile, wrapped so the texture tiles
    int cx = x / cell, cy = y / cell;
    float fx = float(x % cell) / cell, fy = float(y % cell) / cell;
    // The double modulo also brings a negative index into 0..n-1, where a plain % would keep the
    // sign.
    auto v = [&](int i, int j) { return rnd(((i % n) + n) % n, ((j % n) + n) % n, seed); };
    float a = v(cx, cy), b = v(cx + 1, cy), c = v(cx, cy + 1), d = v(cx + 1, cy + 1);
    float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    return (a * (1 - sx) + b * sx) * (1 - sy) + (c * (1 - sx) + d * sx) * sy;
}

// Turns noise into a palette index, so the order of colors is the order of brightness and
// repeating a colour widens its share: {dark, mid, mid, light} gives mid the values from 0.25 up
// to 0.75. The list must not be empty, since the index would then be -1.
void ramp(Image& img, const std::vector<RGBA>& colors, int seed, float grain, int cell) {
    for (int y = 0; y < img.h(); ++y)
        for (int x = 0; x < img.w(); ++x) {
            // Grain is the weight of raw per-pixel noise against the smooth noise: 0 gives soft
            // patches, 1 pure speckle. The shifted seed keeps the speckle from reusing the lattice
            // values.
            float v = vnoise(x, y, cell, seed) * (1 - grain) + rnd(x, y, seed + 7) * grain;
            // The min keeps a value that reaches 1 on the last colour instead of one past the end.
            int i = std::min(int(colors.size()) - 1, int(v * colors.size()));
            img.set(x, y, colors[size_t(i)]);
        }
}

// Covers 2x2 pixels with (x, y) as the top left corner, so callers leave one free pixel to the
// right and below.
void pebble(Image& img, int x, int y, RGBA body, RGBA hi, RGBA lo) {
    img.set(x, y, hi);
    img.set(x + 1, y, body);
    img.set(x, y + 1, body);
    img.set(x + 1, y + 1, lo);
}

// Draws a one pixel frame lit from the top left, leaving the inside alone. It overwrites what is
// already on the border, which is why recipes tend to call it after their fill and pattern.
void bevel(Image& img, RGBA hi, RGBA lo, int x, int y, int w, int h) {
    for (int i = x; i < x + w; ++i) {
        img.set(i, y, hi);
        img.set(i, y + h - 1, lo);
    }
    for (int j = y; j < y + h; ++j) {
        img.set(x, j, hi);
        img.set(x + w - 1, j, lo);
    }
    // The two corners where light meets shade were claimed by both loops. Blending them last hides
    // which loop happened to win.
    img.set(x + w - 1, y, lerp(hi, lo, 0.5f));
    img.set(x, y + h - 1, lerp(hi, lo, 0.5f));
}

// Splits the tile into irregular stones: each pixel belongs to its nearest random point, and
// pixels almost equally far from two points become mortar. The size is fixed at 16x16. One point
// gives a single stone without mortar, because the second distance stays huge, and zero points
// give solid mortar. Shades must not be empty when there are points.
void cells(Image& img, int seed, int count, const std::vector<RGBA>& shades, RGBA mortar, RGBA hi) {
    std::vector<std::pair<float, float>> pts;
    for (int i = 0; i < count; ++i) pts.emplace_back(rnd(i, 1, seed) * 16, rnd(i, 2, seed) * 16);
    // Distance along one axis on a tile that repeats: 15 pixels apart one way is 1 pixel apart
    // across the edge, so min(15, 1) gives 1. This lets stones continue over the tile border.
    auto wrap = [](float d) {
        d = std::fabs(d);
        return std::min(d, 16 - d);
    };
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            float best = 1e9f, second = 1e9f;
            int id = 0;
            for (int i = 0; i < count; ++i) {
                float dx = wrap(x + 0.5f - pts[size_t(i)].first), dy = wrap(y + 0.5f - pts[size_t(i)].second);
                float d = std::sqrt(dx * dx + dy * dy);
                // A new nearest point pushes the old one down to second place. Dropping that step
                // would leave the second distance too large and lose mortar lines.
                if (d < best) {
                    second = best;
                    best = d;
                    id = i;
                } else if (d < second)
                    second = d;
            }
            // The gap between the two distances is 0 on the border between stones and grows away
            // from it, so raising 1.1 thickens the joints.
            if (second - best < 1.1f)
                img.set(x, y, mortar);
            else
                img.set(x, y, shades[size_t(id) % shades.size()]);
        }
    // Light from the top left: a mortar pixel with stone below-right gets a highlight on that stone.
    Image copy = img;
    // Both the left and the upper neighbour must be mortar, so the light falls on top left corners
    // and not along whole edges. Adding 15 modulo 16 steps back one pixel with wrap: x = 0 looks
    // at 15. Tests read the copy, so they see the unlit pattern whatever colour hi is. A shade
    // equal to mortar would count as a joint.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (!(copy.get(x, y) == mortar) && copy.get((x + 15) % 16, y) == mortar &&
                copy.get(x, (y + 15) % 16) == mortar)
                img.set(x, y, hi);
}

// Stamps small nuggets over an already painted base. With rnd below 1, cx and cy lie in 2..12, so
// the widest nugget, including the dark pixel at its left, stays within 1..14 and leaves the tile
// border untouched. Clusters may overlap, and the later one wins.
void ore(Image& img, int seed, RGBA body, RGBA hi, RGBA lo, int clusters) {
    for (int i = 0; i < clusters; ++i) {
        int cx = 2 + int(rnd(i, 3, seed) * 11), cy = 2 + int(rnd(i, 4, seed) * 11);
        img.set(cx, cy, hi);
        img.set(cx + 1, cy, body);
        img.set(cx, cy + 1, body);
        img.set(cx + 1, cy + 1, lo);
        // About half the nuggets, if rnd is even, grow a step to the lower right, which breaks up
        // the repeated 2x2 shape.
        if (rnd(i, 5, seed) > 0.5f) {
            img.set(cx + 2, cy + 1, body);
            img.set(cx + 2, cy + 2, lo);
        }
        img.set(cx - 1, cy + 1, pal::stoneDeep);
    }
}

}  // namespace tex

using namespace tex;

namespace {

// Shared base for plain stone and the ores; each caller passes its own seed, so the cracks differ
// from tile to tile.
Image stoneBase(int seed) {
    Image img(16, 16);
    ramp(img, {stoneDark, stone, stone, stoneLight}, seed, 0.35f, 4);
    // a few cracks with their lit upper edge
    for (int i = 0; i < 3; ++i) {
        // The ranges keep a crack inside the tile: x is at most 12 and len at most 4, so the last
        // pixel is at 15, and y starts at 2 so the light above it has room.
        int x = int(rnd(i, 9, seed) * 13), y = 2 + int(rnd(i, 8, seed) * 12);
        int len = 2 + int(rnd(i, 7, seed) * 3);
        for (int k = 0; k < len; ++k) {
            // The k % 2 term makes the crack zigzag by one row, and the highlight follows it one
            // pixel above.
            img.set(x + k, y + (k % 2), stoneDeep);
            img.set(x + k, y + (k % 2) - 1, stoneHi);
        }
    }
    return img;
}

Image dirtBase(int seed) {
    Image img(16, 16);
    ramp(img, {dirtDark, dirt, dirt, dirtLight}, seed, 0.45f, 4);
    for (int i = 0; i < 6; ++i) {
        // Scaling by 15 and not 16 leaves room for the second column and row of the pebble.
        int x = int(rnd(i, 1, seed + 3) * 15), y = int(rnd(i, 2, seed + 3) * 15);
        pebble(img, x, y, dirtLight, dirtHi, dirtDeep);
    }
    return img;
}

// Takes four shades from light to dark. Arcs sit on a 4 pixel grid whose odd rows shift by 2,
// giving a staggered knit; the bevel comes last and covers the arc pixels that fall on the border.
Image wool(RGBA hi, RGBA body, RGBA lo, RGBA deep) {
    Image img(16, 16, body);
    // curly fleece: little arcs, lit on top
    for (int y = 0; y < 16; y += 4)
        for (int x = (y / 4) % 2 * 2; x < 16; x += 4) {
            img.set(x, y + 1, hi);
            img.set(x + 1, y, hi);
            img.set(x + 2, y + 1, lo);
            img.set(x + 1, y + 2, lo);
        }
    bevel(img, hi, deep, 0, 0, 16, 16);
    return img;
}

// Seeds are fixed inside, so each call gives the same boards. The bookshelf builds on this image
// and therefore matches the plank block.
Image plankBase() {
    Image img(16, 16, wood);
    for (int row = 0; row < 4; ++row) {
        int y0 = row * 4;
        for (int x = 0; x < 16; ++x) {
            img.set(x, y0, woodLight);
            img.set(x, y0 + 3, woodDark);
            // Grain falls on the two middle rows of a board (offset 1 or 2), so it does not break
            // the light top edge or the dark bottom one.
            if (rnd(x, row, 41) > 0.8f) img.set(x, y0 + 1 + int(rnd(x, row, 42) * 2), woodDark);
        }
        // Joints alternate between columns 4 and 11 so they do not line up from board to board.
        // They are drawn after the grain to stay unbroken.
        int joint = (row % 2) ? 11 : 4;
        for (int y = y0; y < y0 + 4; ++y) img.set(joint, y, woodDeep);
        img.set(joint + 1, y0 + 1, woodHi);
        img.set(joint - 2, y0 + 1, woodDeep);  // nail
        img.set(joint + 2, y0 + 2, woodDeep);
    }
    return img;
}

// Expects five shades from lightest to darkest; they build an outer bevel around a raised inner
// panel.
Image metalBlock(RGBA hi, RGBA light, RGBA body, RGBA dark, RGBA deep) {
    Image img(16, 16, body);
    // The second fill leaves a one pixel ring of the light shade. The loop then covers its sides
    // from 3 to 12, so only the four ring corners keep that shade.
    img.fillRect(2, 2, 12, 12, light);
    img.fillRect(3, 3, 10, 10, body);
    for (int i = 3; i < 13; ++i) {
        img.set(i, 2, hi);
        img.set(2, i, hi);
        img.set(i, 13, dark);
        img.set(13, i, dark);
    }
    bevel(img, hi, deep, 0, 0, 16, 16);
    // Darkens the four corner studs just inside the bevel; the next step relights the top left
    // one, so it has to come after.
    for (int k : {1, 14}) {
        img.set(k, 1, deep);
        img.set(k, 14, deep);
    }
    img.set(1, 1, hi);
    // a diagonal sheen
    for (int i = 0; i < 4; ++i) img.set(4 + i, 8 - i, hi);
    return img;
}

}  // namespace

// Each recipe paints its own local image and adds it under a fixed key: 0 to 47, then 200 to 204.
// Items find the sprite by that key, so renumbering a recipe changes what they show. Seeds mostly
// follow the key (6 uses 61, 20 uses 201 and 202), which keeps patterns apart; changing one
// redraws that block. Some recipes pass set coordinates outside 0..15, such as the wool arcs and
// the vine leaves, so Image::set has to accept them.
void drawBlocks(Atlas& atlas) {
    auto add = [&](int key, const Image& img) { atlas.addKeyed("blocks", "block", key, img); };

    // 0 grass: dirt with a ragged turf top
    {
        Image img = dirtBase(11);
        for (int x = 0; x < 16; ++x) {
            // Turf depth is picked per column: 3, 4 or 5 rows, with 5 the rarest because only rnd
            // values from 0.8 up reach it.
            int depth = 3 + int(rnd(x, 0, 5) * 2.5f);
            for (int y = 0; y < depth; ++y) img.set(x, y, y == 0 ? grassLight : (y == depth - 1 ? grassDark : grass));
            if (rnd(x, 1, 6) > 0.6f) img.set(x, 0, grassHi);
            // Writes one row below the turf, so some roots hang a pixel deeper into the dirt.
            if (rnd(x, 2, 6) > 0.7f) img.set(x, depth, grassDark);
        }
        add(0, img);
    }
    add(1, dirtBase(12));
    // 2 sand
    {
        Image img(16, 16);
        ramp(img, {sandDark, sand, sand, sandLight}, 21, 0.5f, 8);
        // Dark grains go first, so a light grain landing on the same pixel stays visible.
        for (int i = 0; i < 10; ++i) img.set(int(rnd(i, 1, 22) * 16), int(rnd(i, 2, 22) * 16), sandDeep);
        for (int i = 0; i < 8; ++i) img.set(int(rnd(i, 3, 22) * 16), int(rnd(i, 4, 22) * 16), sandHi);
        add(2, img);
    }
    // 3 gravel: heaped pebbles
    {
        Image img(16, 16, stoneDeep);
        // Pebbles are 3 wide in slots of 4, so a shift of 0 or 1 cannot make neighbours in a row
        // overlap. They are 2 high on a pitch of 3, and the free row shows the dark fill as
        // shadow. Odd y values start 2 pixels to the right.
        for (int y = 0; y < 16; y += 3)
            for (int x = (y % 2) * 2; x < 16; x += 4) {
                int ox = int(rnd(x, y, 31) * 2);
                RGBA body = rnd(x, y, 32) > 0.5f ? stone : dirtLight;
                img.fillRect(x + ox, y, 3, 2, body);
                img.set(x + ox, y, stoneHi);
                img.set(x + ox + 2, y + 1, stoneDark);
            }
        add(3, img);
    }
    add(4, stoneBase(41));
    // 5 random block: a bright crate with a question mark, the level target
    {
        Image img(16, 16, purple);
        img.fillRect(1, 1, 14, 14, purpleLight);
        img.fillRect(2, 2, 12, 12, purple);
        bevel(img, purpleLight, purpleDeep, 0, 0, 16, 16);
        for (int k : {1, 14}) {
            img.set(k, 1, yellow);
            img.set(k, 14, yellow);
            img.set(1, k, yellow);
            img.set(14, k, yellow);
        }
        // The glyph is drawn on an empty image that serves as a mask, so it can be stamped twice:
        // once as shadow, once as face.
        Image q(16, 16);
        drawText(q, 6, 4, "?", yellowLight);
        // The whole shadow is laid down before the face. In a single pass, the shadow of one pixel
        // would be overwritten or would cover the face pixel below right, depending on scan order.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (q.opaque(x, y)) {
                    img.set(x + 1, y + 1, purpleDeep);
                }
        // The letter starts at row 4, so the test on 7 gives its top three rows the brighter
        // yellow.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (q.opaque(x, y)) img.set(x, y, y < 7 ? yellowHi : yellow);
        add(5, img);
    }
    // 6 cobblestone
    {
        Image img(16, 16);
        // Stones take shades by index modulo 4. With 9 points and plain stone listed twice, five
        // stones are plain, two light and two dark.
        cells(img, 61, 9, {stone, stoneLight, stoneDark, stone}, stoneDeep, stoneHi);
        add(6, img);
    }
    // 7 clay: smooth blue-grey with soft bands
    {
        Image img(16, 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // The sine adds up to 0.15 either way and repeats about every 5.2 rows, which
                // makes roughly three bands. The second noise shifts the phase by up to 3 rows, so
                // the bands wave instead of running straight.
                float v = vnoise(x, y, 8, 71) + 0.15f * std::sin((y + vnoise(x, y, 4, 72) * 3) * 1.2f);
                img.set(x, y, v > 0.62f ? hex(0xb4bccc) : (v > 0.35f ? hex(0x9aa2b6) : hex(0x848ca2)));
            }
        add(7, img);
    }
    // 8 spikes: steel points on a dark plate
    {
        Image img(16, 16);
        img.fillRect(0, 12, 16, 4, stoneDeep);
        for (int x = 0; x < 16; ++x) img.set(x, 12, stoneDark);
        for (int s = 0; s < 3; ++s) {
            int cx = 2 + s * 5;
            for (int y = 2; y < 12; ++y) {
                // The half width grows by one every four rows: 0 for rows 2 to 5, 1 for 6 to 9, 2
                // for 10 and 11. Spikes are thus 2, 4 and 6 pixels wide, and at the base they
                // share a column with the next one, since they stand 5 apart.
                int half = (y - 2) / 4;
                for (int x = cx - half; x <= cx + 1 + half; ++x)
                    img.set(x, y, x <= cx ? stoneHi : (x == cx + 1 + half ? stoneDark : stoneLight));
            }
            img.set(cx, 1, white);
            img.set(cx, 2, white);
        }
        img.set(0, 15, stoneNight);
        add(8, img);
    }
    // 9 magma: black rock split by glowing seams
    {
        Image img(16, 16);
        // Orange is passed as mortar and the next loop finds the seams by comparing with it, so no
        // rock shade or highlight may equal orange.
        cells(img, 91, 7, {hex(0x3a2424), hex(0x4a2a26), hex(0x2e1e22)}, orange, hex(0x6a3a30));
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (img.get(x, y) == orange && rnd(x, y, 92) > 0.6f) img.set(x, y, yellowLight);
        add(9, img);
    }
    // 10 snow
    {
        Image img(16, 16);
        // Only noise below 0.25 takes the bluish shade; the other three slots are white.
        ramp(img, {iceLight, white, white, white}, 101, 0.3f, 8);
        for (int i = 0; i < 6; ++i) img.set(int(rnd(i, 1, 102) * 16), int(rnd(i, 2, 102) * 16), ice);
        add(10, img);
    }
    // 11 bedrock: dark, chaotic, plainly unbreakable
    {
        Image img(16, 16);
        // The small cell and the high grain make nearly every pixel independent, so no soft
        // patches form as they do in stone.
        ramp(img, {hex(0x1e1e24), stoneNight, stoneDeep, stoneDark}, 111, 0.6f, 2);
        add(11, img);
    }
    // 12 log: bark seen from the side
    {
        Image img(16, 16, bark);
        for (int x = 0; x < 16; ++x) {
            // The first test gives columns 1, 5, 9 and 13, the second 5 and 12, so one groove is
            // two pixels wide and the spacing looks less regular.
            bool groove = (x % 4 == 1) || (x % 7 == 5);
            for (int y = 0; y < 16; ++y) {
                // Dividing y by 3 gives three rows the same value, so the bark breaks into short
                // vertical streaks and not single dots.
                float wob = rnd(x, y / 3, 121);
                if (groove)
                    img.set(x, y, wob > 0.3f ? barkDark : bark);
                else if ((x % 4) == 2 && wob > 0.5f)
                    img.set(x, y, barkLight);
            }
        }
        for (int i = 0; i < 2; ++i) {  // knots
            int kx = 4 + i * 7, ky = 4 + i * 6;
            img.set(kx, ky, barkDark);
            img.set(kx + 1, ky, barkDark);
            img.set(kx, ky - 1, barkLight);
        }
        add(12, img);
    }
    // 13 leaves
    {
        Image img(16, 16, grassDark);
        for (int i = 0; i < 22; ++i) {
            int x = int(rnd(i, 1, 131) * 16), y = int(rnd(i, 2, 131) * 16);
            img.set(x, y, grass);
            // Clumps wrap at the right and bottom edges, so leaves cut by the border continue on
            // the neighbouring tile.
            img.set((x + 1) % 16, y, grass);
            img.set(x, (y + 1) % 16, grass);
            img.set(x, y, grassLight);
        }
        for (int i = 0; i < 8; ++i) img.set(int(rnd(i, 3, 132) * 16), int(rnd(i, 4, 132) * 16), hex(0x1e4a26));
        for (int i = 0; i < 5; ++i) img.set(int(rnd(i, 5, 133) * 16), int(rnd(i, 6, 133) * 16), grassHi);
        add(13, img);
    }
    add(14, plankBase());
    // 15 glass: clear pane in a pale frame, two glints
    {
        // The pane has alpha 70 of 255, while the frame drawn over it uses the plain palette
        // colours.
        Image img(16, 16, withAlpha(iceLight, 70));
        bevel(img, iceHi, iceDark, 0, 0, 16, 16);
        for (int i = 0; i < 4; ++i) {
            img.set(3 + i, 6 - i, withAlpha(white, 220));
            // A weaker pixel to the right of each bright one softens the edge of the glint.
            img.set(4 + i, 6 - i, withAlpha(white, 140));
        }
        for (int i = 0; i < 2; ++i) img.set(10 + i, 12 - i, withAlpha(white, 200));
        add(15, img);
    }
    // 16 bricks
    {
        Image img(16, 16, hex(0xc8b8a8));
        for (int row = 0; row < 4; ++row) {
            int off = (row % 2) * 4;
            // Starting at -1 supplies the brick cut by the left edge. On shifted rows it begins at
            // -4 and shows columns 0 to 2, while the one at 12 shows 12 to 15; together they make
            // one full 7 pixel brick across the tile border.
            for (int b = -1; b < 2; ++b) {
                int x0 = b * 8 + off;
                for (int y = row * 4; y < row * 4 + 3; ++y)
                    for (int x = x0; x < x0 + 7; ++x) {
                        if (x < 0 || x > 15) continue;
                        RGBA c = y == row * 4 ? redLight : (y == row * 4 + 2 ? redDark : red);
                        // Applied after the row shading, so the left end is light from top to
                        // bottom.
                        if (x == x0) c = redLight;
                        img.set(x, y, c);
                    }
            }
        }
        add(16, img);
    }
    // 17-20 ores in stone
    {
        // Stone and ore use different seeds, so nuggets do not follow the cracks. The base must be
        // complete before ore stamps over it.
        Image c = stoneBase(171);
        ore(c, 172, black, stoneDark, hex(0x141218), 5);
        add(17, c);
        Image i = stoneBase(181);
        ore(i, 182, hex(0xd8a888), hex(0xf2d0b4), hex(0x9a6a50), 5);
        add(18, i);
        Image g = stoneBase(191);
        ore(g, 192, yellow, yellowHi, goldDark, 5);
        add(19, g);
        Image m = stoneBase(201);
        ore(m, 202, cyan, cyanHi, cyanDark, 4);
        add(20, m);
    }
    // 21 stone bricks: four big dressed stones
    {
        Image img(16, 16, stoneDeep);
        for (int by = 0; by < 2; ++by)
            for (int bx = 0; bx < 2; ++bx) {
                // The lower course shifts by half a stone. Its second stone runs from 12 to 18,
                // and the modulo below puts the last three columns at 0 to 2.
                int x0 = bx * 8 + (by ? 4 : 0), y0 = by * 8;
                for (int y = y0; y < y0 + 7; ++y)
                    for (int xx = x0; xx < x0 + 7; ++xx) {
                        int x = xx % 16;
                        RGBA c = rnd(x, y, 211) > 0.8f ? stoneLight : stone;
                        if (y == y0 || xx == x0) c = stoneHi;
                        // The dark edge is tested after the light one, so it wins in the top right
                        // and bottom left corners.
                        if (y == y0 + 6 || xx == x0 + 6) c = stoneDark;
                        img.set(x, y, c);
                    }
            }
        add(21, img);
    }
    // 22 bed: red quilt, white pillow, wooden frame (fits one cell)
    {
        Image img(16, 16);
        img.fillRect(0, 7, 16, 5, red);
        img.fillRect(0, 7, 16, 1, redLight);
        img.fillRect(0, 11, 16, 1, redDark);
        // The pillow overlaps the quilt's top row, so it must follow the quilt. The head board
        // comes later still and covers the pillow's first column.
        img.fillRect(1, 5, 5, 3, white);
        img.fillRect(1, 5, 5, 1, iceHi);
        img.set(5, 7, offWhite);
        img.fillRect(0, 12, 16, 2, wood);
        img.fillRect(0, 12, 16, 1, woodLight);
        img.fillRect(0, 14, 2, 2, woodDark);
        img.fillRect(14, 14, 2, 2, woodDark);
        img.fillRect(0, 3, 2, 9, woodDark);  // head board
        img.set(0, 3, woodLight);
        for (int x = 7; x < 15; x += 3) img.set(x, 9, redDark);
        add(22, img);
    }
    // 23 ladder
    {
        Image img(16, 16);
        for (int y = 0; y < 16; ++y) {
            img.set(2, y, woodLight);
            img.set(3, y, woodDark);
            img.set(12, y, woodLight);
            img.set(13, y, woodDark);
        }
        // Rungs start at rows 2, 7 and 12, each with a shadow row beneath. The rails fill the full
        // height, so stacked ladders join.
        for (int y = 2; y < 16; y += 5) {
            for (int x = 4; x < 12; ++x) {
                img.set(x, y, woodHi);
                img.set(x, y + 1, woodDark);
            }
        }
        add(23, img);
    }
    // 24 vine: hanging tendrils with leaves
    {
        Image img(16, 16);
        for (int s = 0; s < 3; ++s) {
            int x = 2 + s * 5;
            for (int y = 0; y < 16; ++y) {
                // Rounding matters: a plain cast would turn a sine of 0.9 into 0, leaving the stem
                // almost straight. The s * 3 term gives each stem its own phase.
                int xx = x + int(std::lround(std::sin((y + s * 3) * 0.6f)));
                img.set(xx, y, grassDark);
                // Leaves alternate sides every two rows, and s * 2 staggers them between
                // neighbouring stems.
                if ((y + s * 2) % 4 == 0) {
                    img.set(xx + 1, y, grassLight);
                    img.set(xx + 2, y, grass);
                    img.set(xx + 1, y + 1, grass);
                }
                if ((y + s * 2) % 4 == 2) {
                    img.set(xx - 1, y, grass);
                    img.set(xx - 1, y - 1, grassLight);
                }
            }
        }
        add(24, img);
    }
    // 25 TNT: red sticks with a pale band, fuse on top
    {
        Image img(16, 16);
        for (int s = 0; s < 4; ++s)
            for (int y = 2; y < 16; ++y)
                for (int x = s * 4; x < s * 4 + 4; ++x)
                    img.set(x, y, x == s * 4 ? redLight : (x == s * 4 + 3 ? redDark : red));
        img.fillRect(0, 6, 16, 6, offWhite);
        img.fillRect(0, 6, 16, 1, white);
        img.fillRect(0, 11, 16, 1, stoneLight);
        // The letters take rows 6 to 10 of the band, so they have to be drawn after it; row 11
        // stays free as the band's shaded edge.
        drawTinyText(img, 2, 6, "TNT", black);
        img.fillRect(0, 2, 16, 1, redHi);
        img.set(8, 1, stoneDeep);
        img.set(9, 0, stoneDeep);
        img.set(10, 0, orange);
        add(25, img);
    }
    // 26 sign: a board on a post with lines of writing
    {
        Image img(16, 16);
        img.fillRect(1, 2, 14, 8, wood);
        bevel(img, woodLight, woodDeep, 1, 2, 14, 8);
        // The last line stops 4 pixels early, like the end of a paragraph, and random gaps split
        // the strokes into words.
        for (int l = 0; l < 3; ++l)
            for (int x = 3; x < 13 - (l == 2 ? 4 : 0); ++x)
                if (rnd(x, l, 261) > 0.25f) img.set(x, 4 + l * 2, woodDeep);
        img.fillRect(7, 10, 2, 6, woodDark);
        img.set(7, 10, woodLight);
        add(26, img);
    }
    // 27 sandstone: layered
    {
        Image img(16, 16, sand);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // Layers repeat every 8 rows, so two sets fill the tile exactly and stacked blocks
                // continue the pattern.
                int band = y % 8;
                RGBA c = band == 0 ? sandHi : (band == 7 ? sandDeep : (band == 3 ? sandDark : sand));
                // Specks skip bands 0 and 7, which keeps the lines between layers whole.
                if (band > 0 && band < 7 && rnd(x, y, 271) > 0.85f) c = sandLight;
                img.set(x, y, c);
            }
        add(27, img);
    }
    // 28 ice
    {
        Image img(16, 16, withAlpha(ice, 230));
        // Each later pixel carries its own alpha too; a plain palette colour here would lose the
        // translucency.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (vnoise(x, y, 8, 281) > 0.6f) img.set(x, y, withAlpha(iceLight, 230));
        for (int i = 0; i < 6; ++i) {
            img.set(2 + i, 9 - i, withAlpha(iceHi, 240));
            // Halving i moves this streak one column for every two rows, so it is steeper than the
            // first one.
            img.set(9 + i / 2, 14 - i, withAlpha(white, 240));
        }
        bevel(img, withAlpha(iceHi, 240), withAlpha(iceDark, 240), 0, 0, 16, 16);
        add(28, img);
    }
    // 29 mossy stone
    {
        Image img(16, 16);
        cells(img, 291, 9, {stone, stoneLight, stoneDark, stone}, stoneDeep, stoneHi);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // The bonus favours the top five rows: there, noise above 0.37 is enough for moss,
                // against 0.62 lower down. Values just under the moss limit become a dark rim
                // around each patch.
                float m = vnoise(x, y, 4, 292) + (y < 5 ? 0.25f : 0.0f);
                if (m > 0.62f) img.set(x, y, rnd(x, y, 293) > 0.5f ? moss : mossLight);
                else if (m > 0.56f) img.set(x, y, mossDark);
            }
        add(29, img);
    }
    // 30-35 wool colours
    add(30, wool(white, hex(0xe4e4dc), hex(0xc8c8c0), hex(0xa0a098)));
    // Shades go in as highlight, body, shadow and border.
    add(31, wool(redHi, redLight, red, redDark));
    add(32, wool(yellowHi, yellowLight, yellow, gold));
    add(33, wool(greenLight, green, greenDark, hex(0x1e4a28)));
    add(34, wool(blueLight, blue, blueDark, blueDeep));
    add(35, wool(hex(0x5a5662), hex(0x3e3a46), hex(0x2c2832), hex(0x1a1820)));
    // 36-38 flowers
    auto flower = [&](int key, RGBA petal, RGBA petalHi, RGBA heart) {
        Image img(16, 16);
        // The stem is drawn first; the lowest petal then covers its top pixel, so the flower sits
        // in front.
        for (int y = 7; y < 16; ++y) img.set(8, y, grassDark);
        img.set(7, 12, grass);
        img.set(6, 11, grassLight);
        img.set(9, 13, grass);
        img.set(10, 12, grassLight);
        // Four 2x2 petals lie 2 pixels from the centre on each axis, leaving exactly the 2x2 gap
        // that the heart fills.
        for (auto [dx, dy] : {std::pair{0, -2}, {2, 0}, {0, 2}, {-2, 0}}) {
            img.fillRect(7 + dx, 4 + dy, 2, 2, petal);
            img.set(7 + dx, 4 + dy, petalHi);
        }
        img.fillRect(7, 4, 2, 2, heart);
        add(key, img);
    };
    flower(36, redLight, redHi, yellow);
    flower(37, yellow, yellowHi, orange);
    flower(38, blueLight, hex(0xc4dcff), white);
    // 39 tall grass
    {
        Image img(16, 16);
        for (int b = 0; b < 7; ++b) {
            int x = 1 + b * 2, top = 4 + int(rnd(b, 0, 391) * 6);
            for (int y = top; y < 16; ++y) {
                // Blades bend one pixel only above row 8, even ones to the left and odd ones to
                // the right. Blades that start at row 8 or 9 stay straight.
                int lean = (b % 2 ? 1 : -1) * ((16 - y) > 8 ? 1 : 0);
                img.set(x + lean, y, y == top ? grassHi : (y < top + 3 ? grassLight : grass));
            }
        }
        add(39, img);
    }
    // 40 mushroom patch
    {
        Image img(16, 16);
        auto shroom = [&](float cx, int stemTop, float rx, float ry, RGBA cap, RGBA capHi, bool spots) {
            img.fillRect(int(cx) - 1, stemTop, 3, 16 - stemTop, offWhite);
            img.fillRect(int(cx) - 1, stemTop, 1, 16 - stemTop, white);
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x) {
                    float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - stemTop) / ry;
                    // Keeps the upper half of an ellipse plus a small rim: with ry 5 the 0.2 limit
                    // reaches one row below stemTop, so the cap hides the top of the stem. The
                    // light part is where dx + dy is clearly negative, the upper left.
                    if (dy <= 0.2f && dx * dx + dy * dy <= 1) img.set(x, y, (dx + dy < -0.8f) ? capHi : cap);
                }
            if (spots) {
                img.set(int(cx) - 2, stemTop - 3, white);
                img.set(int(cx) + 2, stemTop - 2, white);
            }
        };
        // The brown mushroom goes first so that the smaller red one stands in front where the caps
        // overlap.
        shroom(10.5f, 9, 5, 5, hex(0xb07848), hex(0xd09a68), false);
        shroom(5, 11, 4.5f, 4.5f, red, redLight, true);
        add(40, img);
    }
    // 41 bookshelf
    {
        Image img = plankBase();
        const RGBA spines[] = {red, blue, green, yellow, purple, redDark, cyanDark};
        for (int shelf = 0; shelf < 2; ++shelf) {
            int y0 = 2 + shelf * 7;
            img.fillRect(1, y0, 14, 5, woodDeep);
            for (int b = 0; b < 6; ++b) {
                // Stepping by 3 through 7 colours gives the six books on a shelf different spines:
                // 0, 3, 6, 2, 5, 1 on the upper one.
                RGBA c = spines[(b * 3 + shelf) % 7];
                int h = 4 + (b + shelf) % 2;
                // Books are 4 or 5 high, and subtracting h from the shelf floor makes them stand
                // on the same row.
                img.fillRect(2 + b * 2, y0 + 5 - h, 2, h, c);
                img.set(2 + b * 2, y0 + 5 - h, lerp(c, white, 0.4f));
            }
        }
        add(41, img);
    }
    // 42 pumpkin
    {
        Image img(16, 16);
        img.fillEllipse(8, 9.5f, 7.5f, 6, orange);
        // The opaque test clips the ribs to the round body, so the ellipse has to be painted
        // first.
        for (int x : {4, 8, 12})
            for (int y = 4; y < 16; ++y)
                if (img.opaque(x, y)) img.set(x, y, orangeDark);
        for (int y = 5; y < 9; ++y) img.set(2, y, orangeLight);
        img.set(5, 4, orangeLight);
        img.set(6, 4, orangeLight);
        img.fillRect(7, 1, 2, 3, greenDark);
        img.set(9, 1, green);
        img.set(10, 2, green);
        add(42, img);
    }
    add(43, metalBlock(white, hex(0xdadde2), hex(0xc0c4ca), hex(0x9a9ea6), hex(0x6e7278)));
    add(44, metalBlock(yellowHi, yellowLight, yellow, gold, goldDark));
    // 45 gem block: faceted tiles
    {
        Image img(16, 16, cyanDark);
        for (int by = 0; by < 2; ++by)
            for (int bx = 0; bx < 2; ++bx) {
                int x0 = bx * 8, y0 = by * 8;
                for (int y = 0; y < 8; ++y)
                    for (int x = 0; x < 8; ++x) {
                        // The diagonal split makes each tile look cut. Edge tests follow, with the
                        // dark edge last so it wins where it meets the light one.
                        RGBA c = (x + y < 7) ? cyanLight : cyan;
                        if (x == 0 || y == 0) c = cyanHi;
                        if (x == 7 || y == 7) c = cyanDeep;
                        img.set(x0 + x, y0 + y, c);
                    }
                img.set(x0 + 2, y0 + 2, white);
            }
        add(45, img);
    }
    // 46 berry bush
    {
        Image img(16, 16);
        img.fillEllipse(8, 10, 7.5f, 6, grass);
        img.fillEllipse(6, 8, 4, 3.5f, grassLight);
        img.fillEllipse(11, 12, 4, 3, grassDark);
        const int berries[][2] = {{4, 9}, {9, 7}, {12, 10}, {6, 13}, {10, 13}};
        for (auto& b : berries) {
            img.fillRect(b[0], b[1], 2, 2, hex(0x5a4ab8));
            img.set(b[0], b[1], hex(0x9a8ae8));
        }
        add(46, img);
    }
    // 47 hay bale
    {
        Image img(16, 16, yellow);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (rnd(x, y / 2, 471) > 0.7f) img.set(x, y, gold);
                else if (rnd(x, y, 472) > 0.85f) img.set(x, y, yellowLight);
        // Straps go over the straw, and the bevel after them covers their ends at columns 0 and
        // 15.
        for (int y : {4, 11}) {
            img.fillRect(0, y, 16, 2, redDark);
            img.fillRect(0, y, 16, 1, red);
        }
        bevel(img, yellowHi, goldDark, 0, 0, 16, 16);
        add(47, img);
    }

    // 200 wooden crate
    {
        Image img(16, 16, wood);
        // The brace is drawn before the frame, so its last light pixel at column 14 disappears
        // under the right-hand board.
        for (int i = 2; i < 14; ++i) {
            img.set(i, i, woodDark);
            img.set(i + 1, i, woodLight);
        }
        img.fillRect(0, 0, 16, 2, woodLight);
        img.fillRect(0, 14, 16, 2, woodDark);
        img.fillRect(0, 0, 2, 16, woodLight);
        img.fillRect(14, 0, 2, 16, woodDark);
        bevel(img, woodHi, woodDeep, 0, 0, 16, 16);
        for (int k : {2, 13}) {
            img.set(k, 2, woodDeep);
            img.set(k, 13, woodDeep);
        }
        add(200, img);
    }
    // 201 workbench: a sturdy table with a saw and hammer on top
    {
        Image img(16, 16);
        // The table top fills rows 6 to 8; the tools are painted later and end at row 5, so they
        // rest on it.
        img.fillRect(0, 6, 16, 3, woodLight);
        img.fillRect(0, 6, 16, 1, woodHi);
        img.fillRect(0, 8, 16, 1, woodDark);
        img.fillRect(1, 9, 3, 7, wood);
        img.fillRect(12, 9, 3, 7, wood);
        img.fillRect(3, 9, 1, 7, woodDark);
        img.fillRect(14, 9, 1, 7, woodDark);
        img.fillRect(4, 12, 8, 2, woodDark);
        img.fillRect(4, 12, 8, 1, wood);
        // saw
        img.fillRect(2, 3, 6, 2, stoneLight);
        img.fillRect(2, 3, 6, 1, stoneHi);
        for (int x = 2; x < 8; x += 2) img.set(x, 5, stoneDark);
        img.fillRect(8, 3, 2, 3, redDark);
        img.set(8, 3, red);
        // hammer
        img.fillRect(12, 1, 3, 2, stoneDark);
        img.set(12, 1, stoneLight);
        img.fillRect(13, 3, 1, 3, woodDark);
        add(201, img);
    }
    // 202 furnace
    {
        Image img(16, 16);
        cells(img, 2021, 8, {stone, stoneLight, stoneDark}, stoneDeep, stoneHi);
        img.fillRect(4, 7, 8, 6, hex(0x201a1e));
        img.fillRect(4, 6, 8, 1, stoneDeep);
        // Flames stand on row 12, the lowest row of the opening, alternating orange and yellow;
        // columns 6 and 9 get a second, higher tongue.
        for (int x = 5; x < 11; ++x) {
            img.set(x, 12, x % 2 ? orange : yellow);
            if (x % 3 == 0) img.set(x, 11, orange);
        }
        img.set(7, 10, yellowLight);
        add(202, img);
    }
    // 203 lantern
    {
        Image img(16, 16);
        img.fillRect(7, 0, 2, 3, stoneDeep);
        img.fillRect(4, 3, 8, 2, stoneDark);
        img.fillRect(4, 5, 8, 8, withAlpha(yellowLight, 255));
        img.fillRect(5, 6, 6, 6, yellowHi);
        img.fillRect(7, 8, 2, 3, orange);
        // The side bars come after the glow because the glass fill also covers columns 4 and 11.
        for (int y = 5; y < 13; ++y) {
            img.set(4, y, stoneDark);
            img.set(11, y, stoneDeep);
        }
        img.fillRect(4, 13, 8, 2, stoneDark);
        img.set(4, 3, stoneLight);
        add(203, img);
    }
    // 204 fence
    {
        Image img(16, 16);
        for (int p : {2, 11}) {
            img.fillRect(p, 1, 3, 15, wood);
            img.fillRect(p, 1, 1, 15, woodLight);
            img.fillRect(p + 2, 1, 1, 15, woodDark);
            img.set(p + 1, 0, woodLight);
        }
        // Rails are painted after the posts so they pass in front, and they span all 16 columns so
        // that neighbouring fences connect.
        for (int r : {4, 10}) {
            img.fillRect(0, r, 16, 2, wood);
            img.fillRect(0, r, 16, 1, woodLight);
        }
        add(204, img);
    }
}
