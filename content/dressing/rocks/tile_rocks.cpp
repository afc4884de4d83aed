/*
 * Places at most sixteen rocks in a tile, one per cell of a 4 by 4 grid, and removes plants close
 * to rocks. PlaceTileRocks draws a cell's rolls from a hash of the world seed and the cell, then
 * tests the keep limit, the clearances and the ground under the footprint; a failed test leaves
 * the cell empty. It stores nothing between calls, so ClearFloraNearNeighbourRocks can work out
 * the neighbours' rocks again whenever it needs them.
 */
#include "content/dressing/rocks/tile_rocks.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "content/rocks/rock_mesh.h"
#include "core/math/hash.h"
#include "core/math/tile_data.h"
#include "sites/dungeon/dungeon_macro.h"
#include "sites/settlement/generation/settlement_world_build.h"
#include "worldgen/civilisation/world_sites.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {
namespace {

constexpr uint64_t kTagRockMesh = TagValue("ROCKMESH");

// Keeps the top 53 bits, as many as a double holds exactly, so the result lies in [0, 1) and
// cannot round up to 1.
double RockUnitOf(uint64_t h) {
    return static_cast<double>(h >> 11) * 0x1.0p-53;
}

// What keeps rocks and their ground samples away: roads within `roadRadius`,
// settlement and dungeon clearings.
struct RockClearance {
    const MacroWorld& world;
    const WorldSites* sites;
    const SettlementTerrain* settlements;
    const DungeonTerrain* dungeons;

    bool Blocked(const WorldPosition& p, float roadRadius) const {
        if (sites && sites->RoadKindAt(p, false, roadRadius) != 0) return true;
        if (settlements && settlements->ClearingWeight(p, nullptr) > 0.001f) return true;
        if (dungeons && dungeons->ClearingWeight(p, nullptr) > 0.001f) return true;
        return false;
    }
};

}  // namespace

