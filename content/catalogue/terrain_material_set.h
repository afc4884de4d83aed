#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace vantrel {

// CPU copy of one terrain material texture: level-0 RGBA8 pixels, rows as GL
// returns them (bottom row first).
struct TerrainPixels {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;
};

// The six terrain materials in surface-class order (0 sand, 1 meadow grass,
// 2 bedrock, 3 stone-sett road, 4 packed dirt path, 5 cultivated furrows).
// Written once at start-up, then shared read-only by the renderer, tile
// composition on the main thread and the tile-preparation worker.
struct TerrainMaterialSet {
    std::array<TerrainPixels, 6> materials;
};

}  // namespace vantrel
