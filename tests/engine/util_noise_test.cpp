/*
 * Samples PerlinNoise at chosen points and over a grid to check its midpoint, range, smoothness,
 * repeat period and exact output. The calls share no state, so their order does not matter.
 */
#include "engine/util/Noise.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

using engine::PerlinNoise;

TEST(PerlinNoiseTest, IntegerCoordinatesGiveExactlyOneHalf) {
    // Gradient noise is zero at lattice points, which maps to 0.5 in the 0 to 1 range; negatives
    // and both sides of 256 test the wrapping.
    for (int x : {-300, -256, -1, 0, 1, 7, 255, 256, 1000})
        for (int y : {-17, 0, 3, 128, 4096})
            EXPECT_EQ(PerlinNoise(float(x), float(y)), 0.5f) << x << ", " << y;
}

TEST(PerlinNoiseTest, StaysInRangeSpreadsAndVariesSmoothly) {
    float lowest = 1.0f, highest = 0.0f;
    const float step = 0.01f;
    for (int i = 0; i < 400; ++i) {
        for (int j = 0; j < 100; ++j) {
            // The grid runs from -20 to about 21.4 in x and -5 to about 4.0 in y, with uneven
            // steps that land at varied offsets inside the cells.
            float x = -20.0f + i * 0.1037f;
            float y = -5.0f + j * 0.0913f;
            float n = PerlinNoise(x, y);
            ASSERT_GE(n, 0.0f);
            ASSERT_LE(n, 1.0f);
            lowest = std::min(lowest, n);
            highest = std::max(highest, n);
            // The slope of this noise is bounded, so a small step moves it only a little.
            ASSERT_LT(std::fabs(PerlinNoise(x + step, y) - n), 0.03f) << x << ", " << y;
            ASSERT_LT(std::fabs(PerlinNoise(x, y + step) - n), 0.03f) << x << ", " << y;
        }
    }
    // Rules out a nearly flat result, which would pass the range and slope checks.
    EXPECT_LT(lowest, 0.25f);
    EXPECT_GT(highest, 0.75f);
}

TEST(PerlinNoiseTest, RepeatsEvery256UnitsIncludingNegativeCoordinates) {
    // Binary fractions, so adding 256 is exact.
    for (float x : {-0.3125f, 0.5f, 12.25f, 100.75f})
        for (float y : {-3.5f, 0.203125f, 40.625f}) {
            EXPECT_FLOAT_EQ(PerlinNoise(x, y), PerlinNoise(x + 256.0f, y));
            EXPECT_FLOAT_EQ(PerlinNoise(x, y), PerlinNoise(x, y - 256.0f));
        }
    // Non-finite input has no cell to look up, so the midpoint is expected.
    EXPECT_EQ(PerlinNoise(NAN, 1.0f), 0.5f);
    EXPECT_EQ(PerlinNoise(1.5f, INFINITY), 0.5f);
}

TEST(PerlinNoiseTest, PinnedValuesKeepGeneratedWorldsStable) {
    // Pinned: a change here changes every generated world.
    struct Sample {
        float x, y, expected;
    };
    for (const Sample& s : {Sample{0.5f, 0.5f, 0.25f}, Sample{3.7f, 1.2f, 0.5033004f},
                            Sample{-12.3f, 45.6f, 0.7775803f}, Sample{0.1f, 0.9f, 0.4499707f}})
        EXPECT_NEAR(PerlinNoise(s.x, s.y), s.expected, 1e-6f) << s.x << ", " << s.y;
}

} // namespace
