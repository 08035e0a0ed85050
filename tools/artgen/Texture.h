#pragma once
// Texture helpers shared by the block and interface recipes.
#include <vector>

#include "Image.h"

namespace tex {
// Smooth value noise on a lattice of `cell` pixels that wraps every 16 pixels.
float vnoise(int x, int y, int cell, int seed);
// Fills img with colours picked from `colors` by noise; grain mixes in per-pixel noise.
void ramp(Image& img, const std::vector<RGBA>& colors, int seed, float grain, int cell);
void pebble(Image& img, int x, int y, RGBA body, RGBA hi, RGBA lo);
// Lit top-left edge, shaded bottom-right edge of a rectangle.
void bevel(Image& img, RGBA hi, RGBA lo, int x, int y, int w, int h);
// Seamless cell pattern (cobbles), mortar between cells, lit cell corners.
void cells(Image& img, int seed, int count, const std::vector<RGBA>& shades, RGBA mortar, RGBA hi);
void ore(Image& img, int seed, RGBA body, RGBA hi, RGBA lo, int clusters);
}  // namespace tex
