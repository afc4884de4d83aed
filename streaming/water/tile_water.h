#pragma once

#include <cstdint>
#include <vector>

#include "core/math/tile_coord.h"
#include "core/math/vec3.h"
#include "core/math/world_position.h"

namespace vantrel {

class MacroWorld;
class WorldSites;

// One row of the aquatic plant catalogue.
struct AquaticPlantKind {
    const char* name;     // texture folder: frames are "underwater/<name>/<0..7>"
    float size;           // base size in units
    float standFraction;  // share of the quad above the sea floor; the rest is sunk
};

// The 20 kinds: 0-5 kelps, 6-11 seaweeds, 12-15 seagrasses, 16-19 anemones
// and soft corals. Built once, on first use, from any thread; never changed.
const std::vector<AquaticPlantKind>& AquaticPlantCatalogue();

inline constexpr uint8_t kFirstSeagrassKind = 12;

// One placed plant.
struct AquaticPlant {
    WorldPosition position;  // foot: local y = the ground height there
    float width = 0.0f;      // = the plant's scale
    float height = 0.0f;
    uint64_t seed = 0;  // the candidate hash; thinning, distance and sway phase come from it
    uint8_t kind = 0;   // catalogue row

    friend bool operator==(const AquaticPlant&, const AquaticPlant&) = default;
};

// The water of one tile: its surface triangles (three vertices each, x and
// z from the tile centre in -64..64, y the absolute water height) and the
// plants on its floor. Made on the tile worker, carried by the prepared and
// the resident tile.
struct TileWaterContent {
    std::vector<AquaticPlant> plants;
    std::vector<Vec3> surfaceTriangles;

    friend bool operator==(const TileWaterContent&, const TileWaterContent&) = default;
};

struct WaterProbeResult {
    bool underwater = false;
    float surfaceHeight = 0.0f;
    float y = 0.0f;      // the height tested
    float depth = 0.0f;  // surfaceHeight - y
};

// Everything here is a pure function of read-only worlds, safe on the tile
// worker, the distant-landscape worker and the main thread at once. `sites`
// (may be null) grades the ground along roads.

// Flat sheets over every 8-unit cell (4-unit within 100 units of a river or
// lake) where the centre or a corner lies under water; empty on dry land.
std::vector<Vec3> BuildTileWaterSurface(const MacroWorld& macro, const WorldSites* sites, TileCoord tile);

// The surface and the seeded plants of a tile.
TileWaterContent PlaceTileAquaticPlants(const MacroWorld& macro, const WorldSites* sites, TileCoord tile);

// Whether height y at `at` is more than 0.025 below the water surface (never
// with skipTest, nor off the macro map); the surface height and depth always.
WaterProbeResult WaterProbe(const MacroWorld& macro, const WorldPosition& at, float y, bool skipTest);

}  // namespace vantrel
