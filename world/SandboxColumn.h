#pragma once
// The rule of a generated sandbox column: its surface height from the noise, and which block goes
// in each row from the surface down to the lowest row.
#include <cstdint>
#include <vector>

struct SandboxColumnBlock {
    int y = 0;
    int32_t itemID = 0;
    bool operator==(const SandboxColumnBlock&) const = default;
};

class SandboxColumn {
  public:
    static constexpr int32_t kSurfaceItem = 0; // grass
    static constexpr int32_t kTopsoilItem = 1; // dirt, the four rows under the surface
    static constexpr int32_t kGroundItem = 4;  // stone
    static constexpr int32_t kFloorItem = 11;  // bedrock, the five lowest rows
    static constexpr int kTopsoilRows = 4;
    static constexpr int kFloorRows = 5;

    // The surface row for a noise value n in 0..1: floor((n - 0.5) * horizonHeight * 2).
    static int SurfaceTop(float noise, int horizonHeight);
    // The noise sample of column x.
    static float Noise(int x, float sandBoxOffset, float sandBoxScale, float sandBoxSeed);
    // Surface first, then downward while y >= mapLowerLimit. A surface below the limit stands alone.
    static std::vector<SandboxColumnBlock> Blocks(int top, float mapLowerLimit);
};