std::vector<RockPlacement> PlaceTileRocks(const MacroWorld& world, const WorldSites* sites, TileCoord tile) {
    std::vector<RockPlacement> rocks;
    WorldPosition origin;
    origin.tileX = tile.x;
    origin.tileZ = tile.z;
    if (!MacroMapUV(origin)) return rocks;
    const uint64_t seed = world.Seed();
    const bool modern = world.Version() >= 3;
    const SettlementWorld* settlementWorld = SettlementWorldOf(world);
    const RockClearance clearance{world, sites, world.Settlements().get(), world.Dungeons().get()};
    const TileData data = OriginTileDataFor(seed, tile);
    // Depends on the seed alone, so the shore wave below runs on unbroken across tile borders.
    const double shorePhase = 6.28 * RockUnitOf(HashMix64(seed));

    for (int64_t i = 0; i < 4; ++i) {
        for (int64_t j = 0; j < 4; ++j) {
            // Cells are numbered across the whole world: column 1 of tile 3 is 13, and column 3 of
            // tile -1 is -1, next to column 0 of tile 0.
            const uint64_t f = TileHash(seed ^ kTagRockMesh, {4 * tile.x + j, 4 * tile.z + i});
            const double keepRoll = RockUnitOf(HashMix64(f));
            // Before version 3 the keep limit is a flat 0.22; later worlds decide once the
            // position is known.
            if (!modern && keepRoll > 0.22) continue;
            const auto variant = static_cast<uint32_t>(HashMix64(f ^ 7) % 5);
            const auto yaw = static_cast<float>(RockUnitOf(HashMix64(f ^ 0x0D)) * 360.0);
            const auto s = static_cast<float>(RockUnitOf(HashMix64(f ^ 0x1D)) * 0.35 + 0.78);
            const auto u1 = static_cast<float>(RockUnitOf(HashMix64(f ^ 0x1F)));
            const auto u2 = static_cast<float>(RockUnitOf(HashMix64(f ^ 0x25)));
            // Jitter stays in the middle 36 percent of a cell: column 0 gives -53.76 to -42.24.
            // Centres in neighbouring columns are thus at least 20.48 apart, more than two of the
            // largest radii, 2 x 7.91.
            const float x = (u1 * 0.36f + static_cast<float>(j) + 0.32f) * 32.0f - 64.0f;
            const float z = (u2 * 0.36f + static_cast<float>(i) + 0.32f) * 32.0f - 64.0f;
            WorldPosition p = origin;
            p.localX = x;
            p.localZ = z;
            if (modern) {
                // Within 5 units of the water level the limit follows a wave: q from 0 to 1 gives
                // 0.06 to 0.44, so rocks gather on some stretches of shore and are rare on others.
                double keep = 0.22;
                if (std::fabs(world.SampleHeight(p) - world.WaterLevel(p)) < 5.0f) {
                    const double q =
                        0.5 * std::sin(p.WorldX() / 113.0 + std::sin(p.WorldZ() / 167.0) + shorePhase) + 0.5;
                    keep = 0.38 * q * q + 0.06;
                }
                if (keepRoll > keep) continue;
            }
            const float R = 7.0f * s;
            if (sites && sites->RoadKindAt(p, false, R + 4.0f) != 0) continue;
            if (settlementWorld &&
                (settlementWorld->ClearingWeight(p, nullptr) > 0.001f || settlementWorld->IsOnQuayOrPier(p, R))) {
                continue;
            }
            if (clearance.dungeons && clearance.dungeons->ClearingWeight(p, nullptr) > 0.001f) continue;
            if (std::fabs(x) > 64.0f - R || std::fabs(z) > 64.0f - R) continue;
            if (data.feature != TileFeature::None) {
                WorldPosition feature = origin;
                feature.localX = data.featurePosition.x;
                feature.localZ = data.featurePosition.z;
                if (WorldPosition::PlanarDistance(p, feature) < R + 12.0) continue;
            }
            float lowest = std::numeric_limits<float>::infinity();
            float highest = -std::numeric_limits<float>::infinity();
            bool ok = true;
            // Samples 25 points, R/2 apart, from -R to R. One point too low or blocked rejects the
            // rock, and ok in the conditions also ends the outer loop.
            for (int k = -2; k <= 2 && ok; ++k) {
                for (int l = -2; l <= 2 && ok; ++l) {
                    WorldPosition q = p;
                    q.Offset({static_cast<float>(l) * R / 2.0f, 0.0f, static_cast<float>(k) * R / 2.0f});
                    const float h = world.GroundHeight(q, sites);
                    const float limit = modern ? world.WaterLevel(q) - 1.2f : 2.0f;
                    if (h <= limit || clearance.Blocked(q, 2.0f)) {
                        ok = false;
                        break;
                    }
                    lowest = std::min(lowest, h);
                    highest = std::max(highest, h);
                }
            }
            if (!ok) continue;
            // The rock's height limits how uneven the ground may be: at scale 1, max_y 5 allows
            // 3.5, while max_y 6 would give 4.2 but is capped at 3.8.
            const float allowed = std::min(0.7f * RockMesh::ForVariant(variant, false).max_y, 3.8f) * s;
            if (highest - lowest > allowed) continue;
            RockPlacement rock;
            rock.position = p;
            // Resting near the lowest sample keeps the downhill side from hanging in the air;
            // higher ground covers part of the base.
            rock.position.localY = lowest + 0.25f;
            rock.yaw = yaw;
            rock.scale = s;
            rock.variant = variant;
            rock.cellHash = f;
            rocks.push_back(rock);
        }
    }
    return rocks;
}

void RemoveFloraNearRocks(const std::vector<RockPlacement>& rocks, TileFlora& flora) {
    if (rocks.empty()) return;
    for (TileFloraLayer& layer : flora) {
        std::erase_if(layer.instances, [&](const FloraInstance& f) {
            const double b = f.radius > 0.0f ? f.radius : f.width * 0.5f;
            for (const RockPlacement& rock : rocks) {
                if (WorldPosition::PlanarDistance(f.position, rock.position) < rock.scale * 7.0 + b) return true;
            }
            return false;
        });
    }
}

void ClearFloraNearNeighbourRocks(const MacroWorld& world, const WorldSites* sites, TileCoord tile, TileFlora& flora) {
    for (int64_t dz = -1; dz <= 1; ++dz) {
        for (int64_t dx = -1; dx <= 1; ++dx) {
            if (dx == 0 && dz == 0) continue;
            TileCoord neighbour;
            if (!TileCoord::CheckedAdd(tile, {dx, dz}, neighbour)) continue;
            // Rock centres come within 10.24 of the border and the largest rock radius is 7.91, so
            // a neighbour's rock can touch a plant here whose radius exceeds 2.33.
            RemoveFloraNearRocks(PlaceTileRocks(world, sites, neighbour), flora);
        }
    }
}

}  // namespace vantrel
