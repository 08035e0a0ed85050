/*
 * Fixes the sprite colours as compile-time constants, so changing a value here recolours each
 * drawing that names it. Many hues come as ramps that step from a highlight down to a deep shade,
 * and a drawing takes neighbouring steps for its lit and shaded sides. As constexpr values at
 * namespace scope they have internal linkage, so several source files can include the header
 * without clashing definitions.
 */
#pragma once
// The one palette every sprite draws from; light falls from the top left.
#include "Image.h"

namespace pal {
constexpr RGBA ink = hex(0x1e1a24);       // outlines
constexpr RGBA inkSoft = hex(0x3a3342);
constexpr RGBA white = hex(0xf4f4ee);
constexpr RGBA offWhite = hex(0xd6d6cc);
// Lighter than ink in each channel (red is 0x28 against 0x1e), so an ink outline still differs
// from a shape filled with this.
constexpr RGBA black = hex(0x28242e);

constexpr RGBA grassHi = hex(0x9be06a), grassLight = hex(0x6cc24a), grass = hex(0x3f9a3a), grassDark = hex(0x2a6630);
constexpr RGBA dirtHi = hex(0xb07c4c), dirtLight = hex(0x96643c), dirt = hex(0x7a4e2d), dirtDark = hex(0x573620),
               dirtDeep = hex(0x3d2516);
constexpr RGBA woodHi = hex(0xe0b274), woodLight = hex(0xc8955a), wood = hex(0xa8753f), woodDark = hex(0x7a5028),
               woodDeep = hex(0x523419);
constexpr RGBA barkLight = hex(0x8c6238), bark = hex(0x6e4a2a), barkDark = hex(0x4c311c);
constexpr RGBA stoneHi = hex(0xc4c8cc), stoneLight = hex(0xa7acb2), stone = hex(0x8a8f96), stoneDark = hex(0x6b7078),
               stoneDeep = hex(0x4d525a), stoneNight = hex(0x33363e);
constexpr RGBA sandHi = hex(0xf6ebbd), sandLight = hex(0xf0dea0), sand = hex(0xe0c880), sandDark = hex(0xc4a862),
               sandDeep = hex(0xa08848);
constexpr RGBA redHi = hex(0xf08a70), redLight = hex(0xe0574a), red = hex(0xc03a34), redDark = hex(0x8a2628),
               redDeep = hex(0x5c1820);
constexpr RGBA orangeLight = hex(0xffb054), orange = hex(0xe8862f), orangeDark = hex(0xb05a22);
// The yellows run on into the golds as one ramp: gold is the next step below yellow when shading.
constexpr RGBA yellowHi = hex(0xfff4b0), yellowLight = hex(0xffe36a), yellow = hex(0xf5c23a), gold = hex(0xd49a28),
               goldDark = hex(0x9a6a1e), goldDeep = hex(0x6a4616);
constexpr RGBA cyanHi = hex(0xd4fff8), cyanLight = hex(0x8af0ea), cyan = hex(0x3fc8d4), cyanDark = hex(0x1e8a9e),
               cyanDeep = hex(0x175a72);
constexpr RGBA blueLight = hex(0x7aa8f0), blue = hex(0x3f6fd0), blueDark = hex(0x2a4894), blueDeep = hex(0x1c2e64);
constexpr RGBA purpleLight = hex(0xb48ae8), purple = hex(0x7d52c0), purpleDark = hex(0x523288), purpleDeep = hex(0x33205a);
constexpr RGBA pinkLight = hex(0xf6c0c0), pink = hex(0xe8909a), pinkDark = hex(0xbc6072);
constexpr RGBA greenLight = hex(0x7ed07a), green = hex(0x46a050), greenDark = hex(0x2c6a3a);
constexpr RGBA mossLight = hex(0x9ab85a), moss = hex(0x6e8c3c), mossDark = hex(0x4a6228);
// Each pair is the two ends of a vertical gradient; drawSky hands them to gradient() top first.
constexpr RGBA skyTop = hex(0x4a86dc), skyBottom = hex(0xc4e6ff), nightTop = hex(0x0c0e2c), nightBottom = hex(0x3a2f6a);
constexpr RGBA iceHi = hex(0xeefcff), iceLight = hex(0xc4eefa), ice = hex(0x98d4ee), iceDark = hex(0x6aaed0);
constexpr RGBA uiPanel = hex(0x2e3448), uiPanelLight = hex(0x454d68), uiPanelDark = hex(0x1c2030);
constexpr RGBA paper = hex(0xf1e2c0), paperDark = hex(0xd4bf94);
}  // namespace pal
