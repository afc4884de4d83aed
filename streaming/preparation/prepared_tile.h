#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "content/catalogue/terrain_material_set.h"
#include "content/dressing/flora/tile_flora.h"
#include "content/rocks/rock_placement.h"
#include "core/math/tile_data.h"
#include "streaming/water/tile_water.h"
#include "worldgen/terrain/terrain_queries.h"

namespace vantrel {

class MacroWorld;
class WorldSites;

inline constexpr int kTileImageSize = 1024;  // pixels per side: 8 per unit
inline constexpr size_t kTileImageBytes = static_cast<size_t>(kTileImageSize) * kTileImageSize * 4;

// Milliseconds spent on the parts of one preparation.
struct TilePrepTimings {
    double heightMesh = 0.0;
    double floraAndRocks = 0.0;
    double classification = 0.0;
    double composition = 0.0;
    double whole = 0.0;
};

// Everything of one tile that can be built without touching the World,
// made off the main thread and handed over by ownership.
struct PreparedTile {
    TileData tileData;        // OriginTileDataFor: only tile (0, 0) keeps a feature
    uint64_t generation = 0;  // of the worker that made it
    std::unique_ptr<TileHeightMesh> heightMesh;
    TileFlora flora;
    TileWaterContent water;
    std::vector<RockPlacement> rocks;
    // 1024 x 1024 RGBA; row 0 at local z = -64, column 0 at local x = -64.
    std::vector<uint8_t> terrainPixels;
    TilePrepTimings timings;
    // Set instead of the content when preparing the tile threw on the
    // worker: the main thread rethrows it when it takes the tile.
    std::exception_ptr failure;

    TileCoord Coord() const { return tileData.coord; }
};

// Builds the prepared tile: mesh, flora cleared of settlements, dungeon
// sites, roads and rocks and standing on the graded ground, water content,
// rocks and the terrain image. Pure: the same inputs give the same tile.
// Any thread; exceptions of the generators propagate.
std::unique_ptr<PreparedTile> PrepareTile(const MacroWorld& macro, const WorldSites* sites, uint64_t worldSeed,
                                          TileCoord tile, const TerrainMaterialSet& materials, uint64_t generation);

// The 1024 x 1024 terrain image of a tile: the ground classified once per
// half-unit cell (surface classes 0..5 with a layout, ground classes 0..2
// without), each cell's 4 x 4 pixels copied from its material, which repeats
// every 4 units on the world grid and so meets its neighbours seamlessly.
// Writes the classification and composition times to `timings`; `tick`
// (may be empty) runs on the calling thread before every 8th classification
// row and every 64th pixel row.
std::vector<uint8_t> ComposeTileTerrainPixels(const MacroWorld& macro, const WorldSites* sites, TileCoord tile,
                                              const TerrainMaterialSet& materials, TilePrepTimings& timings,
                                              const std::function<void()>& tick = {});

}  // namespace vantrel
