/*
 * Works out the water of one tile: triangles for its surface, seeded plants for its floor, and a
 * test of whether a given height is under water. All of it compares the macro world's ground
 * height with its water level. PlaceTileAquaticPlants builds the surface first, then puts a grid
 * of hashed candidates through a chain of tests, from patch density and depth to clearings and
 * footing. Each random choice comes from a hash of the world seed and world-wide cell numbers, so
 * a tile comes out the same whichever tiles were made before it.
 */
#include "streaming/water/tile_water.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/math/hash.h"
#include "worldgen/civilisation/world_sites.h"
#include "worldgen/terrain/macro_landform.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {

namespace {

// A tile-local point as a normalised position (a corner on the +64 edge
// belongs to the next tile).
WorldPosition At(TileCoord tile, float x, float z) {
    WorldPosition p;
    p.tileX = tile.x;
    p.tileZ = tile.z;
    p.localX = x;
    p.localZ = z;
    p.Normalize();
    return p;
}

struct WaterSample {
    float ground = 0.0f;
    float level = 0.0f;
    bool onMap = false;
};

WaterSample Sample(const MacroWorld& macro, const WorldSites* sites, const WorldPosition& p) {
    return {macro.GroundHeight(p, sites), macro.WaterLevel(p), MacroMapUV(p).has_value()};
}

// Off the macro map ground below the level counts without the 0.025 margin, so the sheet continues
// there, while Wet refuses such points and no plants grow on them.
bool UnderSurface(const WaterSample& s) {
    return s.onMap ? s.ground < s.level - 0.025f : s.ground < s.level;
}

bool Wet(const WaterSample& s) { return s.onMap && s.ground < s.level - 0.025f; }

// Each k gives another draw from the same hash. Within one hash a k must keep a single use, or two
// properties would be tied to each other.
float R(uint64_t h, uint64_t k) { return FinalMixUnit24(h + k); }

// Patch density of aquatic growth at a world point: the strongest of the
// patches of the 3 x 3 32-unit cells around it, at least 0.025.
float PatchDensity(uint64_t seed, double wx, double wz) {
    // floor, not a plain cast: at wx = -1 the cell must be -1, where truncation would give 0 and
    // make cell 0 twice as wide.
    const int64_t cellX = static_cast<int64_t>(std::floor(wx / 32.0));
    const int64_t cellZ = static_cast<int64_t>(std::floor(wz / 32.0));
    double density = 0.025;
    // One ring of cells is enough because a centre lies inside its own cell and the radius stays
    // at or below 22. For a point in cell 0, a centre in cell -2 is at least 32 away.
    for (int64_t cz = cellZ - 1; cz <= cellZ + 1; ++cz) {
        for (int64_t cx = cellX - 1; cx <= cellX + 1; ++cx) {
            // Without the 31, cells (a, b) and (b, a) would share a hash and each cell with cx =
            // cz would hash to the bare seed.
            const uint64_t f = FinalMix64(FinalMix64(static_cast<uint64_t>(cx)) ^
                                          FinalMix64(static_cast<uint64_t>(cz) + 31u) ^ seed);
            if (R(f, 0) < 0.22f) continue;
            const double centreX = (static_cast<double>(cx) + R(f, 1)) * 32.0;
            const double centreZ = (static_cast<double>(cz) + R(f, 2)) * 32.0;
            const double radius = 10.0 + 12.0 * R(f, 3);
            const double strength = 0.65 + 0.3 * R(f, 4);
            const double d = std::hypot(wx - centreX, wz - centreZ);
            // Density stays at full strength over the inner two thirds of the radius and then
            // falls to nothing at the rim. With radius 15, d = 10 gives inner 1/3 and full
            // strength; d = 12 gives inner 0.2 and 0.6 of it.
            const double inner = std::clamp(1.0 - d / radius, 0.0, 1.0);
            density = std::max(density, strength * std::min(1.0, 3.0 * inner));
        }
    }
    return static_cast<float>(density);
}

}  // namespace

