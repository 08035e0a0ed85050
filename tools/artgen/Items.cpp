// Item icons (weapons, food, materials), 16x16 with a dark outline so they read on any slot.
// Weapons point from the grip at the lower left to the tip at the upper right; the hand holds the grip
// near pixel (3, 12), which is where a held weapon is pinned to the figure's hand.
#include <cmath>

#include "Atlas.h"
#include "Palette.h"

using namespace pal;

namespace {

// Three shades of one material, so that a single weapon shape can be redrawn in wood, stone or
// metal by passing another set.
struct Tier {
    RGBA hi, mid, dark;
};

// Builds every sword on the same pixels, with only colours and glow changing, so the grip stays in
// the same place for each of them.
Image sword(Tier blade, RGBA guard, RGBA guardDark, RGBA grip, RGBA pommel, bool glow = false) {
    Image img(16, 16);
    // blade along x + y = 15, edges on the parallel diagonals
    for (int i = 0; i < 9; ++i) {
        // Runs from (5, 10) to (13, 2). The light edge lies to the left of the middle line and the
        // dark edge to the right, as if lit from the upper left.
        int x = 5 + i, y = 10 - i;
        img.set(x - 1, y, blade.hi);
        img.set(x, y, blade.mid);
        img.set(x + 1, y, blade.dark);
    }
    // Three extra pixels close the blade to a point. Since (14, 0) is on the top row, the outline
    // has no room above it.
    img.set(13, 1, blade.hi);
    img.set(14, 1, blade.mid);
    img.set(14, 0, blade.hi);
    // guard across the blade root
    for (int k = -2; k <= 2; ++k) img.set(4 + k, 11 + k, k < 0 ? guard : guardDark);
    img.set(3, 9, guard);
    img.set(7, 13, guardDark);
    // grip and pommel
    img.set(3, 12, grip);
    img.set(2, 13, grip);
    img.set(1, 14, pommel);
    img.set(2, 14, pommel);
    img.set(1, 13, pommel);
    // Replaces every second pixel of the blade's middle line, five in all from (5, 10) to (13, 2).
    // It has to follow the blade, which would otherwise paint over it.
    if (glow)
        for (int i = 0; i < 9; i += 2) img.set(5 + i, 10 - i, yellowHi);
    img.outline(ink);
    return img;
}

Image axe(Tier head, RGBA handle, RGBA handleDark) {
    Image img(16, 16);
    // The haft is two pixels wide: the light side follows x + y = 16 from (3, 13) to (13, 3), and
    // the dark side lies one column to the right.
    for (int i = 0; i < 11; ++i) {
        img.set(3 + i, 13 - i, handle);
        img.set(4 + i, 13 - i, handleDark);
    }
    // the head flares out to the upper left of the haft's top
    Image h(16, 16);
    // The head is first drawn on a canvas of its own, so the edge tests below see only the ellipse
    // and are not confused by haft pixels already in img.
    h.fillEllipse(7.5f, 4.5f, 4.2f, 3.4f, head.mid);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Keeps only the part of the ellipse up to the diagonal x + y = 13, which cuts it
            // parallel to the haft.
            if (!h.opaque(x, y) || x + y > 13) continue;
            RGBA c = head.mid;
            // A pixel with nothing to its left or above it is on the lit rim. The dark test comes
            // after this one, so it wins where both apply.
            if (!h.opaque(x - 1, y) || !h.opaque(x, y - 1)) c = head.hi;
            if (x + y == 13) c = head.dark;
            img.set(x, y, c);
        }
    img.outline(ink);
    return img;
}

