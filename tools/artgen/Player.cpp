// The stick-figure hero, drawn as parts per skin so the figure can be animated by turning limbs.
//
// Part canvases and pivots (pixels, origin top left; sizes and pivots are the same for every skin):
//   skinNN_head / skinNN_hat   20x20, neck pivot (10, 17); the hat shares the head's canvas and pivot
//   skinNN_body                12x14, neck (6, 1), shoulders (6, 3), hip (6, 12)
//   skinNN_arm / _arm_back      6x12, shoulder pivot (3, 1), hand (3, 10)
//   skinNN_leg / _leg_back      6x12, hip pivot (3, 1), foot (3, 11), toe pointing forward (+x)
//   skinNN_cape                12x16, neck pivot (6, 1), drawn behind the body
//   skinNN_preview             32x40, the assembled figure standing, for menus and the wheel
#include <cmath>
#include <cstdio>
#include <string>

#include "Atlas.h"
#include "Palette.h"

using namespace pal;

namespace {

// Selects the branch in body(). Stick is the one torso that ignores torsoA and torsoB and gets no
// ink outline.
enum class Torso { Stick, Plate, Robe, Vest, Striped };
// Robot and Pumpkin replace the whole head shape in head(); the other faces are features painted
// on a shared round head.
enum class Face { Plain, Ninja, Helmet, Beard, Patch, Robot, Shades, Pumpkin };
enum class Hat { None, NinjaBand, Plume, Wizard, Bandana, Antenna, Cowboy, Crown, Knit, Cap };
// Scarf and Royal also put a collar on the body sprite, because the cape itself lies behind the
// body.
enum class Cape { None, Scarf, Royal };

// One row of kSkins, filled by position. Many neighbouring fields share the type RGBA, so swapping
// or inserting one can still compile while colours land in the wrong place; change the rows
// together with this order.
struct SkinLook {
    // line colours the front limbs and, except under a robe, the spine; lineBack colours the far
    // arm and leg, which sets them apart from the near ones.
    RGBA line, lineBack, head, headLine;
    Torso torso;
    RGBA torsoA, torsoB;
    Face face;
    Hat hat;
    // hatA is the main colour and hatB the accent; several hats add fixed palette colours as well.
    // Rows without a hat leave both as {}.
    RGBA hatA, hatB;
    Cape cape;
    RGBA capeA, capeB;
};

// The position in this array becomes the number in the sprite names, so the row at index 3 yields
// skin03_head. Append new skins at the end: inserting or reordering rows renames the sprites of
// the skins behind them.
const SkinLook kSkins[] = {
    // 0 Classic
    {ink, inkSoft, white, ink, Torso::Stick, ink, ink, Face::Plain, Hat::None, {}, {}, Cape::None, {}, {}},
    // 1 Red Scarf
    {ink, inkSoft, white, ink, Torso::Stick, red, redDark, Face::Plain, Hat::None, {}, {}, Cape::Scarf, red, redDark},
    // 2 Ninja
    {hex(0x2a2836), hex(0x46425a), hex(0x34323f), ink, Torso::Stick, hex(0x2a2836), hex(0x2a2836), Face::Ninja,
     Hat::NinjaBand, red, redDark, Cape::None, {}, {}},
    // 3 Knight
    {stoneDark, stoneDeep, stoneLight, stoneDeep, Torso::Plate, stoneLight, stoneDark, Face::Helmet, Hat::Plume, red,
     redDark, Cape::None, {}, {}},
    // 4 Wizard
    {blueDeep, hex(0x34406e), white, ink, Torso::Robe, blue, blueDark, Face::Beard, Hat::Wizard, blue, yellow,
     Cape::None, {}, {}},
    // 5 Pirate
    {ink, inkSoft, white, ink, Torso::Striped, white, red, Face::Patch, Hat::Bandana, red, redDark, Cape::None, {}, {}},
    // 6 Robot
    {stoneDark, stoneDeep, stoneLight, stoneDeep, Torso::Plate, stone, stoneDark, Face::Robot, Hat::Antenna,
     stoneDark, redLight, Cape::None, {}, {}},
    // 7 Cowboy
    {woodDeep, hex(0x6a4a30), white, ink, Torso::Vest, hex(0xc89a62), woodDark, Face::Plain, Hat::Cowboy, wood,
     woodDark, Cape::None, {}, {}},
    // 8 King
    {ink, inkSoft, white, ink, Torso::Robe, purple, yellow, Face::Beard, Hat::Crown, yellow, redLight, Cape::Royal,
     purple, white},
    // 9 Frost
    {iceDark, hex(0x8ab8d0), iceHi, iceDark, Torso::Stick, iceDark, iceDark, Face::Plain, Hat::Knit, blue, white,
     Cape::None, {}, {}},
    // 10 Cool Cap
    {ink, inkSoft, white, ink, Torso::Stick, ink, ink, Face::Shades, Hat::Cap, orange, orangeDark, Cape::None, {}, {}},
    // 11 Pumpkin
    {hex(0x3a5a2a), hex(0x557a40), orange, orangeDark, Torso::Vest, greenDark, hex(0x223a1c), Face::Pumpkin,
     Hat::None, {}, {}, Cape::None, {}, {}},
};

constexpr int kNeckX = 10, kNeckY = 17;  // head canvas

// Draws the head facing right, with the eyes right of the centre column. The two special shapes
// return early; the rest share a filled circle and ring, and the switch then paints the face on
// top.
Image head(const SkinLook& s) {
    Image img(20, 20);
    const float cx = 10, cy = 12, r = 5.2f;
    // A box instead of a circle, covering x 5 to 15 and y 7 to 16. It carries its own border from
    // rect(), so it returns before the round head is drawn.
    if (s.face == Face::Robot) {
        img.fillRect(5, 7, 11, 10, s.head);
        img.rect(5, 7, 11, 10, s.headLine);
        img.fillRect(9, 10, 6, 3, hex(0x1a2a3a));
        img.set(11, 11, cyanLight);
        img.set(13, 11, cyanLight);
        img.set(6, 8, white);
        img.fillRect(10, 14, 4, 1, s.headLine);
        return img;
    }
    if (s.face == Face::Pumpkin) {
        img.fillEllipse(cx, cy, 6.2f, 5.4f, s.head);
        // Grooves in columns 8 and 12. The opaque test keeps them inside the ellipse, and they
        // must come before outline(), or they would recolour outline pixels too.
        for (int y = 6; y < 18; ++y) {
            if (img.opaque(8, y)) img.set(8, y, orangeDark);
            if (img.opaque(12, y)) img.set(12, y, orangeDark);
        }
        img.set(6, 9, orangeLight);
        img.set(7, 8, orangeLight);
        img.fillRect(9, 5, 2, 2, greenDark);
        // carved face with a warm glow inside
        img.set(11, 10, yellowLight);
        img.set(12, 11, yellowLight);
        img.set(11, 11, yellow);
        img.set(14, 10, yellowLight);
        img.set(14, 11, yellow);
        img.set(15, 11, yellowLight);
        // Alternates the mouth pixels: x 10, 12 and 14 are yellowLight, x 11, 13 and 15 are
        // yellow.
        for (int x = 10; x < 16; ++x) img.set(x, 14, x % 2 ? yellow : yellowLight);
        img.outline(ink);
        return img;
    }
    img.fillCircle(cx, cy, r, s.head);
    // The ring spans radius 4.2 to 5.4 and so covers the edge of the 5.2 disc. Faces are drawn
    // after it and may overlap it, as the beard does at the chin.
    img.ring(cx, cy, r - 1.0f, r + 0.2f, s.headLine);
    switch (s.face) {
        case Face::Ninja:
            img.fillRect(8, 10, 7, 3, hex(0xe8d8c0));
            img.set(11, 11, ink);
            img.set(13, 11, ink);
            break;
        case Face::Helmet:
            img.fillRect(9, 11, 6, 1, ink);
            img.fillRect(8, 8, 1, 8, stoneHi);
            img.set(7, 9, stoneHi);
            break;
        case Face::Beard:
            img.set(11, 11, ink);
            img.set(13, 11, ink);
            img.fillRect(9, 14, 6, 2, offWhite);
            img.fillRect(10, 16, 4, 2, offWhite);
            img.set(11, 18, offWhite);
            img.set(12, 13, white);
            break;
        case Face::Patch:
            img.set(11, 11, ink);
            img.fillRect(13, 10, 2, 2, ink);
            img.line(7, 9, 14, 10, ink);
            img.fillRect(11, 14, 3, 1, ink);
            break;
        case Face::Shades:
            img.fillRect(10, 10, 6, 2, ink);
            img.set(11, 10, blueLight);
            img.set(14, 10, blueLight);
            img.fillRect(11, 14, 3, 1, ink);
            img.set(14, 13, ink);
            break;
        // Only Plain gets here, since Robot and Pumpkin have already returned. Features use
        // headLine rather than ink, so the Frost skin has iceDark eyes and mouth.
        default:
            img.set(11, 11, s.headLine);
            img.set(13, 11, s.headLine);
            img.set(11, 10, s.headLine);
            img.set(13, 10, s.headLine);
            img.fillRect(11, 14, 3, 1, s.headLine);
            break;
    }
    return img;
}

// Draws on the same canvas as head(), so one offset places both and they stay aligned when turned
// about the neck. None gives back an empty image, which drawPlayer does not add to the atlas.
Image hat(const SkinLook& s) {
    Image img(20, 20);
    switch (s.hat) {
        case Hat::None: return img;
        case Hat::NinjaBand:
            img.fillRect(5, 8, 11, 2, s.hatA);
            img.set(4, 9, s.hatA);
            img.line(4, 9, 1, 12, s.hatA);
            img.line(4, 10, 2, 14, s.hatB);
            break;
        case Hat::Plume:
            img.fillRect(4, 6, 12, 3, stoneLight);
            img.fillRect(4, 6, 12, 1, stoneHi);
            img.fillEllipse(9, 4, 3, 2.2f, s.hatA);
            img.fillEllipse(7, 3, 2, 1.5f, s.hatA);
            img.set(8, 2, redHi);
            img.set(10, 5, s.hatB);
            break;
        case Hat::Wizard:
            // Builds the cone row by row, widening downwards while (7 - y) / 3 shifts the upper
            // rows left to bend the tip. Row 0 fills x 7 to 8, row 7 fills x 6 to 14.
            for (int y = 0; y < 8; ++y)
                for (int x = 10 - y / 2 - 1; x <= 10 + y / 2 + (y > 4); ++x) img.set(x - (7 - y) / 3, y, s.hatA);
            img.fillRect(3, 8, 14, 2, s.hatA);
            img.fillRect(3, 9, 14, 1, blueDark);
            img.set(9, 4, s.hatB);
            img.set(10, 5, s.hatB);
            img.set(8, 5, s.hatB);
            img.set(9, 6, s.hatB);
            break;
        case Hat::Bandana:
            img.fillEllipse(10, 8.5f, 5.5f, 2.8f, s.hatA);
            // Cuts the ellipse off at row 10, the row where the eyes begin, so the hat does not
            // cover them. This needs set to overwrite rather than blend, and has to happen before
            // outline().
            for (int x = 4; x < 16; ++x) img.set(x, 10, kClear);
            img.fillRect(4, 9, 12, 1, s.hatB);
            img.set(3, 9, s.hatA);
            img.set(2, 10, s.hatA);
            img.set(2, 11, s.hatB);
            img.set(7, 7, white);
            img.set(12, 7, white);
            break;
        case Hat::Antenna:
            img.fillRect(10, 2, 1, 5, s.hatA);
            img.fillRect(9, 1, 3, 2, s.hatB);
            img.set(9, 1, white);
            break;
        case Hat::Cowboy:
            img.fillRect(1, 8, 18, 2, s.hatA);
            img.fillRect(1, 9, 18, 1, s.hatB);
            img.fillRect(5, 3, 10, 5, s.hatA);
            img.fillRect(5, 6, 10, 1, woodDeep);
            img.set(5, 3, woodLight);
            img.set(9, 3, s.hatB);
            img.set(10, 3, s.hatB);
            break;
        case Hat::Crown:
            img.fillRect(5, 5, 10, 4, s.hatA);
            for (int x : {5, 9, 14}) img.fillRect(x, 3, 1, 2, s.hatA);
            img.set(10, 3, s.hatA);
            img.fillRect(5, 8, 10, 1, gold);
            img.set(7, 6, s.hatB);
            img.set(10, 6, blueLight);
            img.set(13, 6, s.hatB);
            img.set(5, 5, yellowHi);
            break;
        case Hat::Knit:
            img.fillEllipse(10, 8, 5.5f, 3.5f, s.hatA);
            for (int x = 4; x < 16; ++x) img.set(x, 10, kClear);
            img.fillRect(4, 8, 12, 2, s.hatB);
            // Puts hatA on each odd column of the lower cuff row, giving a ribbed edge over the
            // hatB band.
            for (int x = 5; x < 16; x += 2) img.set(x, 9, s.hatA);
            img.fillCircle(9, 4, 1.8f, s.hatB);
            break;
        case Hat::Cap:
            img.fillEllipse(10, 8, 5.4f, 3.2f, s.hatA);
            for (int x = 4; x < 17; ++x) img.set(x, 10, kClear);
            // The visor reaches x 18, well past the crown on the right, which is the side the face
            // looks to.
            img.fillRect(12, 8, 7, 2, s.hatB);
            img.set(8, 6, orangeLight);
            img.set(10, 5, s.hatB);
            break;
    }
    img.outline(ink);
    return img;
}

// Draws the torso between neck and hip. Apart from the robe, each kind starts with a two-pixel
// spine over rows 1 to 12, and clothing painted on top leaves the spine visible at the neck and
// hips.
Image body(const SkinLook& s) {
    Image img(12, 14);
    switch (s.torso) {
        case Torso::Stick:
            img.fillRect(5, 1, 2, 12, s.line);
            break;
        case Torso::Plate:
            img.fillRect(5, 1, 2, 12, s.line);
            img.fillRoundRect(3, 3, 6, 7, 2, s.torsoA);
            img.fillRect(3, 3, 1, 6, stoneHi);
            img.fillRect(8, 4, 1, 5, s.torsoB);
            img.fillRect(4, 9, 4, 1, s.torsoB);
            img.set(6, 5, s.torsoB);
            break;
        case Torso::Robe:
            for (int y = 2; y < 14; ++y) {
                // Half the robe's width grows by one every three rows: row 2 gives 1, so x 5 to 6,
                // and row 13 gives 4, so x 2 to 9.
                int half = 1 + (y - 2) / 3;
                for (int x = 6 - half; x < 6 + half; ++x) img.set(x, y, s.torsoA);
                img.set(6 - half, y, lerp(s.torsoA, white, 0.3f));
            }
            // Recolours the bottom row as a hem. It follows the fill because the opaque test finds
            // the robe's width from the pixels already there.
            for (int x = 1; x < 11; ++x)
                if (img.opaque(x, 13)) img.set(x, 13, s.torsoB);
            for (int y = 3; y < 13; ++y) img.set(6, y, s.torsoB);
            break;
        case Torso::Vest:
            img.fillRect(5, 1, 2, 12, s.line);
            img.fillRect(3, 3, 6, 7, s.torsoA);
            img.fillRect(3, 3, 1, 7, lerp(s.torsoA, white, 0.3f));
            img.fillRect(6, 3, 1, 7, s.torsoB);
            img.set(7, 5, yellow);
            break;
        case Torso::Striped:
            img.fillRect(5, 1, 2, 12, s.line);
            // Odd rows take torsoA and even rows torsoB, so the shirt starts and ends with torsoA
            // at rows 3 and 9.
            for (int y = 3; y < 10; ++y) img.fillRect(3, y, 6, 1, (y % 2) ? s.torsoA : s.torsoB);
            img.fillRect(3, 3, 1, 7, (pal::offWhite));
            break;
    }
    // The collar belongs to the body sprite so that it shows in front of the neck; cape() draws
    // only the trailing part.
    if (s.cape == Cape::Scarf) {
        img.fillRect(3, 1, 6, 2, s.capeA);
        img.fillRect(3, 2, 6, 1, s.capeB);
    }
    if (s.cape == Cape::Royal) img.fillRect(3, 1, 6, 1, white);
    // A stick torso stays a bare line like the limbs from limb(), so the joints look continuous. A
    // scarf collar on such a torso goes without an outline too.
    if (s.torso != Torso::Stick) img.outline(ink);
    return img;
}

// Draws a straight limb hanging from pivot (3, 1) over rows 1 to length. The canvas has 12 rows,
// so length must not exceed 11; the legs use exactly that, putting the foot on the last row.
Image limb(RGBA c, int length, bool foot) {
    Image img(6, 12);
    img.fillRect(2, 1, 2, length, c);
    if (foot) {
        img.fillRect(2, length, 3, 1, c);  // toe points forward
    } else {
        img.fillRect(2, length - 1, 2, 2, c);
        img.set(1, length, c);  // a hand a bit rounder than the arm
    }
    return img;
}

// Draws the part that hangs behind the figure, to the left of the neck. For None the image stays
// empty and without an outline.
Image cape(const SkinLook& s) {
    Image img(12, 16);
    if (s.cape == Cape::Scarf) {
        for (int y = 1; y < 10; ++y) {
            // Moves the three-pixel strip one column left every second row: x starts at 5 in row 1
            // and at 1 in row 9. Rows 3, 6 and 9 take capeB as folds.
            int x0 = 5 - y / 2;
            img.fillRect(x0, y, 3, 1, y % 3 == 0 ? s.capeB : s.capeA);
        }
        img.set(0, 10, s.capeA);
        img.set(1, 9, s.capeA);
    } else if (s.cape == Cape::Royal) {
        for (int y = 1; y < 16; ++y) {
            // The back edge flares by one pixel every three rows while the front stays at the neck
            // column: row 1 covers x 4 to 6, row 12 covers x 0 to 6.
            int half = 2 + y / 3;
            for (int x = 6 - half; x <= 6; ++x) img.set(x, y, s.capeA);
            img.set(6 - half, y, purpleDark);
        }
        // Paints the fur hem over the finished bottom row, alternating ink on even and capeB on
        // odd columns. It also replaces the dark edge pixel there, so it must run after the loop
        // above.
        for (int x = 0; x < 7; ++x)
            if (img.opaque(x, 15)) img.set(x, 15, (x % 2) ? s.capeB : ink);
    }
    if (s.cape != Cape::None) img.outline(ink);
    return img;
}

// Pads the number to two digits, so 3 with "head" gives "skin03_head". Code that looks sprites up
// has to build the same form.
std::string skinName(int n, const std::string& part) {
    char num[16];
    std::snprintf(num, sizeof num, "skin%02d_", n);
    std::string out = num;
    out += part;
    return out;
}

}  // namespace

