// Interface art. Drawn at 1x for nearest-filter scaling; 9-slice borders are listed in docs/content.md.
#include <array>
#include <cmath>
#include <string>

#include "Atlas.h"
#include "Palette.h"
#include "Texture.h"

using namespace pal;

namespace {

constexpr float kPi = 3.14159265f;

// Builds a 48x48 frame from nested rounded rectangles, each painted over the one before: a
// one-pixel ink rim, three pixels of edge, a one-pixel lo line and then the body. Both callers get
// the same geometry, so one set of 9-slice borders fits both sprites.
Image panel(RGBA edge, RGBA body, RGBA hi, RGBA lo) {
    Image img(48, 48);
    img.fillRoundRect(0, 0, 48, 48, 8, ink);
    img.fillRoundRect(1, 1, 46, 46, 7, edge);
    img.fillRoundRect(4, 4, 40, 40, 5, lo);
    img.fillRoundRect(5, 5, 38, 38, 4, body);
    // The highlights run along row 2 and column 2, in the middle of the edge band, and cover only
    // 8 to 39 so that they stay clear of the rounded corners.
    for (int x = 8; x < 40; ++x) img.set(x, 2, hi);
    for (int y = 8; y < 40; ++y) img.set(2, y, hi);
    // corner studs sit inside the 12 px border, so the middle stretches cleanly
    for (auto [x, y] : {std::pair{6, 6}, {41, 6}, {6, 41}, {41, 41}}) {
        img.set(x, y, hi);
        img.set(x + 1, y + 1, lo);
    }
    return img;
}

// Both states use the same 48x24 canvas, so swapping sprites does not move the layout. The face is
// 22 rows high: unpressed it fills rows 0 to 21 with two rows of shadow below, pressed it drops to
// rows 2 to 23 and leaves the top two rows empty.
Image button(RGBA hi, RGBA body, RGBA lo, bool pressed) {
    Image img(48, 24);
    int top = pressed ? 2 : 0;
    if (!pressed) img.fillRoundRect(0, 2, 48, 22, 6, ink);  // drop shadow
    img.fillRoundRect(0, top, 48, 22, 6, ink);
    img.fillRoundRect(1, top + 1, 46, 20, 5, lo);
    // The body is three rows shorter than the lo shape beneath it, so lo stays visible as a lip
    // along the bottom edge.
    img.fillRoundRect(1, top + 1, 46, 17, 5, body);
    for (int x = 6; x < 42; ++x) img.set(x, top + 2, hi);
    img.set(4, top + 4, hi);
    img.set(3, top + 5, hi);
    if (!pressed)
        for (int x = 4; x < 44; ++x) img.set(x, 23, withAlpha(ink, 255));
    return img;
}

Image roundButton(bool pressed) {
    Image img(40, 40);
    img.fillCircle(20, 20, 19.5f, withAlpha(ink, 200));
    img.fillCircle(20, 20, 18, withAlpha(pressed ? uiPanelDark : uiPanelLight, 190));
    img.ring(20, 20, 15.5f, 17, withAlpha(white, pressed ? 60 : 110));
    return img;
}

Image icon() { return Image(32, 32); }

// Call this last. The outline is worked out from the pixels present at that moment, so holes must
// already be cut and later drawing would get no outline.
void finishIcon(Image& img) { img.outline(ink, true); }

// Draws a filled polygon (even-odd, pixel centres).
void poly(Image& img, std::initializer_list<std::pair<float, float>> pts, RGBA c) {
    // An initializer_list has no index operator, and the edge loop below needs to reach points by
    // index.
    std::vector<std::pair<float, float>> p(pts);
    for (int y = 0; y < img.h(); ++y)
        for (int x = 0; x < img.w(); ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            bool in = false;
            // j trails i by one and starts at the last point, so the closing edge from last to
            // first is tested without repeating a point in the list.
            for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
                auto [xi, yi] = p[i];
                auto [xj, yj] = p[j];
                // Counts the edges that cross this row to the right of the pixel; an odd count
                // means inside. A horizontal edge has both ends on the same side and is skipped,
                // so the division never sees zero. In the 32-pixel heart's triangle at py 20.5,
                // the sides cross at 10.4 and 21.6, which fills pixels 10 to 21.
                if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) in = !in;
            }
            if (in) img.set(x, y, c);
        }
}

