// Creatures, 32x32 frames, side view facing right, feet on the bottom row (pixel row 31).
// Files: creatures/<kind>_<state>_<frame>.png, states idle, move, attack_1, hit, die and ldie (rising
// out of the ground when a monster appears).
#include <cmath>
#include <functional>
#include <string>

#include "Atlas.h"
#include "Palette.h"

using namespace pal;

namespace {

// Single precision is enough here, since every angle ends up as a pixel position on a 32-pixel
// canvas.
constexpr float kPi = 3.14159265f;

// A canvas position in fractional pixels, with y growing downward. Pixel (10, 20) covers 10..11 by
// 20..21, so its centre is at (10.5, 20.5).
struct Pt {
    float x, y;
};

// Angle in degrees from straight down, turning toward the facing side (+x).
Pt along(Pt from, float deg, float len) {
    // Sine feeds x and cosine feeds y because 0 degrees points down the screen. From (17, 12) with
    // length 10, 90 degrees ends at (27, 12) and 0 degrees at (17, 22); angles above 90 end higher
    // than the start.
    float a = deg * kPi / 180.0f;
    return Pt{from.x + std::sin(a) * len, from.y + std::cos(a) * len};
}

// Draws one arm or leg and returns its far end, so the caller can put a hand or foot exactly where
// the line stops, whatever the angle.
Pt limb(Image& img, Pt from, float deg, float len, float radius, RGBA c) {
    Pt to = along(from, deg, len);
    img.thickLine(from.x, from.y, to.x, to.y, radius, c);
    return to;
}

// Must be the last drawing step of a sprite: the outline fills only transparent pixels beside
// painted ones, so a shape painted afterwards would have no edge. Feet on row 31 get no line below
// them, because the canvas ends there.
void finish(Image& img) { img.outline(ink); }

// Takes its image by value, so the tint never reaches the caller's picture. It runs on a finished
// sprite, which means the ink outline is lightened as well, while alpha and therefore the
// silhouette stay the same.
Image hitFlash(Image img) {
    img.tint(white, 0.65f);
    return img;
}

// Falls over backwards about the feet and fades.
Image fallen(const Image& idle, float deg, float alpha, Pt feet) {
    Image out(32, 32);
    // slide the pivot forward and up as it tips so the body stays on the canvas and rests on the ground
    float t = -deg / 90.0f;
    // A negative deg turns counter-clockwise, which throws the head to the left, behind a creature
    // that faces right. At -90, t is 1 and feet at (14, 31) land on (25, 27); at -45 they land on
    // (19.5, 29).
    out.blitRotated(idle, feet.x, feet.y, feet.x + 11 * t, feet.y - 4 * t, deg);
    out.multiplyAlpha(alpha);
    return out;
}

// Rises out of the ground: only the part above the ground line shows, with clods of earth.
Image rising(const Image& idle, int sink, int seed) {
    Image out(32, 32);
    // Shifts the whole picture down by sink rows and drops what passes row 31, as if it were still
    // buried. With sink 22 only the top 10 rows of the idle frame are visible.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (y + sink < 32) out.set(x, y + sink, idle.get(x, y));
    // The clods are painted after the body, so they lie in front of it, and they get no outline.
    // Their spread follows sink: at 22 the rows run from 20 to 29, at 4 only from 26 to 29, so the
    // earth settles as the creature comes up.
    for (int i = 0; i < 6; ++i) {
        // Using sink and sink + 1 as the second hash input gives x and y unrelated values. The
        // same i, sink and seed give the same clod on every run.
        int x = 6 + int(rnd(i, sink, seed) * 20), y = 29 - int(rnd(i, sink + 1, seed) * (sink / 3 + 2));
        out.set(x, y, dirtLight);
        out.set(x + 1, y, dirt);
        out.set(x, y + 1, dirtDark);
    }
    return out;
}

// Ties one creature name to the atlas so that each frame is filed under a consistent key. It holds
// only a reference, so the atlas must outlive it.
struct Kind {
    std::string name;
    Atlas& atlas;
    void add(const std::string& state, int frame, const Image& img) {
        // Frame 2 of state "move" for "shambler" becomes "shambler_move_2". The state text and the
        // number are part of the key, so changing either one renames the sprite.
        atlas.add("creatures", name + "_" + state + "_" + std::to_string(frame), img);
    }
    // Upright creatures fall over backwards; four-legged ones roll onto their backs about the body centre.
    void deathAndRise(const Image& idle, Pt feet, bool rises, bool roll = false) {
        // One entry per die frame, read together with alphas. The upright fall reaches the ground
        // at the last frame, while the roll is already upside down at frame 2, so its frame 3
        // differs only by being fainter.
        const float angles[] = {-20, -45, -70, -90};
        const float rollAngles[] = {-45, -110, -180, -180};
        const float alphas[] = {1, 1, 0.75f, 0.45f};
        for (int i = 0; i < 4; ++i) {
            if (roll) {
                Image out(32, 32);
                // The pivot and its target are the same point, so the body turns in place around
                // row 22. Only feet.x is used on this path; feet.y has no effect.
                out.blitRotated(idle, feet.x, 22, feet.x, 22, rollAngles[i]);
                out.multiplyAlpha(alphas[i]);
                add("die", i, out);
            } else {
                add("die", i, fallen(idle, angles[i], alphas[i], feet));
            }
        }
        if (rises) {
            // Shrinking sinks bring the creature up: 10, then 20, then 28 rows of the idle frame
            // show. The seed changes with the frame so that the clods jump about instead of
            // staying put.
            const int sinks[] = {22, 12, 4};
            for (int i = 0; i < 3; ++i) add("ldie", i, rising(idle, sinks[i], 77 + i));
        }
    }
};

// --- Shambler: a hunched bog walker with long reaching arms (melee monster kind 0)
struct ShamblerPose {
    float bob = 0, lean = 0, legSwing = 0, arm = 80, armBack = 75;
    bool mouthOpen = false;
};

// Paints from the far side to the near side, since each shape overwrites what lies under it: far
// leg and arm, body, near leg, head, near arm, then the outline. Reordering these steps changes
// which limb appears in front.
Image shambler(const ShamblerPose& p) {
    const RGBA skin = hex(0x7e9a5e), skinDark = hex(0x5a7444), skinLight = hex(0xa2bc7a);
    const RGBA shirt = hex(0x6a5068), shirtDark = hex(0x4a3648), trouser = hex(0x5a4a3a), trouserDark = hex(0x3e3228);
    Image img(32, 32);
    Pt hip{14, 21 + p.bob};
    Pt shoulder{17 + p.lean, 12 + p.bob};
    // far side first
    Pt backFoot = limb(img, hip, -p.legSwing, 9, 1.4f, trouserDark);
    // The shoe follows the leg only in x. Its rows are fixed at 30 and 31, so the foot stays on
    // the ground through swing and bob. A far leg swung 24 degrees forward ends near x 17.7, which
    // puts the shoe on columns 16 to 19.
    img.fillRect(int(backFoot.x) - 1, 30, 4, 2, hex(0x2a2420));
    Pt backHand = limb(img, {shoulder.x - 1, shoulder.y + 1}, p.armBack, 10, 1.2f, skinDark);
    img.fillCircle(backHand.x, backHand.y, 1.6f, skinDark);
    // body
    img.thickLine(hip.x, hip.y, shoulder.x, shoulder.y, 3.4f, shirt);
    img.thickLine(hip.x + 1, hip.y, shoulder.x + 1.5f, shoulder.y + 1, 1.2f, shirtDark);
    // Colours every second pixel below the hip, columns 11, 13, 15 and 17, to give the shirt a
    // ragged hem.
    for (int x = int(hip.x) - 3; x <= int(hip.x) + 3; x += 2) img.set(x, int(hip.y) + 2, shirt);  // tatters
    Pt frontFoot = limb(img, hip, p.legSwing, 9, 1.4f, trouser);
    img.fillRect(int(frontFoot.x) - 1, 30, 4, 2, hex(0x3a302a));
    // head, pushed forward
    Pt head{shoulder.x + 4, shoulder.y - 3};
    img.fillCircle(head.x, head.y, 4.3f, skin);
    img.fillCircle(head.x - 1.2f, head.y - 1.4f, 2.0f, skinLight);
    img.set(int(head.x) + 1, int(head.y) - 1, yellowHi);
    img.set(int(head.x) + 3, int(head.y) - 1, yellowHi);
    img.set(int(head.x) + 2, int(head.y) - 2, skinDark);  // brow
    img.set(int(head.x) + 3, int(head.y) - 2, skinDark);
    if (p.mouthOpen) img.fillRect(int(head.x) + 1, int(head.y) + 1, 3, 2, hex(0x2a1a20));
    else img.fillRect(int(head.x) + 1, int(head.y) + 2, 3, 1, hex(0x2a1a20));
    img.set(int(head.x) - 2, int(head.y) - 4, mossDark);  // moss in the hair
    img.set(int(head.x) - 1, int(head.y) - 5, moss);
    // near arm
    Pt hand = limb(img, shoulder, p.arm, 10, 1.3f, skin);
    img.fillCircle(hand.x, hand.y, 1.8f, skinLight);
    finish(img);
    return img;
}

// --- Bonecrawler: a fast, low skeleton on four bony legs (melee monster kind 1)
struct CrawlerPose {
    float step = 0;     // -1..1, which leg pair is forward
    float lunge = 0;    // skull pushed forward when biting
    float jaw = 0;      // 0 closed .. 2 wide
    float crouch = 0;
};

// Only spineY reacts to crouch. The feet are fixed at row 31, so a lower spine shortens the legs
// instead of pushing them through the ground.
Image bonecrawler(const CrawlerPose& p) {
    const RGBA bone = offWhite, boneHi = white, boneDark = hex(0xa8a49a), boneDeep = hex(0x7a766e);
    Image img(32, 32);
    float spineY = 19 + p.crouch;
    // Draws a single leg, bent at the knee, and is called once for each of the four. The sine
    // moves the foot by up to 3 pixels and the knee by up to 2, and the knee also drops a little
    // at either end of the stride.
    auto legPair = [&](float hipX, float phase, RGBA c) {
        float s = std::sin(phase);
        Pt hip{hipX, spineY};
        Pt knee{hipX + 2 + s * 2, spineY - 5 + std::fabs(s) * 1.5f};
        Pt foot{hipX + 4 + s * 3, 31};
        img.thickLine(hip.x, hip.y, knee.x, knee.y, 0.9f, c);
        img.thickLine(knee.x, knee.y, foot.x, foot.y - 0.5f, 0.9f, c);
        img.set(int(knee.x), int(knee.y) - 1, boneHi);
    };
    // One step is a quarter of the gait cycle: steps 0, 1, 2 and 3 give sines of about 0, 1, 0 and
    // -1, after which the cycle closes.
    float ph = p.step * kPi / 2;
    // The far legs go in first and in a darker colour. Their phases are swapped against the near
    // legs below, so diagonal legs move together: far rear with near front, far front with near
    // rear.
    legPair(7, ph + kPi, boneDeep);
    legPair(15, ph, boneDeep);
    // tail and spine
    for (int i = 0; i < 9; ++i) {
        // Nine beads run from x 3 to about 20.6, and the sine lifts the middle ones by up to 2.5
        // pixels into an arched back. The first two are smaller and form the tail.
        float x = 3 + i * 2.2f, y = spineY - 1 - std::sin(i * 0.45f) * 2.5f;
        img.fillCircle(x, y, i < 2 ? 1.0f : 1.6f, i % 2 ? boneDark : bone);
        img.set(int(x), int(y) - 1, boneHi);
    }
    // ribs hanging under the spine
    for (int r = 0; r < 4; ++r) {
        // Ribs sit on columns 9, 11, 13 and 15, the last one a row shorter. They are painted
        // before the near legs so that those cross in front.
        int x = 9 + r * 2;
        for (int y = int(spineY); y < int(spineY) + 4 - (r == 3 ? 1 : 0); ++y) img.set(x, y, boneDark);
    }
    legPair(9, ph, bone);
    legPair(17, ph + kPi, bone);
    // skull
    Pt skull{24 + p.lunge, spineY - 3};
    img.fillEllipse(skull.x, skull.y, 4.6f, 3.8f, bone);
    img.fillEllipse(skull.x - 1.5f, skull.y - 1.5f, 2.2f, 1.4f, boneHi);
    img.fillRect(int(skull.x), int(skull.y) - 1, 3, 2, hex(0x2a2028));
    img.set(int(skull.x) + 1, int(skull.y) - 1, redLight);
    img.set(int(skull.x) + 2, int(skull.y), red);
    // jaw with teeth
    int jy = int(skull.y) + 3 + int(p.jaw);
    img.fillRect(int(skull.x) - 1, jy, 6, 2, boneDark);
    for (int x = int(skull.x); x < int(skull.x) + 5; x += 2) {
        img.set(x, jy - 1, boneHi);
        img.set(x, int(skull.y) + 3, boneHi);
    }
    finish(img);
    return img;
}

// --- Boomcap: a waddling toadstool that swells and glows before it bursts (exploding monster, kind 2)
struct BoomPose {
    float step = 0;
    float swell = 0;  // 0 .. 1
    float bob = 0;
};

Image boomcap(const BoomPose& p) {
    const RGBA capBase = hex(0x9a3c8a), capLight = hex(0xc866b0), capDark = hex(0x682660);
    const RGBA hot = hex(0xffb04a), hotLight = hex(0xffe6a0);
    const RGBA stem = hex(0xe8dcc0), stemDark = hex(0xbcae8e);
    Image img(32, 32);
    // Swell drives colour and size together. The 0.85 keeps a trace of the base colour even at
    // full swell.
    float s = p.swell;
    RGBA cap = lerp(capBase, hot, s * 0.85f), capHi = lerp(capLight, hotLight, s * 0.85f),
         capLo = lerp(capDark, hex(0xc85a28), s * 0.85f);
    // feet
    float f = std::sin(p.step * kPi / 2) * 2;
    img.fillRect(int(12 - f), 29, 4, 3, stemDark);
    img.fillRect(int(17 + f), 29, 4, 3, stem);
    // stem body
    float by = 23 + p.bob + s;
    // Swelling makes the stem wider and flatter: the radii go from 5.5 by 5.5 to 6.5 by 5.
    img.fillEllipse(16, by, 5.5f + s, 5.5f - s * 0.5f, stem);
    img.fillEllipse(14.5f, by - 1, 2.5f, 3, hex(0xf6efdc));
    for (int y = int(by) - 4; y < int(by) + 5; ++y) img.set(20 + int(s), y, stemDark);
    // angry face looking forward
    int ey = int(by) - 2;
    img.fillRect(17, ey, 2, 2, ink);
    img.fillRect(20, ey, 2, 2, ink);
    img.set(17, ey - 1, stemDark);
    img.set(21, ey - 1, stemDark);
    img.fillRect(18, ey + 3, 3, 1, hex(0x6a3a3a));
    // cap
    float cy = 15 + p.bob + s * 0.5f, rx = 11 + s * 3, ry = 7 + s * 2.5f;
    for (int y = int(cy - ry) - 1; y <= int(cy) + 2; ++y)
        for (int x = int(16 - rx) - 1; x <= int(16 + rx) + 1; ++x) {
            // dx and dy are fractions of the radii, so the ellipse test and the highlight line
            // keep their proportions as the cap grows.
            float dx = (x + 0.5f - 16) / rx, dy = (y + 0.5f - cy) / ry;
            // The second condition cuts the ellipse just below its centre, which gives the cap a
            // flat underside.
            if (dx * dx + dy * dy > 1 || y > cy + 1.5f) continue;
            RGBA c = cap;
            if (dx + dy < -0.9f) c = capHi;
            // Tested after the highlight so that the bottom rows are dark across the full width.
            if (y >= int(cy) + 1) c = capLo;
            img.set(x, y, c);
        }
    // spots, glowing when swollen
    const float spots[][3] = {{-0.5f, -0.55f, 1.6f}, {0.15f, -0.7f, 1.3f}, {0.6f, -0.3f, 1.5f}, {-0.15f, -0.15f, 1.2f},
                              {-0.8f, -0.1f, 1.0f}};
    RGBA spot = lerp(hex(0xf2e6d0), white, s);
    for (auto& sp : spots) img.fillCircle(16 + sp[0] * rx, cy + sp[1] * ry, sp[2] + s * 0.6f, spot);
    // Sparks need a swell above 0.5, so of the four fuse frames only the last two (0.75 and 1)
    // have them. The seed is fixed, which keeps each spark in the same place relative to the cap.
    if (s > 0.5f)
        for (int i = 0; i < 6; ++i) img.set(int(16 + (rnd(i, 1, 9) - 0.5f) * rx * 1.6f), int(cy - rnd(i, 2, 9) * ry), hotLight);
    finish(img);
    return img;
}

// --- Woolhog: a round woolly grazer, hunted for meat and wool (neutral creature)
struct HogPose {
    float step = 0, bob = 0, headDrop = 0;
};

Image woolhog(const HogPose& p) {
    const RGBA wool = hex(0xeee6d4), woolDark = hex(0xc8bca4), woolHi = white;
    const RGBA hide = hex(0xc07a70), hideDark = hex(0x8a5048), snout = hex(0xf0a8a0);
    Image img(32, 32);
    // Far and near legs take f with opposite signs, and so do front and rear, so diagonal legs
    // swing together. The legs always fill rows 25 to 31, whatever the body does.
    float f = std::sin(p.step * kPi / 2) * 2;
    // legs: far pair darker
    img.fillRect(int(9 + f), 25, 2, 7, hideDark);
    img.fillRect(int(19 - f), 25, 2, 7, hideDark);
    // fleece body
    float by = 19 + p.bob;
    // The dark ellipse goes under the lighter puffs and remains visible only where they leave it
    // uncovered, which shades the edge of the fleece.
    img.fillEllipse(15, by, 10, 6.5f, woolDark);
    const float puffs[][3] = {{8, -2, 4}, {13, -4, 4.5f}, {19, -3, 4}, {22, 0, 3.5f}, {10, 2, 4}, {17, 2, 4}};
    for (auto& q : puffs) img.fillCircle(q[0], by + q[1], q[2], wool);
    // A separate loop, because a puff drawn later would otherwise cover the highlight of its
    // neighbour.
    for (auto& q : puffs) img.fillCircle(q[0] - 1, by + q[1] - 1.5f, q[2] * 0.45f, woolHi);
    // near legs
    img.fillRect(int(12 - f), 25, 2, 7, hide);
    img.fillRect(int(22 + f), 25, 2, 7, hide);
    img.set(int(12 - f), 31, hideDark);
    img.set(int(22 + f), 31, hideDark);
    // tail curl
    img.set(4, int(by) - 3, hide);
    img.set(3, int(by) - 4, hide);
    img.set(4, int(by) - 5, hide);
    // head
    Pt head{25, by - 1 + p.headDrop};
    img.fillCircle(head.x, head.y, 4, hide);
    img.fillCircle(head.x - 1, head.y - 1.5f, 1.6f, hex(0xd8948a));
    img.fillRect(int(head.x) + 2, int(head.y), 4, 3, snout);
    img.set(int(head.x) + 4, int(head.y) + 1, hideDark);
    img.set(int(head.x) + 5, int(head.y) + 1, hideDark);
    img.fillRect(int(head.x) + 1, int(head.y) - 2, 2, 2, ink);
    img.set(int(head.x) + 1, int(head.y) - 2, white);
    // ear and a wool tuft on the brow
    img.set(int(head.x) - 2, int(head.y) - 4, hideDark);
    img.set(int(head.x) - 1, int(head.y) - 5, hideDark);
    // Painted last so that the wool overlaps both the head and the base of the ear.
    img.fillCircle(head.x - 1, head.y - 4, 1.8f, wool);
    finish(img);
    return img;
}

}  // namespace