Image club(RGBA hi, RGBA mid, RGBA dark, bool knobs) {
    Image img(16, 16);
    // Twenty-one overlapping discs form the tapering body, from radius 0.9 at the grip (3, 12.5)
    // to 2.6 at the top (12.5, 3). The steps are under a pixel, so no gaps appear between them.
    for (int i = 0; i <= 20; ++i) {
        float t = i / 20.0f;
        float x = 3 + t * 9.5f, y = 12.5f - t * 9.5f;
        img.fillCircle(x, y, 0.9f + t * 1.7f, mid);
    }
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (img.get(x, y) == mid) {
                // Shades the rim in place. This works because recolouring never makes a pixel
                // transparent, so pixels already visited still count as solid for their
                // neighbours. A pixel open on both sides takes the light shade, as that is tested
                // first.
                if (!img.opaque(x - 1, y) || !img.opaque(x, y - 1)) img.set(x, y, hi);
                else if (!img.opaque(x + 1, y) || !img.opaque(x, y + 1)) img.set(x, y, dark);
            }
    if (knobs) {
        // Naming std::pair in the first element lets the compiler deduce the list's type for the
        // others. Some studs, such as (14, 5), lie just outside the body, so they must be placed
        // before the outline.
        for (auto [x, y] : {std::pair{10, 2}, {14, 5}, {12, 7}}) {
            img.set(x, y, hi);
            img.set(x + 1, y, mid);
        }
    } else {
        img.set(9, 6, dark);
        img.set(11, 4, dark);
    }
    // This pixel lies outside the first disc (distance about 1.12, radius 0.9), so it lengthens
    // the handle as well as darkening it.
    img.set(2, 13, woodDeep);
    img.set(3, 12, woodDark);
    img.outline(ink);
    return img;
}

// Turns a text picture into an icon: each character is one pixel, looked up in the legend of that
// call, and '.' is in none of them, so it stays clear. Art should keep off the border where it
// needs a full outline, because the outline takes one extra pixel on each side.
Image mapped(std::initializer_list<const char*> rows, const Legend& legend) {
    Image img(16, 16);
    img.map(0, 0, rows, legend);
    img.outline(ink);
    return img;
}

}  // namespace