// Turns each kSkins row into separate part sprites plus one assembled preview, then adds the
// sprites shared by all skins. Hat and cape are added only where the row has one, so index 0 gets
// neither skin00_hat nor skin00_cape.
void drawPlayer(Atlas& atlas) {
    int n = 0;
    for (const SkinLook& s : kSkins) {
        Image h = head(s), ht = hat(s), b = body(s), c = cape(s);
        // Front and back limbs differ only in colour; length and pivot are equal, so the same
        // joint maths serves both.
        Image arm12 = limb(s.line, 9, false), armBack12 = limb(s.lineBack, 9, false);
        Image leg = limb(s.line, 11, true), legBack = limb(s.lineBack, 11, true);
        atlas.add("skins", skinName(n, "head"), h);
        if (s.hat != Hat::None) atlas.add("skins", skinName(n, "hat"), ht);
        atlas.add("skins", skinName(n, "body"), b);
        atlas.add("skins", skinName(n, "arm"), arm12);
        atlas.add("skins", skinName(n, "arm_back"), armBack12);
        atlas.add("skins", skinName(n, "leg"), leg);
        atlas.add("skins", skinName(n, "leg_back"), legBack);
        if (s.cape != Cape::None) atlas.add("skins", skinName(n, "cape"), c);

        // Preview: the figure assembled from its parts with the documented pivots, standing.
        Image pv(32, 40);
        const float neckX = 15, neckY = 16;  // body canvas placed so its neck (6,1) lands here
        // Converts the body's pivots to preview coordinates: the canvas corner is at (9, 15), the
        // shoulder at (15, 18) and the hip at (15, 27). Changing a pivot in body() means changing
        // the offsets here.
        const float bx = neckX - 6, by = neckY - 1;
        const float shoulderX = bx + 6, shoulderY = by + 3, hipX = bx + 6, hipY = by + 12;
        // Paints from back to front: cape, far limbs, body, near leg, head, hat, near arm. The
        // order alone decides what overlaps what. Near and far limbs turn by opposite signs, which
        // spreads them into a stance.
        if (s.cape != Cape::None) pv.blitRotated(c, 6, 1, neckX, neckY, 8);
        pv.blitRotated(armBack12, 3, 1, shoulderX, shoulderY, 38);
        pv.blitRotated(legBack, 3, 1, hipX, hipY, 18);
        pv.blit(b, int(bx), int(by));
        pv.blitRotated(leg, 3, 1, hipX, hipY, -16);
        // Lands at (5, 0), since 16 - 17 + 1 is 0. The extra pixel sets the head lower on the neck
        // and keeps its top row on the canvas; the hat must use the same offset.
        pv.blit(h, int(neckX) - kNeckX, int(neckY) - kNeckY + 1);
        if (s.hat != Hat::None) pv.blit(ht, int(neckX) - kNeckX, int(neckY) - kNeckY + 1);
        pv.blitRotated(arm12, 3, 1, shoulderX, shoulderY, -36);
        atlas.add("skins", skinName(n, "preview"), pv);
        // Advances for each row, whether or not a hat or cape was added, to keep numbers and array
        // positions equal.
        ++n;
    }

    // Sleep marks that float up from the sleeping hero, three frames.
    for (int f = 0; f < 3; ++f) {
        // Frame f holds f + 1 letters, climbing right and up from (2, 10) through (6, 6) to (10,
        // 2). The newest is white and the older ones offWhite.
        Image z(16, 16);
        for (int k = 0; k <= f; ++k) drawTinyText(z, 2 + k * 4, 10 - k * 4, "Z", k == f ? white : offWhite);
        z.outline(inkSoft);
        atlas.add("player", "sleep_z_" + std::to_string(f), z);
    }
    // Soft ground shadow under the figure.
    Image shadow(16, 4);
    shadow.fillEllipse(8, 2, 7.5f, 1.8f, withAlpha(ink, 90));
    atlas.add("player", "shadow", shadow);
}