// Each block builds one creature: it fills a pose for every frame, draws it and files it under the
// name held by that block's Kind. Fields left alone keep the standing pose.
void drawCreatures(Atlas& atlas) {
    {
        Kind k{"shambler", atlas};
        ShamblerPose idle0, idle1;
        idle1.bob = 1;
        idle1.arm = 76;
        idle1.armBack = 70;
        k.add("idle", 0, shambler(idle0));
        k.add("idle", 1, shambler(idle1));
        for (int i = 0; i < 4; ++i) {
            ShamblerPose m;
            float ph = i * kPi / 2;
            // The four frames swing 0, 24, 0 and -24 degrees, so the legs pass each other between
            // strides and the loop joins up.
            m.legSwing = 24 * std::sin(ph);
            // Sinks one pixel whenever the legs are together. Comparing with 0.5 rather than 0
            // absorbs the rounding error in the sine of pi.
            m.bob = std::fabs(std::sin(ph)) > 0.5f ? 0 : 1;
            m.arm = 84 + 6 * std::sin(ph);
            m.armBack = 78 - 6 * std::sin(ph);
            m.lean = 1;
            k.add("move", i, shambler(m));
        }
        // The arms go from raised high (150) to swung down in front (40), while the shoulder
        // travels from -1 to 3 to put weight behind the blow. The far arm trails by 10 degrees.
        const float arms[] = {150, 115, 40};
        const float leans[] = {-1, 1, 3};
        for (int i = 0; i < 3; ++i) {
            ShamblerPose a;
            a.arm = arms[i];
            a.armBack = arms[i] - 10;
            a.lean = leans[i];
            a.mouthOpen = i > 0;
            a.legSwing = i == 2 ? 14 : 4;
            k.add("attack_1", i, shambler(a));
        }
        ShamblerPose h;
        h.lean = -3;
        h.arm = 50;
        h.armBack = 40;
        h.mouthOpen = true;
        // Both hit frames share one pose; only the first is whitened, so the flash lasts a single
        // frame.
        k.add("hit", 0, hitFlash(shambler(h)));
        k.add("hit", 1, shambler(h));
        k.deathAndRise(shambler(idle0), {14, 31}, true);
    }
    {
        Kind k{"bonecrawler", atlas};
        CrawlerPose i0, i1;
        i1.crouch = 1;
        k.add("idle", 0, bonecrawler(i0));
        k.add("idle", 1, bonecrawler(i1));
        for (int i = 0; i < 4; ++i) {
            CrawlerPose m;
            m.step = float(i);
            m.crouch = (i % 2) ? 1 : 0;
            k.add("move", i, bonecrawler(m));
        }
        // The skull draws back with the body crouched and the jaw shut, snaps forward wide open,
        // then reaches furthest as the jaw closes to 1.
        const float lunge[] = {-2, 2, 4};
        const float jaw[] = {0, 2, 1};
        for (int i = 0; i < 3; ++i) {
            CrawlerPose a;
            a.lunge = lunge[i];
            a.jaw = jaw[i];
            a.crouch = i == 0 ? 2 : 0;
            k.add("attack_1", i, bonecrawler(a));
        }
        CrawlerPose h;
        h.lunge = -3;
        h.jaw = 2;
        k.add("hit", 0, hitFlash(bonecrawler(h)));
        k.add("hit", 1, bonecrawler(h));
        // Rolls onto its back and also has rise frames. In this mode only the 16 of the feet point
        // matters.
        k.deathAndRise(bonecrawler(i0), {16, 31}, true, true);
    }
    {
        Kind k{"boomcap", atlas};
        BoomPose i0, i1;
        i1.bob = 1;
        k.add("idle", 0, boomcap(i0));
        k.add("idle", 1, boomcap(i1));
        for (int i = 0; i < 4; ++i) {
            BoomPose m;
            m.step = float(i);
            m.bob = (i % 2) ? 1 : 0;
            k.add("move", i, boomcap(m));
        }
        // the fuse: it swells and glows hotter
        for (int i = 0; i < 4; ++i) {
            BoomPose a;
            // Gives 0.25, 0.5, 0.75 and 1, so the first frame is already visibly swollen and the
            // last is at the limit.
            a.swell = (i + 1) / 4.0f;
            k.add("attack_1", i, boomcap(a));
        }
        BoomPose h;
        h.bob = 1;
        k.add("hit", 0, hitFlash(boomcap(h)));
        k.add("hit", 1, boomcap(h));
        k.deathAndRise(boomcap(i0), {16, 31}, true);
    }
    {
        Kind k{"woolhog", atlas};
        HogPose i0, i1;
        i1.headDrop = 3;  // grazing
        k.add("idle", 0, woolhog(i0));
        k.add("idle", 1, woolhog(i1));
        for (int i = 0; i < 4; ++i) {
            HogPose m;
            m.step = float(i);
            m.bob = (i % 2) ? 1 : 0;
            k.add("move", i, woolhog(m));
        }
        HogPose h;
        h.bob = -1;
        // Together with the raised body this lifts the head 3 pixels above its resting height.
        h.headDrop = -2;
        k.add("hit", 0, hitFlash(woolhog(h)));
        k.add("hit", 1, woolhog(h));
        // No ldie frames are made for this creature, and it has no attack frames either.
        k.deathAndRise(woolhog(i0), {15, 31}, false, true);
    }
}