// All measures follow from the size, and the radius stops 1.5 pixels short of the border to leave
// room for the outline. Size 32 gives centre 16 and radius 14.5; size 12 gives 6 and 4.5.
Image coin(int size) {
    Image img(size, size);
    float c = size / 2.0f, r = size / 2.0f - 1.5f;
    // The dark disc sits one pixel lower than the yellow one drawn over it, so only a thin
    // crescent of it shows as the coin's thickness.
    img.fillCircle(c, c + 1, r, goldDark);
    img.fillCircle(c, c, r, yellow);
    img.ring(c, c, r - 2.5f, r - 1.5f, gold);
    img.fillRect(int(c) - 1, int(c - r * 0.45f), 2, int(r * 0.9f), gold);
    // The glint is held at a radius of at least 1, since a 12-pixel coin would otherwise get 0.9.
    img.fillCircle(c - r * 0.4f, c - r * 0.4f, std::max(1.0f, r * 0.2f), yellowHi);
    img.outline(ink);
    return img;
}

// Coordinates are laid out on a 32-pixel grid and multiplied by s, so size 12 uses 0.375.
Image heart(int size) {
    Image img(size, size);
    float s = size / 32.0f;
    img.fillCircle(11 * s, 12 * s, 6.5f * s, red);
    img.fillCircle(21 * s, 12 * s, 6.5f * s, red);
    // The triangle's top corners sit on the lobes' outer edges: two rows below its centre, a lobe
    // of radius 6.5 is about 6.2 wide to each side, which gives 4.8 on the left and 27.2 on the
    // right. Move a lobe and these corners must move too, or the side of the heart gets a notch.
    poly(img, {{4.8f * s, 14 * s}, {27.2f * s, 14 * s}, {16 * s, 27 * s}}, red);
    img.fillCircle(10 * s, 10 * s, 2.2f * s, redHi);
    img.outline(ink);
    return img;
}

Image logo() {
    const std::string word = "BLOCKWALKER";
    const int scale = 3;
    // Of the 8 extra pixels, 3 lie before the text and 5 after it. They hold the outline and the
    // two-step shadow, and keep the neighbour lookups below within the image.
    int w = textWidth(word, scale, 1) + 8, h = 7 * scale + 8;
    Image letters(w, h);
    drawText(letters, 3, 3, word, stone, scale, 1);
    // The letters image serves only as a mask from here on; its stone colour is not copied, and
    // each pixel of the result is coloured anew.
    Image out(w, h);
    // drop shadow one pixel down and right, then stone letters with a grass cap, lit from the top left
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (letters.opaque(x, y)) {
                out.set(x + 1, y + 1, stoneNight);
                out.set(x + 2, y + 2, stoneNight);
            }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!letters.opaque(x, y)) continue;
            // Halving the coordinates gives each 2x2 block one random value, so the lighter
            // speckles are two pixels wide instead of single dots.
            RGBA c = rnd(x / 2, y / 2, 801) > 0.75f ? stoneLight : stone;
            // The order of these tests is the priority: right and bottom shade replaces the left
            // highlight, and grass replaces both. Grass grows on each upward-facing edge,
            // including those inside a letter's holes, and is two pixels deep.
            if (!letters.opaque(x - 1, y)) c = stoneHi;
            if (!letters.opaque(x + 1, y) || !letters.opaque(x, y + 1)) c = stoneDark;
            if (!letters.opaque(x, y - 1)) c = grassLight;
            else if (!letters.opaque(x, y - 2)) c = grass;
            out.set(x, y, c);
        }
    out.outline(ink, true);
    return out;
}

}  // namespace

