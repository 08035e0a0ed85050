#pragma once

namespace engine {

// Improved gradient noise in two dimensions, in [0, 1]. The same on every run and platform (fixed
// permutation table); 0.5 exactly at integer coordinates; repeats every 256 units on each axis.
float PerlinNoise(float x, float y);

} // namespace engine