// A row's position is its kind, and PlaceTileAquaticPlants picks rows by arithmetic (0 to 5, 6 to
// 19, 12 to 15). Inserting or reordering rows changes which plant each stored kind means.
const std::vector<AquaticPlantKind>& AquaticPlantCatalogue() {
    // A function-local constant: initialised once under the language's
    // thread-safe static initialisation, since the tile worker and the main
    // thread both ask for it.
    static const std::vector<AquaticPlantKind> catalogue = {
        {"kelp_bladder_branch", 1.5f, 0.9609375f},   {"kelp_blade_split", 1.5f, 0.9609375f},
        {"kelp_fan_broad", 1.5f, 0.9609375f},        {"kelp_frond_arch", 1.5f, 0.9609375f},
        {"kelp_ribbon_tall", 1.5f, 0.9609375f},      {"kelp_wiry_sparse", 1.5f, 0.9609375f},
        {"seaweed_feather_frond", 1.5f, 0.9609375f}, {"seaweed_kelp_cluster", 1.5f, 0.9609375f},
        {"seaweed_olive_fan", 1.5f, 0.9609375f},     {"seaweed_red_branches", 1.5f, 0.9609375f},
        {"seaweed_short_tangle", 1.5f, 0.9609375f},  {"seaweed_wide_ribbon", 1.5f, 0.9609375f},
        {"seagrass_curling", 0.35f, 0.921875f},      {"seagrass_short_tuft", 0.35f, 0.84375f},
        {"seagrass_tall_blades", 0.35f, 0.921875f},  {"seagrass_wide_patch", 0.35f, 0.921875f},
        {"anemone_low_olive", 0.45f, 0.921875f},     {"anemone_rust_crown", 0.45f, 0.921875f},
        {"soft_coral_fan", 0.45f, 0.921875f},        {"soft_coral_finger", 0.45f, 0.921875f},
    };
    return catalogue;
}

std::vector<Vec3> BuildTileWaterSurface(const MacroWorld& macro, const WorldSites* sites, TileCoord tile) {
    float b = 8.0f;
    if (const MacroLandform* landform = macro.Landform()) {
        const WorldPosition centre = At(tile, 0.0f, 0.0f);
        // The tile's corners are about 90.5 from its centre, so a reach of 100 from there takes in
        // the whole tile.
        if (HasWater(landform->RiverLevelAt(centre, 100.0f)) || HasWater(landform->LakeLevelAt(centre, 100.0f))) {
            b = 4.0f;
        }
    }
    std::vector<Vec3> out;
    // Steps of 4 and 8 are exact in float, so the loops land on 64 without a sliver cell: 16 x 16
    // cells at 8 units, 32 x 32 at 4.
    for (float z0 = -64.0f; z0 < 64.0f; z0 += b) {
        for (float x0 = -64.0f; x0 < 64.0f; x0 += b) {
            const std::array<std::array<float, 2>, 4> corners = {
                {{x0, z0}, {x0 + b, z0}, {x0 + b, z0 + b}, {x0, z0 + b}}};
            std::array<Vec3, 4> vertex;
            bool wet = false;
            float lowest = 0.0f;
            float highest = 0.0f;
            for (size_t k = 0; k < 4; ++k) {
                // Points on the +64 edge are sampled as positions of the next tile, so both tiles
                // ask for the level at the same place along their common edge.
                const WaterSample s = Sample(macro, sites, At(tile, corners[k][0], corners[k][1]));
                vertex[k] = {corners[k][0], s.level, corners[k][1]};
                wet = wet || UnderSurface(s);
                lowest = k == 0 ? s.level : std::min(lowest, s.level);
                highest = k == 0 ? s.level : std::max(highest, s.level);
            }
            const WaterSample centre = Sample(macro, sites, At(tile, x0 + b / 2.0f, z0 + b / 2.0f));
            // One submerged point of the five keeps the whole cell, so the sheet runs on under the
            // bank at a shore instead of stopping short of it.
            if (!wet && !UnderSurface(centre)) continue;
            // Where different water levels meet (a lake's rim above the
            // sea) the sheet stays flat rather than leaning between them.
            if (highest - lowest > 0.3f) {
                for (Vec3& v : vertex) v.y = centre.level;
            }
            out.insert(out.end(), {vertex[0], vertex[1], vertex[2], vertex[0], vertex[2], vertex[3]});
        }
    }
    return out;
}