// Adds the interface sprites to the atlas under the folder "ui". Names must be unique across all
// folders, because main stops with an error on a repeated one. It also reads the sprite block_0
// back from the atlas, so it has to run after that sprite was added.
void drawUi(Atlas& atlas) {
    auto add = [&](const std::string& n, const Image& i) { atlas.add("ui", n, i); };
    add("panel", panel(uiPanelLight, uiPanel, hex(0x6a7494), uiPanelDark));
    add("panel_paper", panel(woodLight, paper, woodHi, paperDark));
    add("bubble", [] {
        Image b(24, 24);
        b.fillRoundRect(0, 0, 24, 24, 6, ink);
        b.fillRoundRect(1, 1, 22, 22, 5, white);
        for (int x = 5; x < 19; ++x) b.set(x, 21, offWhite);
        return b;
    }());

    struct Col {
        const char* name;
        RGBA hi, body, lo;
    };
    const Col cols[] = {{"green", grassHi, grassLight, grassDark},
                        {"blue", hex(0xa8c8ff), blueLight, blueDark},
                        {"orange", yellowLight, orange, orangeDark},
                        {"red", redHi, redLight, redDark},
                        {"grey", stoneHi, stoneLight, stoneDark}};
    // Each colour yields two sprites, for example button_green and button_green_pressed.
    for (const Col& c : cols) {
        add(std::string("button_") + c.name, button(c.hi, c.body, c.lo, false));
        add(std::string("button_") + c.name + "_pressed", button(c.hi, c.body, c.lo, true));
    }
    add("hud_button", roundButton(false));
    add("hud_button_pressed", roundButton(true));

    Image slot(24, 24);
    slot.fillRoundRect(0, 0, 24, 24, 3, ink);
    slot.fillRoundRect(1, 1, 22, 22, 2, hex(0x3a4058));
    // Dark lines at the top and left with lighter ones at the bottom and right reverse the usual
    // lighting, which makes the slot look sunken.
    slot.fillRect(2, 2, 20, 1, uiPanelDark);
    slot.fillRect(2, 2, 1, 20, uiPanelDark);
    slot.fillRect(2, 21, 20, 1, hex(0x5a6282));
    slot.fillRect(21, 3, 1, 19, hex(0x5a6282));
    add("slot", slot);
    Image sel(24, 24);
    sel.fillRoundRect(0, 0, 24, 24, 3, ink);
    sel.fillRoundRect(1, 1, 22, 22, 2, yellowLight);
    // Cutting out the middle leaves a three-pixel frame, one of ink and two of yellow. This relies
    // on a fill with kClear replacing pixels rather than blending over them, as do the other icons
    // that cut holes.
    sel.fillRoundRect(3, 3, 18, 18, 1, kClear);
    for (int i : {1, 22}) {
        sel.set(i, 1, white);
        sel.set(1, i, white);
    }
    add("slot_selected", sel);

    // toggles and a text field
    Image off(24, 24);
    off.fillRoundRect(2, 2, 20, 20, 3, ink);
    off.fillRoundRect(3, 3, 18, 18, 2, offWhite);
    off.fillRect(4, 4, 16, 1, white);
    add("toggle_off", off);
    // Starting from a copy of the off state keeps both boxes identical, so only the tick appears
    // when the toggle changes.
    Image on = off;
    on.thickLine(7, 12, 10.5f, 16, 1.3f, grassDark);
    on.thickLine(10.5f, 16, 17, 7, 1.3f, grassDark);
    add("toggle_on", on);
    Image field(48, 16);
    field.fillRoundRect(0, 0, 48, 16, 3, ink);
    field.fillRoundRect(1, 1, 46, 14, 2, white);
    field.fillRect(2, 2, 44, 1, offWhite);
    add("text_field", field);

    // joystick
    Image base(64, 64);
    base.fillCircle(32, 32, 31.5f, withAlpha(ink, 150));
    base.fillCircle(32, 32, 30, withAlpha(uiPanelLight, 110));
    base.ring(32, 32, 22, 23, withAlpha(white, 70));
    for (int k = 0; k < 4; ++k) {  // direction notches
        float a = k * kPi / 2;
        // The notches land at (58,32), (32,58), (6,32) and (32,6), between the ring at 23 and the
        // disc's edge at 30.
        float x = 32 + std::cos(a) * 26, y = 32 + std::sin(a) * 26;
        base.fillCircle(x, y, 1.6f, withAlpha(white, 150));
    }
    add("joystick_base", base);
    Image knob(32, 32);
    knob.fillCircle(16, 17, 14.5f, ink);
    knob.fillCircle(16, 16, 14.5f, ink);
    knob.fillCircle(16, 16, 13, stoneLight);
    knob.fillCircle(16, 18, 11, stone);
    knob.fillCircle(12, 11, 4, stoneHi);
    add("joystick_knob", knob);

    // health bar (frame border 4) and a progress bar (frame border 3)
    Image hpf(64, 12);
    hpf.fillRoundRect(0, 0, 64, 12, 3, ink);
    hpf.fillRoundRect(1, 1, 62, 10, 2, redDeep);
    hpf.fillRect(2, 2, 60, 1, hex(0x3a0e16));
    add("hp_frame", hpf);
    // The fill is 60x8 against a 64x12 frame, which leaves two pixels on each side. The progress
    // bar keeps the same gap with 60x6 in 64x10, and the small bar keeps one pixel with 14x2 in
    // 16x4.
    Image hpfill(60, 8, red);
    hpfill.fillRect(0, 0, 60, 2, redHi);
    hpfill.fillRect(0, 6, 60, 2, redDark);
    add("hp_fill", hpfill);
    Image barf(64, 10);
    barf.fillRoundRect(0, 0, 64, 10, 3, ink);
    barf.fillRoundRect(1, 1, 62, 8, 2, uiPanelDark);
    add("bar_frame", barf);
    Image barfill(60, 6, grassLight);
    barfill.fillRect(0, 0, 60, 2, grassHi);
    barfill.fillRect(0, 5, 60, 1, grassDark);
    add("bar_fill", barfill);
    // the small bar over a creature's head
    Image hps(16, 4, ink);
    hps.fillRect(1, 1, 14, 2, redDeep);
    add("hp_small_back", hps);
    add("hp_small_fill", Image(14, 2, redLight));

    // icons
    {
        Image i = icon();  // backpack
        i.fillRoundRect(7, 8, 18, 20, 4, wood);
        i.fillRoundRect(9, 5, 14, 6, 3, woodDark);
        i.fillRoundRect(11, 7, 10, 3, 1, kClear);
        i.fillRect(7, 14, 18, 2, woodDark);
        i.fillRoundRect(11, 17, 10, 7, 2, woodLight);
        i.fillRect(15, 15, 2, 4, yellow);
        i.fillRect(8, 9, 2, 15, woodLight);
        finishIcon(i);
        add("icon_backpack", i);
    }
    {
        Image i = icon();
        i.fillRoundRect(9, 7, 5, 18, 1, white);
        i.fillRoundRect(18, 7, 5, 18, 1, white);
        finishIcon(i);
        add("icon_pause", i);
    }
    {
        Image i = icon();  // jump: an up arrow
        poly(i, {{16, 4}, {27, 16}, {20, 16}, {20, 27}, {12, 27}, {12, 16}, {5, 16}}, white);
        for (int y = 17; y < 27; ++y) i.set(19, y, offWhite);
        finishIcon(i);
        add("icon_jump", i);
    }
    {
        Image i = icon();  // attack: a big sword
        Image sw(16, 16);
        for (int k = 0; k < 9; ++k) {
            sw.set(4 + k, 11 - k, white);
            sw.set(5 + k, 11 - k, stoneLight);
            sw.set(5 + k, 10 - k, white);
        }
        for (int k = -2; k <= 2; ++k) sw.set(4 + k, 12 + k, yellow);
        sw.set(2, 14, woodDark);
        sw.set(3, 13, woodDark);
        // The sword is drawn at half size and doubled, so its steps are two pixels wide. The
        // outline comes after the scaling and is therefore not doubled with it.
        i.blit(sw.scaled(2), 0, 0);
        finishIcon(i);
        add("icon_attack", i);
    }
    {
        Image i = icon();  // eat: a drumstick
        i.fillEllipse(13, 13, 8, 7, hex(0xb0663a));
        i.fillEllipse(11, 10, 4, 3, hex(0xd8945a));
        i.thickLine(18, 18, 25, 25, 1.6f, white);
        i.fillCircle(26, 24, 2.2f, white);
        i.fillCircle(24, 27, 2.2f, white);
        finishIcon(i);
        add("icon_eat", i);
    }
    {
        Image i = icon();  // sleep: a moon with a Z
        i.fillCircle(14, 17, 10, yellowLight);
        // Erasing an offset disc turns the moon into a crescent. The Z is drawn afterwards because
        // it lies inside the erased area.
        i.fillCircle(19, 13, 9, kClear);
        drawText(i, 20, 4, "Z", white);
        finishIcon(i);
        add("icon_sleep", i);
    }
    {
        Image i = icon();  // ignite: a flame
        poly(i, {{16, 3}, {24, 15}, {25, 21}, {21, 28}, {11, 28}, {7, 21}, {9, 13}, {12, 17}}, orange);
        poly(i, {{16, 12}, {21, 20}, {19, 26}, {13, 26}, {11, 21}}, yellowLight);
        i.fillCircle(16, 23, 2, white);
        finishIcon(i);
        add("icon_ignite", i);
    }
    add("icon_gold", coin(32));
    add("icon_heart", heart(32));
    {
        Image i = icon();
        i.thickLine(9, 9, 23, 23, 2.6f, white);
        i.thickLine(23, 9, 9, 23, 2.6f, white);
        finishIcon(i);
        add("icon_close", i);
    }
    {
        Image i = icon();  // video: a film screen with a play mark
        i.fillRoundRect(3, 7, 26, 19, 4, redLight);
        i.fillRoundRect(3, 20, 26, 6, 3, red);
        poly(i, {{13, 11}, {22, 16.5f}, {13, 22}}, white);
        finishIcon(i);
        add("icon_video", i);
    }
    {
        Image i = icon();  // lock
        i.ring(16, 12, 5, 7.5f, stoneLight);
        // Clears the ring below its centre so that an arch remains, and the next two fills add
        // straight legs. The yellow body then starts at row 14 and covers the legs' ends and what
        // is left of the ring.
        i.fillRect(8, 13, 16, 3, kClear);
        i.fillRect(9, 12, 2, 4, stoneLight);
        i.fillRect(21, 12, 2, 4, stoneLight);
        i.fillRoundRect(6, 14, 20, 14, 3, yellow);
        i.fillRect(6, 14, 20, 2, yellowHi);
        i.fillRect(15, 19, 2, 5, goldDeep);
        i.fillCircle(16, 19, 2, goldDeep);
        finishIcon(i);
        add("icon_lock", i);
    }
    {
        Image i = icon();  // shop: a striped awning over a stall
        i.fillRect(5, 14, 22, 13, woodLight);
        i.fillRect(5, 14, 22, 2, woodDark);
        i.fillRect(11, 18, 10, 9, woodDark);
        for (int s = 0; s < 5; ++s) i.fillRect(4 + s * 5, 6, 5, 7, s % 2 ? white : red);
        // The scallops have a radius of half a stripe and share its centre, so stripe 1, which
        // spans 9 to 14, gets its disc at 11.5 in the same colour.
        for (int s = 0; s < 5; ++s) i.fillCircle(6.5f + s * 5, 13, 2.5f, s % 2 ? white : red);
        finishIcon(i);
        add("icon_shop", i);
    }
    {
        Image i = icon();  // wheel: coloured disc
        const RGBA seg[] = {red, yellow, blue, grassLight};
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                float dx = x + 0.5f - 16, dy = y + 0.5f - 17, d = std::sqrt(dx * dx + dy * dy);
                if (d > 12) continue;
                // Adding pi moves the angle into 0 to 2 pi, and the remainder folds the end value
                // 8 back to 0. Eight sectors share four colours, so opposite sectors match: dx 4.5
                // and dy 0.5 give 4.14, hence sector 4 and red.
                int s = int((std::atan2(dy, dx) + kPi) / (kPi / 4)) % 8;
                i.set(x, y, d > 10.5f ? yellowLight : seg[s % 4]);
            }
        i.fillCircle(16, 17, 2.5f, white);
        poly(i, {{13, 1}, {19, 1}, {16, 7}}, white);
        finishIcon(i);
        add("icon_wheel", i);
    }
    // Coordinates are on a 32-pixel grid and truncated after scaling, so proportions shift
    // slightly between sizes: the box's left edge is at 3, 5 or 7 for sizes 24, 32 and 48.
    auto giftBox = [&](int size, RGBA box, RGBA boxDark, RGBA ribbon, RGBA ribbonHi) {
        Image i(size, size);
        float s = size / 32.0f;
        i.fillRect(int(5 * s), int(13 * s), int(22 * s), int(15 * s), box);
        i.fillRect(int(5 * s), int(22 * s), int(22 * s), int(6 * s), boxDark);
        i.fillRect(int(4 * s), int(9 * s), int(24 * s), int(5 * s), box);
        // The extra 1 keeps the highlight from vanishing at size 24, where 0.75 truncates to 0.
        // The ribbon's highlight below does the same.
        i.fillRect(int(4 * s), int(9 * s), int(24 * s), int(1 * s) + 1, lerp(box, white, 0.35f));
        i.fillRect(int(14 * s), int(9 * s), int(4 * s), int(19 * s), ribbon);
        i.fillRect(int(14 * s), int(9 * s), int(1 * s) + 1, int(19 * s), ribbonHi);
        i.fillEllipse(11 * s, 7 * s, 4.5f * s, 2.8f * s, ribbon);
        i.fillEllipse(21 * s, 7 * s, 4.5f * s, 2.8f * s, ribbon);
        i.fillEllipse(11 * s, 6.5f * s, 2 * s, 1.2f * s, kClear);
        i.fillEllipse(21 * s, 6.5f * s, 2 * s, 1.2f * s, kClear);
        i.fillCircle(16 * s, 8 * s, 2 * s, ribbonHi);
        i.outline(ink, true);
        return i;
    };
    add("icon_gift", giftBox(32, red, redDark, yellow, yellowHi));
    add("gift_primary", giftBox(48, blue, blueDark, yellow, yellowHi));
    add("gift_advanced", giftBox(48, purple, purpleDark, yellowLight, white));
    {
        Image i = icon();  // treasure chest
        i.fillRoundRect(4, 8, 24, 9, 4, wood);
        i.fillRect(4, 14, 24, 13, wood);
        i.fillRect(4, 16, 24, 2, woodDeep);
        for (int x : {4, 25}) i.fillRect(x, 9, 3, 18, yellow);
        i.fillRect(14, 14, 4, 6, yellow);
        i.set(15, 17, goldDeep);
        i.fillRect(6, 10, 18, 1, woodLight);
        i.fillRect(4, 25, 24, 2, woodDark);
        finishIcon(i);
        add("icon_chest", i);
    }
    {
        Image i = icon();  // settings: a cog
        for (int k = 0; k < 8; ++k) {
            float a = k * kPi / 4;
            // The spokes reach 12 pixels and the disc drawn next covers the inner 9, so only their
            // ends show as teeth. The centre hole must be cut last, or the discs would fill it.
            i.thickLine(16, 16, 16 + std::cos(a) * 12, 16 + std::sin(a) * 12, 2.2f, stoneLight);
        }
        i.fillCircle(16, 16, 9, stoneLight);
        i.fillCircle(15, 15, 5, stoneHi);
        i.fillCircle(16, 16, 3.5f, kClear);
        finishIcon(i);
        add("icon_settings", i);
    }
    {
        Image i = icon();  // help
        i.fillCircle(16, 16, 13, blueLight);
        i.fillCircle(13, 12, 5, hex(0xa8c8ff));
        drawText(i, 11, 9, "?", white, 2);
        finishIcon(i);
        add("icon_help", i);
    }
    {
        Image i = icon();
        poly(i, {{9, 5}, {27, 16}, {9, 27}}, grassLight);
        poly(i, {{11, 9}, {20, 14}, {11, 14}}, grassHi);
        finishIcon(i);
        add("icon_play", i);
    }
    {
        Image i = icon();  // sandbox: a little grass block island with a tree
        // find returns nullptr for an unknown name, so block_0 must already be in the atlas.
        // Working on a copy avoids holding a pointer into the atlas's list while sprites are still
        // being added.
        Image g = *atlas.find("block_0");
        i.blit(g, 8, 14);
        i.fillRect(14, 5, 3, 9, hex(0x6e4a2a));
        i.fillCircle(15.5f, 6, 5, grass);
        i.fillCircle(13.5f, 4.5f, 2, grassLight);
        finishIcon(i);
        add("icon_sandbox", i);
    }
    {
        Image i = icon();  // level: the goal flag
        i.fillRect(8, 4, 2, 24, stoneLight);
        poly(i, {{10, 5}, {26, 10}, {10, 16}}, red);
        poly(i, {{10, 5}, {20, 8}, {10, 9}}, redHi);
        i.fillRect(5, 26, 8, 3, stoneDark);
        finishIcon(i);
        add("icon_level", i);
    }
    {
        Image i = icon();
        poly(i, {{4, 16}, {15, 6}, {15, 12}, {27, 12}, {27, 20}, {15, 20}, {15, 26}}, white);
        finishIcon(i);
        add("icon_back", i);
    }
    {
        Image i = icon();
        i.thickLine(7, 17, 13, 23, 2.6f, grassLight);
        i.thickLine(13, 23, 25, 9, 2.6f, grassLight);
        finishIcon(i);
        add("icon_check", i);
    }
    {
        Image i = icon();
        std::vector<std::pair<float, float>> pts;
        for (int k = 0; k < 10; ++k) {
            // Ten points alternate between radius 14 and 6 in steps of 36 degrees. The start at
            // -90 degrees points up because y grows downwards, so the first tip is at (16,3).
            float a = -kPi / 2 + k * kPi / 5, r = k % 2 ? 6 : 14;
            pts.emplace_back(16 + std::cos(a) * r, 17 + std::sin(a) * r);
        }
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                bool in = false;
                float px = x + 0.5f, py = y + 0.5f;
                // Same even-odd test as in poly, written out because the points are computed at
                // run time and the colour depends on the row. A change to one test does not reach
                // the other.
                for (size_t a = 0, b = pts.size() - 1; a < pts.size(); b = a++)
                    if ((pts[a].second > py) != (pts[b].second > py) &&
                        px < (pts[b].first - pts[a].first) * (py - pts[a].second) / (pts[b].second - pts[a].second) +
                                 pts[a].first)
                        in = !in;
                if (in) i.set(x, y, y < 15 ? yellowLight : yellow);
            }
        finishIcon(i);
        add("icon_star", i);
    }
    add("coin_small", coin(12));
    add("heart_small", heart(12));

    // lucky wheel
    {
        Image w(128, 128);
        const RGBA seg[] = {redLight, yellowLight, blueLight, grassLight, orange, cyanLight, purpleLight, pinkLight};
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) {
                float dx = x + 0.5f - 64, dy = y + 0.5f - 64, d = std::sqrt(dx * dx + dy * dy);
                if (d > 63.5f) continue;
                if (d > 57) {
                    w.set(x, y, d > 62 ? ink : (d > 60 ? gold : yellow));
                    continue;
                }
                // slot 0 is centred at the top and the slots run clockwise
                float ang = std::atan2(dx, -dy);
                // The angle is zero at the top and grows clockwise, but atan2 returns negative
                // values for the left half; this brings them into the range from pi to 2 pi.
                if (ang < 0) ang += 2 * kPi;
                // The half slot added here centres slot 0 on the top. Straight right is 90
                // degrees, giving 2.5 and so the middle of slot 2. At 350 degrees the result is
                // about 8.28, which the remainder below turns back into slot 0.
                float sector = ang / (kPi / 4) + 0.5f;
                int s = int(sector) % 8;
                float frac = sector - std::floor(sector);
                RGBA c = seg[s];
                // The divider takes 3 percent of the slot on either side of a boundary, about 2.7
                // degrees in all, so it widens towards the rim. Testing it first keeps it white
                // through the darkened outer band.
                if (frac < 0.03f || frac > 0.97f) c = white;
                else if (d < 12) c = white;
                else if (d > 54) c = lerp(c, ink, 0.25f);
                w.set(x, y, c);
            }
        for (int k = 0; k < 16; ++k) {  // bulbs on the rim
            // Sine and negated cosine follow the slots' convention of clockwise from the top.
            // Steps of 22.5 degrees put even bulbs at slot centres and odd ones on the dividers.
            float a = k * kPi / 8;
            w.fillCircle(64 + std::sin(a) * 60, 64 - std::cos(a) * 60, 1.6f, k % 2 ? white : yellowHi);
        }
        w.fillCircle(64, 64, 7, yellow);
        w.fillCircle(62, 62, 3, yellowHi);
        add("wheel_face", w);
        Image p(16, 24);
        poly(p, {{2, 2}, {14, 2}, {8, 22}}, red);
        poly(p, {{4, 3}, {8, 3}, {8, 15}}, redHi);
        p.fillCircle(8, 6, 2.5f, white);
        p.outline(ink, true);
        add("wheel_pointer", p);
    }
    // wheel prize art: gold piles by size, small and large bundles, and the skin prize
    for (int g = 0; g < 4; ++g) {
        Image pile(24, 24);
        // Coins per row, listed from the bottom up, for each of the four pile sizes. Size 3 is 4,
        // 3 and 2, nine coins in all.
        const int rows[4][3] = {{1, 0, 0}, {2, 1, 0}, {3, 2, 0}, {4, 3, 2}};
        for (int r = 0; r < 3; ++r) {
            int n = rows[g][r];
            for (int k = 0; k < n; ++k) {
                // Subtracting half of n - 1 centres each row on 12: two coins sit at 9.4 and 14.6.
                // Four coins of radius 3.2 span 1 to 23, so a wider row would not fit the 24-pixel
                // image. Lower rows are drawn first and higher ones overlap them.
                float x = 12 + (k - (n - 1) / 2.0f) * 5.2f, y = 18 - r * 4.5f;
                pile.fillCircle(x, y + 1, 3.2f, goldDark);
                pile.fillCircle(x, y, 3.2f, yellow);
                pile.set(int(x) - 1, int(y) - 1, yellowHi);
                pile.set(int(x), int(y), gold);
            }
        }
        pile.outline(ink, false);
        add("wheel_gold_" + std::to_string(g), pile);
    }
    add("wheel_bundle_0", giftBox(24, green, greenDark, yellow, yellowHi));
    add("wheel_bundle_1", giftBox(24, orange, orangeDark, purple, purpleLight));
    {
        Image sk(24, 24);
        sk.fillRoundRect(1, 1, 22, 22, 5, purpleLight);
        sk.fillRoundRect(2, 2, 20, 20, 4, purple);
        Image star(16, 16);
        drawText(star, 6, 4, "?", white);
        sk.blit(star, 3, 3);
        sk.fillCircle(12, 7, 3, white);
        sk.thickLine(12, 10, 12, 16, 0.8f, white);
        sk.thickLine(12, 16, 9, 20, 0.7f, white);
        sk.thickLine(12, 16, 15, 20, 0.7f, white);
        sk.thickLine(12, 12, 8, 14, 0.7f, white);
        sk.thickLine(12, 12, 16, 14, 0.7f, white);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x)
                if (sk.get(x, y) == white && (x < 6 || x > 17)) sk.set(x, y, purple);
        sk.outline(ink);
        add("wheel_skin", sk);
    }

    // tutorial pointer, its circle cut-out, and the title logo
    {
        Image f(24, 24);
        f.fillRoundRect(8, 2, 5, 14, 2, white);       // pointing finger
        // Palm and finger overlap in rows 11 to 15, so they merge into one shape and the outline
        // runs around the whole hand.
        f.fillRoundRect(6, 11, 14, 11, 4, white);     // palm
        f.fillRect(13, 10, 2, 4, offWhite);
        f.fillRect(16, 11, 2, 4, offWhite);
        f.fillRect(9, 3, 1, 10, iceHi);
        f.outline(ink, true);
        add("finger", f);
        Image c(64, 64);
        c.fillCircle(32, 32, 31.5f, white);
        add("guide_circle", c);
    }
    add("logo", logo());
}
