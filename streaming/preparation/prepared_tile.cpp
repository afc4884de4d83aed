/*
 * Prepares the data of one tile from the macro world and the optional site layout, and touches no
 * live entities. PrepareTile builds the height mesh, then vegetation, water plants and rocks, and
 * last the terrain image, timing the stages as it goes. ComposeTileTerrainPixels works in two
 * passes: it classifies the ground into a coarse grid, then uses each cell's class to pick the
 * material whose texels fill the cell's pixels. Results live in locals or in the returned object,
 * so no state is shared between calls.
 */
#include "streaming/preparation/prepared_tile.h"

#include <algorithm>
#include <array>
#include <chrono>

#include "content/dressing/flora/tile_vegetation.h"
#include "worldgen/civilisation/world_sites.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::time_point from, Clock::time_point to) {
    // Counted in nanoseconds first so that fractions survive: 1,500,000 ns gives 1.5.
    return static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(to - from).count()) / 1e6;
}

constexpr int kClassCells = 256;  // classification cells per side: one per half unit

}  // namespace

std::unique_ptr<PreparedTile> PrepareTile(const MacroWorld& macro, const WorldSites* sites, uint64_t worldSeed,
                                          TileCoord tile, const TerrainMaterialSet& materials, uint64_t generation) {
    const Clock::time_point t0 = Clock::now();
    auto prepared = std::make_unique<PreparedTile>();
    prepared->tileData = OriginTileDataFor(worldSeed, tile);
    prepared->generation = generation;
    prepared->heightMesh = std::make_unique<TileHeightMesh>(BuildTileHeightMesh(macro, tile, sites));
    const Clock::time_point t1 = Clock::now();

    // Flora is built, cleared of settlements, dungeon sites and roads, set
    // on the graded ground, and cleared around this tile's and the
    // neighbours' rocks; the water content in between reads none of it.
    TileVegetation vegetation = PrepareTileVegetation(macro, sites, tile);
    prepared->water = PlaceTileAquaticPlants(macro, sites, tile);
    prepared->flora = std::move(vegetation.flora);
    prepared->rocks = std::move(vegetation.rocks);
    const Clock::time_point t2 = Clock::now();

    // Fills the classification and composition times itself; the remaining timings are set
    // afterwards, and floraAndRocks includes the water content.
    prepared->terrainPixels = ComposeTileTerrainPixels(macro, sites, tile, materials, prepared->timings);
    prepared->timings.heightMesh = Milliseconds(t0, t1);
    prepared->timings.floraAndRocks = Milliseconds(t1, t2);
    prepared->timings.whole = Milliseconds(t0, Clock::now());
    return prepared;
}

std::vector<uint8_t> ComposeTileTerrainPixels(const MacroWorld& macro, const WorldSites* sites, TileCoord tile,
                                              const TerrainMaterialSet& materials, TilePrepTimings& timings,
                                              const std::function<void()>& tick) {
    const Clock::time_point start = Clock::now();
    // The classification is the expensive part: once per half-unit cell,
    // reused for the cell's 16 pixels.
    std::vector<uint8_t> grid(static_cast<size_t>(kClassCells) * kClassCells);
    WorldPosition p;
    p.tileX = tile.x;
    p.tileZ = tile.z;
    for (int r = 0; r < kClassCells; ++r) {
        if (r % 8 == 0 && tick) tick();
        // Samples at cell centres, from -63.75 for row 0 to 63.75 for row 255, so no sample falls
        // on the border shared with the next tile.
        p.localZ = (static_cast<float>(r) + 0.5f) * 0.5f - 64.0f;
        for (int c = 0; c < kClassCells; ++c) {
            p.localX = (static_cast<float>(c) + 0.5f) * 0.5f - 64.0f;
            // Without a layout the macro world's own ground classes are used, a smaller range of
            // values than the surface classes.
            const int m = sites ? sites->GroundSurfaceAt(macro, p, nullptr) : macro.GroundClassAt(p);
            grid[static_cast<size_t>(r) * kClassCells + static_cast<size_t>(c)] = static_cast<uint8_t>(m);
        }
    }
    const Clock::time_point classified = Clock::now();

    std::vector<uint8_t> image(kTileImageBytes, 0);
    // Material coordinates depend on x alone across a row.
    std::array<float, kTileImageSize> us{};
    // Local coordinates can stand in for world ones because a tile's 128 units hold exactly 32
    // repeats of 4 units. One repeat spans 32 pixels.
    for (int x = 0; x < kTileImageSize; ++x) us[x] = QuarterFraction((static_cast<float>(x) + 0.5f) * 0.125f - 64.0f);
    for (int y = 0; y < kTileImageSize; ++y) {
        if (y % 64 == 0 && tick) tick();
        const float v = QuarterFraction((static_cast<float>(y) + 0.5f) * 0.125f - 64.0f);
        // Four pixel rows of 0.125 units share one half-unit grid row: y = 0..3 read row 0, y =
        // 1023 reads row 255.
        const uint8_t* cells = &grid[static_cast<size_t>(y / 4) * kClassCells];
        uint8_t* out = &image[static_cast<size_t>(y) * kTileImageSize * 4];
        for (int x = 0; x < kTileImageSize; ++x) {
            // The class is used directly as an index, so the material set needs a slot for every
            // class the classification can return.
            const TerrainPixels& material = materials.materials[cells[x / 4]];
            const int w = material.width;
            const int h = material.height;
            // The size test also covers a pixel buffer shorter than its stated width and height,
            // which the texel copy would otherwise read past.
            if (w <= 0 || h <= 0 || material.pixels.size() < static_cast<size_t>(w) * static_cast<size_t>(h) * 4) {
                continue;  // a missing material leaves its pixels clear
            }
            const float u = us[x];
            // Picks the nearest texel without blending: u = 0.5 in a material 64 wide gives column
            // 32. The min keeps the last column when the product rounds up to w.
            const int column = std::min(w - 1, static_cast<int>(u * static_cast<float>(w)));
            const int row = std::min(h - 1, static_cast<int>(v * static_cast<float>(h)));
            const uint8_t* texel = &material.pixels[(static_cast<size_t>(row) * static_cast<size_t>(w) + column) * 4];
            std::copy(texel, texel + 4, out + static_cast<size_t>(x) * 4);
        }
    }
    const Clock::time_point composed = Clock::now();
    timings.classification = Milliseconds(start, classified);
    timings.composition = Milliseconds(classified, composed);
    return image;
}

}  // namespace vantrel