// Draws every icon and files it under its number. Within the numbering used here, the 100s are
// weapons, the 300s food and the 400s materials.
void drawItems(Atlas& atlas) {
    // The one place where the sheet and prefix are named, so all icons are keyed alike and a
    // number used twice would give two icons the same key.
    auto add = [&](int key, const Image& img) { atlas.addKeyed("items", "item", key, img); };
    // Each set is listed as light, middle, dark, the order of Tier's fields. Swapping two values
    // would make the weapon look lit from the wrong side.
    const Tier woodT{woodHi, woodLight, woodDark};
    const Tier stoneT{stoneHi, stoneLight, stoneDark};
    const Tier ironT{white, hex(0xd4d8de), hex(0x9aa0aa)};
    const Tier goldT{yellowHi, yellowLight, gold};
    const Tier gemT{cyanHi, cyanLight, cyan};
    const Tier emberT{yellowLight, orange, redDark};

    add(100, sword(woodT, woodDark, woodDeep, barkDark, woodDark));
    // Without knobs the club gets two dark marks in the wood instead.
    add(101, club(woodLight, wood, woodDark, false));
    add(102, sword(stoneT, woodDark, woodDeep, barkDark, stoneDark));
    add(103, sword(ironT, stoneDark, stoneDeep, redDark, stoneDark));
    add(104, sword(goldT, goldDark, goldDeep, blueDark, yellow));
    add(105, sword(gemT, purple, purpleDark, purpleDeep, cyanLight));
    // Both axes share the same haft colours and differ only in the head's shades.
    add(106, axe(stoneT, woodLight, woodDark));
    add(107, axe(ironT, woodLight, woodDark));
    // The only sword with glow switched on, which puts the bright dots along its blade.
    add(108, sword(emberT, redDark, redDeep, black, orange, true));
    // The same club shape in pale shades, with studs in place of the wood marks.
    add(109, club(white, offWhite, hex(0xa8a49a), true));

    // food
    add(300, mapped({"................", ".......w........", ".......wgg......", "......wggg......", "...rrrwrrrr.....",
                     "..rRRrrrrrrr....", ".rRRrrrrrrrrd...", ".rRrrrrrrrrrd...", ".rrrrrrrrrrrd...",
                     ".rrrrrrrrrrdd...", ".rrrrrrrrrrdd...", "..rrrrrrrrdd....", "..drrrrrrddd....",
                     "...ddrrdddd.....", "....dd..dd......", "................"},
                    {{'r', red}, {'R', redHi}, {'d', redDark}, {'w', woodDark}, {'g', grassLight}}));
    // Lit pixels 'B' sit at the upper left of each lump and dark 'd' pixels between and below
    // them, which makes one patch of colour read as several round pieces.
    add(301, mapped({"................", "........g.......", ".......gGg......", "......bbgbb.....", ".....bBbbBbb....",
                     ".....bbbbbbb....", "...bbbdbbbdbb...", "..bBbbbbBbbbb...", "..bbbbdbbbbdb...",
                     "..bbbbbbbbbbb...", "...dbbdbbbdb....", "....bbbbbbb.....", ".....dbbbd......",
                     "................", "................", "................"},
                    {{'b', hex(0x5a4ab8)}, {'B', hex(0xaa9af0)}, {'d', hex(0x382a7a)}, {'g', grass}, {'G', grassLight}}));
    // White streaks 'w' run through the pink part, and 'b' and 'B' form the pale end that sticks
    // out at the lower right.
    add(302, mapped({"................", "................", "....ppppp.......", "...pPPpppp......", "..pPppppwpp.....",
                     "..ppppwwppp.....", "..pppppppppp....", "..ppwppppppp....", "...pppppwppp....",
                     "....dpppppd.....", ".....dddddbb....", "...........bbB..", "..........bBBb..",
                     "...........bb...", "................", "................"},
                    {{'p', pink}, {'P', pinkLight}, {'d', pinkDark}, {'w', white}, {'b', offWhite}, {'B', white}}));
    // 'w' colours both the spots on the cap and the stem, so changing it alters both. The full row
    // of 'd' separates the cap from the stem, and 'o' shades the stem's right side.
    add(303, mapped({"................", "................", ".....rrrrrr.....", "...rrwrrrrwrr...", "..rRrrrrrrrrrr..",
                     "..rrrrrwrrrrwr..", ".rRwrrrrrrrrrrd.", ".rrrrrrrrrrrrdd.", "..dddddddddddd..",
                     "......wwww......", "......wwwo......", "......wwwo......", "......wwwo......",
                     ".....wwwwoo.....", "................", "................"},
                    {{'r', red}, {'R', redHi}, {'d', redDark}, {'w', white}, {'o', offWhite}}));
    // Has the same silhouette as 302 in browns, without the white streaks, so the two read as two
    // states of one item. A change to the outline of one should be repeated in the other.
    add(304, mapped({"................", "................", "....mmmmm.......", "...mMMmmmm......", "..mMmmmmmmm.....",
                     "..mmmmmmmmmm....", "..mmmmdmmmmm....", "..mmmmmmmmmm....", "...mmmmmdmmm....",
                     "....dmmmmmd.....", ".....dddddbb....", "...........bbB..", "..........bBBb..",
                     "...........bb...", "................", "................"},
                    {{'m', hex(0xa0582e)}, {'M', hex(0xd08a4a)}, {'d', hex(0x6a3418)}, {'b', offWhite}, {'B', white}}));
    // The two 'c' pixels are light marks on the crust, and 'd' darkens the right side and the
    // bottom row to give it thickness.
    add(305, mapped({"................", "................", "................", "......lllll.....", "....llLLllll....",
                     "...lLLlllllll...", "..lLllcllcllll..", "..llllllllllll..", "..llllllllllld..",
                     "..lllllllllldd..", "...ddddddddd....", "................", "................",
                     "................", "................", "................"},
                    {{'l', hex(0xd89a50)}, {'L', hex(0xf2c882)}, {'d', hex(0x9a6030)}, {'c', hex(0xf6dca8)}}));
    // The 'b' and 'B' colours are the same values as in 301, so the filling matches that icon.
    // They are written out in both places and have to be changed together.
    add(306, mapped({"................", "................", "................", "......cccc......", "....cbcbcbcc....",
                     "...cbBbcbBbcc...", "..ccbcbcbcbccc..", "..cbBbcbcbBbcc..", "..cccccccccccc..",
                     "..CCCCCCCCCCCd..", "...ddddddddddd..", "................", "................",
                     "................", "................", "................"},
                    {{'c', hex(0xe0a860)}, {'C', hex(0xc88848)}, {'d', hex(0x8a5a2a)}, {'b', hex(0x5a4ab8)},
                     {'B', hex(0xaa9af0)}}));
    // Reuses the shape of 300 in yellows and adds a sparkle at the lower right. Legend letters are
    // case-sensitive: 'H' is the yellow highlight and 'h' the single white pixel at (12, 14).
    add(307, mapped({"................", ".......w........", ".......wgg......", "......wggg......", "...yyywyyyy.....",
                     "..yHHyyyyyyy....", ".yHHyyyyyyyyd...", ".yHyyyyyyyyyd...", ".yyyyyyyyyyyd...",
                     ".yyyyyyyyyydd...", ".yyyyyyyyyydd...", "..yyyyyyyydd....", "..dyyyyyyddd....",
                     "...ddyyddddH....", "....dd..dd.HhH..", "...........H...."},
                    {{'y', yellow}, {'H', yellowHi}, {'d', gold}, {'w', woodDark}, {'g', grassLight}, {'h', white}}));
    // Here 'b' is a brown, unlike the blue it stands for in 301 and 306; letters mean only what
    // their own legend says. The 'r' and 'b' lumps rise above the 's' surface, and 'w' is the bowl
    // beneath.
    add(308, mapped({"................", "................", "................", "................", "....rrr..bbb....",
                     "..sssrrsbbbsss..", ".sSsssssssssss..", ".ssssssssssssss.", ".wwwwwwwwwwwwww.",
                     ".Wwwwwwwwwwwwwd.", "..wwwwwwwwwwwd..", "...wwwwwwwwdd...", "....dddddddd....",
                     "................", "................", "................"},
                    {{'s', hex(0xc89a62)}, {'S', hex(0xe8c08a)}, {'r', red}, {'b', hex(0xb07848)}, {'w', wood},
                     {'W', woodLight}, {'d', woodDark}}));

    // materials
    add(400, mapped({"................", "............ww..", "...........wWd..", "..........wWd...", ".........wWd....",
                     "........wWd.....", ".......wWd......", "......wWd.......", ".....wWd........",
                     "....wWd.........", "...wWd..........", "..wWd...........", "..wd............",
                     "................", "................", "................"},
                    {{'w', wood}, {'W', woodLight}, {'d', woodDark}}));
    // Light 'H' runs along the top and left and dark 'd' along the right and bottom, giving a
    // raised rim. The mark in the middle uses the darker 'G' so that it stands out from the
    // yellow.
    add(401, mapped({"................", "................", ".....yyyyyy.....", "....yHHHHHHy....", "...yHyyyyyyyd...",
                     "...yHyGGGGyyd...", "...yHyGyyyGyd...", "...yHyGyyyGyd...", "...yHyGGGGyyd...",
                     "...yHyyyyyyyd...", "....ydddddddd...", ".....dddddd.....", "................",
                     "................", "................", "................"},
                    {{'y', yellow}, {'H', yellowHi}, {'G', goldDark}, {'d', gold}}));
    // The heads 'h' and 'H' spread at the top and the stalks 's' part again at the bottom; the 'g'
    // pixels on rows 8 and 9 form the green tie that holds them.
    add(402, mapped({"................", "......h..h......", ".....hH.hHh.....", "......hHhH......", ".....hhHhhh.....",
                     "......hhhH......", ".......ss.......", ".......ss.......", "......sggs......",
                     "......sggs......", ".......ss.......", "......s..s......", ".....s....s.....",
                     "................", "................", "................"},
                    {{'h', yellow}, {'H', yellowHi}, {'s', gold}, {'g', grassDark}}));
    // All three shades are dark, so the form depends on the lighter 'K' pixels at the upper left
    // and the 'd' pixels along the lower right.
    add(403, mapped({"................", "................", "................", "......kkk.......", "....kkKkkkk.....",
                     "...kKKkkkkkk....", "...kKkkkkKkkk...", "..kkkkkkkkkkk...", "..kkkkkdkkkkd...",
                     "...kkkkkkkkdd...", "....ddkkkddd....", "......dddd......", "................",
                     "................", "................", "................"},
                    {{'k', hex(0x34303c)}, {'K', hex(0x6a6678)}, {'d', hex(0x18161c)}}));
    // Holds one bar picture for both metals, so they always have the same shape. The arguments go
    // in as light edge, face and shadow, and the result is already outlined.
    auto ingot = [&](RGBA hi, RGBA mid, RGBA dark) {
        return mapped({"................", "................", "................", "................",
                       "................", ".....HHHHHH.....", "....HmmmmmmH....", "...HmmmmmmmmD...",
                       "..HmmmmmmmmmmD..", "..DDDDDDDDDDDD..", "................", "................",
                       "................", "................", "................", "................"},
                      {{'H', hi}, {'m', mid}, {'D', dark}});
    };
    add(404, ingot(white, hex(0xc8ccd2), hex(0x8a9098)));
    // Uses goldDark for the shadow, a different shade from the one in goldT, so the bar and the
    // gold sword do not match exactly.
    add(405, ingot(yellowHi, yellow, goldDark));
    // Light facets at the upper left and 'C' lines down the right side suggest cut faces. The
    // first three shades are those of gemT, so the sword made from that set matches this icon.
    add(406, mapped({"................", "................", "................", ".....HHHHHH.....", "....HhhHhhcc....",
                     "...HhhHhhccCc...", "..cccccccccCCc..", "...ccHcccccCc...", "....ccHcccCc.....",
                     ".....ccccCc.....", "......ccCc......", ".......cc.......", "................",
                     "................", "................", "................"},
                    {{'H', cyanHi}, {'h', cyanLight}, {'c', cyan}, {'C', cyanDark}}));
    // Drawn in a single colour. The clear gaps between the turns are next to painted pixels, so
    // the outline fills them with ink, and that is what separates the strands.
    add(407, mapped({"................", "................", ".....wwwww......", "....w.....w.....", "...w..www..w....",
                     "...w.w...w.w....", "...w.w.w.w.w....", "...w.w...w.w....", "...w..www..w....",
                     "....w.....w.....", ".....wwwwwww....", "...........w....", "............w...",
                     "................", "................", "................"},
                    {{'w', white}}));
    // Thickens at both ends of a diagonal shaft, with the light pixels towards the upper left and
    // 'd' on the lower right.
    add(408, mapped({"................", "................", "...........ww...", "..........wWWw..", "..........wWwd..",
                     ".........wWdd...", "........wWd.....", ".......wWd......", "......wWd.......",
                     ".....wWd........", "...wwWd.........", "..wWWwd.........", "..wWwd..........",
                     "...dd...........", "................", "................"},
                    {{'w', offWhite}, {'W', white}, {'d', hex(0xa8a49a)}}));
    // The small spark above the heap is separated from it by one empty row. The outline fills the
    // pixel between them with ink, so the spark reads as a shape of its own.
    add(409, mapped({"................", "................", "........y.......", ".......yOy......", "........y.......",
                     "................", "......ggg.......", "....ggGggg......", "...gGggggggg....",
                     "..gggggkgggg....", "..ggkggggggkg...", ".gggggggkggggg..", ".ddddddddddddd..",
                     "................", "................", "................"},
                    {{'g', stoneDark}, {'G', stoneLight}, {'k', stoneNight}, {'d', stoneDeep}, {'y', yellowLight},
                     {'O', orange}}));
}
