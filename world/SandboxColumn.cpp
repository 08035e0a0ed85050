/*
 * Turns a noise sample into a surface row and fills the column beneath it.
 */
#include "world/SandboxColumn.h"

#include <cmath>

#include "engine/util/Noise.h"

int SandboxColumn::SurfaceTop(float noise, int horizonHeight) {
    // Floor rounds negative heights down too: noise 0.25 with horizonHeight 5 gives -2.5, hence
    // row -3.
    return static_cast<int>(std::floor((noise - 0.5f) * static_cast<float>(horizonHeight) * 2.0f));
}

float SandboxColumn::Noise(int x, float sandBoxOffset, float sandBoxScale, float sandBoxSeed) {
    return engine::PerlinNoise(sandBoxOffset + sandBoxScale * static_cast<float>(x) * 0.01f, sandBoxSeed);
}

std::vector<SandboxColumnBlock> SandboxColumn::Blocks(int top, float mapLowerLimit) {
    std::vector<SandboxColumnBlock> out;
    out.push_back({top, kSurfaceItem});
    int depth = 0;
    for (int y = top - 1; static_cast<float>(y) >= mapLowerLimit; --y) {
        ++depth;
        // Topsoil is tested before floor. Top 3 with limit -10 gives dirt 2 to -1, stone -2 to -5,
        // bedrock -6 to -10.
        int32_t item = depth <= kTopsoilRows                                       ? kTopsoilItem
                       : static_cast<float>(y) <= mapLowerLimit + (kFloorRows - 1) ? kFloorItem
                                                                                   : kGroundItem;
        out.push_back({y, item});
    }
    return out;
}