TileWaterContent PlaceTileAquaticPlants(const MacroWorld& macro, const WorldSites* sites, TileCoord tile) {
    TileWaterContent content;
    content.surfaceTriangles = BuildTileWaterSurface(macro, sites, tile);
    const std::vector<AquaticPlantKind>& catalogue = AquaticPlantCatalogue();
    const uint64_t seed = macro.Seed();
    const SettlementTerrain* settlements = macro.Settlements().get();
    const DungeonTerrain* dungeons = macro.Dungeons().get();
    // Numbers the candidates across the whole world: tile 1 starts at 64. For negative tiles the
    // unsigned arithmetic wraps in a defined way, so the last candidate of tile -1 is one below
    // candidate 0.
    const uint64_t baseX = 64u * static_cast<uint64_t>(tile.x);
    const uint64_t baseZ = 64u * static_cast<uint64_t>(tile.z);
    for (uint64_t j = 0; j < 64; ++j) {
        for (uint64_t i = 0; i < 64; ++i) {
            const uint64_t h = FinalMix64(FinalMix64(baseX + i) ^ FinalMix64(baseZ + j + 7428995u) ^ seed);
            // Candidates stand 2 units apart from -63 to 63 and move by at most 0.75, so they stay
            // within -63.75 to 63.75 and never leave the tile.
            const float x = 2.0f * static_cast<float>(i) - 63.0f + (R(h, 1) - 0.5f) * 1.5f;
            const float z = 2.0f * static_cast<float>(j) - 63.0f + (R(h, 2) - 0.5f) * 1.5f;
            // The density needs hashing only; terrain is sampled for the
            // candidates that pass it.
            const double wx = static_cast<double>(tile.x) * 128.0 + x;
            const double wz = static_cast<double>(tile.z) * 128.0 + z;
            if (R(h, 3) > PatchDensity(seed, wx, wz)) continue;

            const WorldPosition p = At(tile, x, z);
            const WaterSample here = Sample(macro, sites, p);
            if (!Wet(here)) continue;
            const float depth = here.level - here.ground;
            if (depth < 0.65f || depth > 30.0f) continue;

            // Deeper than 3, about 68 in 100 candidates become kelp (rows 0 to 5); the rest draw
            // from rows 6 to 19. Below a depth of 1.8 the next step replaces that choice with a
            // seagrass, rows 12 to 15.
            uint8_t kind = depth > 3.0f && R(h, 5) < 0.68f ? static_cast<uint8_t>(h % 6)
                                                           : static_cast<uint8_t>(6 + h % 14);
            if (depth < 1.8f) kind = static_cast<uint8_t>(kFirstSeagrassKind + h % 4);
            const AquaticPlantKind& row = catalogue[kind];
            const float scale = (kind < 6 ? 1.2f + 1.5f * R(h, 4) : 0.85f + 0.5f * R(h, 4)) * row.size;
            const float stand = scale * row.standFraction;

            // A kelp with a draw of 0.5 has scale 1.95 * 1.5 = 2.925 and stands about 2.81 tall,
            // so it needs about 3.11 of water to keep its top below the surface.
            if (depth < stand + 0.3f) continue;
            if (sites && sites->RoadKindAt(p, false, 2.0f) != 0) continue;
            if (settlements && settlements->ClearingWeight(p, nullptr) > 0.001f) continue;
            if (dungeons && dungeons->ClearingWeight(p, nullptr) > 0.001f) continue;

            bool footing = true;
            // Looks 0.2 to each side so that no plant overhangs a ledge or pokes out beside a
            // bank. It comes last because it costs up to four more terrain samples.
            for (const auto& [dx, dz] : {std::array<float, 2>{-0.2f, -0.2f}, {0.2f, -0.2f}, {-0.2f, 0.2f}, {0.2f, 0.2f}}) {
                const WaterSample s = Sample(macro, sites, At(tile, x + dx, z + dz));
                if (!Wet(s) || s.level - s.ground < stand + 0.2f || std::fabs(s.ground - here.ground) > 0.45f) {
                    footing = false;
                    break;
                }
            }
            if (!footing) continue;

            AquaticPlant plant;
            plant.position = p;
            // At sets no height, so the foot is put on the ground here.
            plant.position.localY = here.ground;
            plant.width = scale;
            plant.height = scale;
            plant.seed = h;
            plant.kind = kind;
            content.plants.push_back(plant);
        }
    }
    return content;
}

WaterProbeResult WaterProbe(const MacroWorld& macro, const WorldPosition& at, float y, bool skipTest) {
    WaterProbeResult r;
    r.surfaceHeight = macro.WaterLevel(at);
    // Uses the same margin as Wet. With the surface at 10, y = 9.98 is not underwater although
    // depth is 0.02; above the surface depth is negative.
    r.underwater = !skipTest && MacroMapUV(at).has_value() && y < r.surfaceHeight - 0.025f;
    r.y = y;
    r.depth = r.surfaceHeight - y;
    return r;
}

}  // namespace vantrel
