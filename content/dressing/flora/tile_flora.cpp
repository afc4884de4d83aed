/*
 * Places the grass, rocks, bushes and trees of one tile, the same way on every run for a given
 * world. PlaceFloraLayer walks a grid of cells, and hashes of the world seed, layer tag and cell
 * decide where a plant stands and whether it is kept; MakeFloraInstance then gives it a variant,
 * size and radius. BuildTileFlora does this for the four layers, gathers plants of neighbouring
 * tiles near the border, and lets CullOverlappedFlora thin the lower layers. No random state is
 * carried between cells, so a tile can recompute its neighbours' plants by itself.
 */
#include "content/dressing/flora/tile_flora.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "content/catalogue/decoration_lookup.h"
#include "core/math/hash.h"
#include "core/world/flora_spacing.h"
#include "sites/dungeon/dungeon_macro.h"
#include "sites/settlement/generation/settlement_world_build.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {
namespace {

constexpr uint64_t kTagAccept = TagValue("ACCEPT");
constexpr uint64_t kDensityKey = 0x5416000B03080758ull;

// Keeps the upper 53 bits, as many as a double holds exactly, so the result lies in [0, 1) and
// never rounds up to 1.
double UnitOf(uint64_t h) {
    return static_cast<double>(h >> 11) * 0x1.0p-53;
}

// Half-open open ground check for the giant test: on the map, open, and
// clear of settlement and dungeon clearings.
bool GiantGroundClear(const MacroWorld& world, const WorldPosition& p) {
    if (!MacroMapUV(p)) return false;
    if (!world.IsOpenGround(p)) return false;
    // A world without settlements passes this test. The dungeon test below works the same way.
    if (const auto& s = world.Settlements(); s && s->ClearingWeight(p, nullptr) >= 0.01f) return false;
    if (const auto& d = world.Dungeons(); d && d->ClearingWeight(p, nullptr) >= 0.01f) return false;
    return true;
}

// A radius of zero counts as unset and falls back to half the width.
float FootprintOf(const FloraInstance& f) {
    return f.radius > 0.0f ? f.radius : f.width * 0.5f;
}

WorldPosition TileCentre(TileCoord tile) {
    WorldPosition p;
    p.tileX = tile.x;
    p.tileZ = tile.z;
    return p;
}

}  // namespace

// The array index is the layer number used by FloraLayerNumber, the pick lists and TileFlora, so
// the order must not change on its own. Cell sizes must divide 128: sizes 4, 16, 4 and 8 give 32,
// 8, 32 and 16 cells along a side.
const std::array<FloraLayer, 4>& FloraLayers() {
    // Clearances are the shared flora spacing radii of the world model.
    static const std::array<FloraLayer, 4> layers = {{
        {"Grass", "grass_authored", kFloraTagGrass, 4, false, 0.72f, 0.0f, kFloraLayerRadius[0]},
        {"Rock", "rock_authored", kFloraTagRock, 16, false, 0.27f, 0.0f, kFloraLayerRadius[1]},
        {"Bush", "bush_authored", kFloraTagBush, 4, true, 0.28f, 0.02f, kFloraLayerRadius[2]},
        {"Trees", "tree_authored", kFloraTagTrees, 8, true, 0.5f, 0.0f, kFloraLayerRadius[3]},
    }};
    return layers;
}

uint32_t FloraLayerNumber(const FloraLayer& layer) {
    switch (layer.tag) {
        case kFloraTagTrees: return 3;
        case kFloraTagBush: return 2;
        case kFloraTagRock: return 1;
        default: return 0;
    }
}

// Smooth noise over the whole map: hashed values at the corners of a grid with 384-unit spacing
// are blended across each square. It depends on the world seed and position alone, so neighbouring
// tiles agree along their border. Off the map it is 0.
float FloraDensityAt(uint64_t worldSeed, const WorldPosition& p) {
    const auto uv = MacroMapUV(p);
    if (!uv) return 0.0f;
    const double gx = (uv->u - 0.5) * 16384.0 / 384.0;
    const double gz = (uv->v - 0.5) * 16384.0 / 384.0;
    // floor and not a plain cast, because the grid is centred on the map and half of it has
    // negative coordinates. For u = 0.6, gx is about 4.27, so ix = 4 and fx = 0.27.
    const auto ix = static_cast<int64_t>(std::floor(gx));
    const auto iz = static_cast<int64_t>(std::floor(gz));
    const uint64_t k = worldSeed ^ kDensityKey;
    const double h00 = UnitOf(TileHash(k, {ix, iz}));
    const double h10 = UnitOf(TileHash(k, {ix + 1, iz}));
    const double h01 = UnitOf(TileHash(k, {ix, iz + 1}));
    const double h11 = UnitOf(TileHash(k, {ix + 1, iz + 1}));
    const double fx = gx - static_cast<double>(ix);
    const double fz = gz - static_cast<double>(iz);
    // Smoothstep weights have zero slope at both ends, which hides the grid lines in the blended
    // density.
    const double sx = (3.0 - 2.0 * fx) * fx * fx;
    const double sz = (3.0 - 2.0 * fz) * fz * fz;
    const double value = (h01 + (h11 - h01) * sx) * sz + (h00 + (h10 - h00) * sx) * (1.0 - sz);
    // Stretches the middle of the noise: 0.28 and below gives 0, 0.53 gives 0.46 after the last
    // factor, and 0.78 and above gives the maximum of 0.92.
    const double d = std::clamp((value - 0.28) * 2.0, 0.0, 1.0);
    return static_cast<float>(d * 0.92);
}

// Takes p as it is, so the caller sets the ground height first. The same seed serves the variant
// and both scale rolls, which lets CullDressingOnRoads roll the normal size again later.
FloraInstance MakeFloraInstance(const MacroWorld& world, const WorldPosition& p, const FloraLayer& layer, uint64_t seed,
                                bool settlement, int64_t cellX, int64_t cellZ) {
    const uint32_t number = FloraLayerNumber(layer);
    const float density = FloraDensityAt(world.Seed(), p);
    const uint32_t variant = ChooseFloraVariant(number, seed, density, settlement);
    const DecorationAsset& row = *FloraPickListEntry(number, variant);
    float scale = row.RollScale(seed, false);
    bool giant = false;
    float radius = 0.0f;
    if (number == 3 && !settlement && row.can_be_giant) {
        const float g = row.RollScale(seed, true);
        if (g > scale) {
            // Half the giant's width. Nine points over that square must be clear, or the tree
            // keeps its normal scale.
            const float h = g * row.width * 0.5f;
            bool clear = true;
            for (float dx : {-h, 0.0f, h}) {
                for (float dz : {-h, 0.0f, h}) {
                    WorldPosition q = p;
                    q.Offset({dx, 0.0f, dz});  // a failed move tests p itself
                    clear = clear && GiantGroundClear(world, q);
                }
            }
            if (clear) {
                giant = true;
                scale = g;
                radius = std::min(4.3f, g * row.base_size * 0.03f + 0.8f);
            }
        }
    }
    if (!giant) {
        if (number == 3 && !settlement) {
            // With scale 1.2 and base_size 20 the trunk radius is 0.72 + 0.8 = 1.52. Settlement
            // trees take the other branch and keep their full width clear.
            radius = std::min(4.3f, scale * row.base_size * 0.03f + 0.8f);  // a trunk, not the crown
        } else {
            // The wider side of an off-centre picture counts: pivot_x 0.3, width 2 and scale 1.5
            // give 0.7 * 3 = 2.1.
            radius = std::max(1.0f - row.pivot_x, row.pivot_x) * row.width * scale;
        }
    }
    FloraInstance f;
    f.position = p;
    f.width = row.width * scale;
    f.height = row.height * scale;
    f.cellX = cellX;
    f.cellZ = cellZ;
    f.seed = seed;
    // Stored in 8 bits and used later to find the row again, so a pick list must not outgrow 256
    // entries.
    f.variant = static_cast<uint8_t>(variant);
    f.radius = radius;
    return f;
}

// The bounds are inclusive and in the local frame of `tile`, which runs from -64 to 64. They
// filter finished positions and do not influence the hashes, so a narrow strip yields the same
// plants there as a full pass.
TileFloraLayer PlaceFloraLayer(const MacroWorld& world, const TileData& tile, const FloraLayer& layer, float minX,
                               float maxX, float minZ, float maxZ) {
    TileFloraLayer result;
    const WorldPosition centre = TileCentre(tile.coord);
    if (!MacroMapUV(centre) || layer.cellSize <= 0 || 128 % layer.cellSize != 0) return result;
    const uint32_t number = FloraLayerNumber(layer);
    const bool trees = number == 3;
    const SettlementWorld* settlements = SettlementWorldOf(world);
    const int64_t n = 128 / layer.cellSize;
    const double cell = layer.cellSize;
    const uint64_t key = layer.tag ^ world.Seed();
    const bool house = tile.feature == TileFeature::House;
    const bool marker = tile.feature == TileFeature::StoneMarker;

    // Dereferences settlements, so it may be called just where that pointer is known to be set;
    // both uses below are guarded that way.
    auto keepOnSettlementGround = [&](const FloraInstance& f) {
        return settlements->IsWalkableSquare(f.position, FootprintOf(f) + 0.35f);
    };

    for (int64_t j = 0; j < n; ++j) {
        for (int64_t i = 0; i < n; ++i) {
            ++result.cellsVisited;
            // Cells are numbered across the whole world, so the hash differs from tile to tile.
            const int64_t cellX = n * tile.coord.x + i;
            const int64_t cellZ = n * tile.coord.z + j;
            const uint64_t t = TileHash(key, {cellX, cellZ});
            // Jitter keeps the plant within 0.1 to 0.9 of its cell. With cell size 8, i = 3 and jx
            // = 0.5, x is 3.5 * 8 - 64 = -36.
            const double jx = 0.1 + 0.8 * UnitOf(HashMix64(t ^ 0x58));
            const double jz = 0.1 + 0.8 * UnitOf(HashMix64(t ^ 0x5A));
            const auto x = static_cast<float>((static_cast<double>(i) + jx) * cell - 64.0);
            const auto z = static_cast<float>((static_cast<double>(j) + jz) * cell - 64.0);
            if (x < minX || x > maxX || z < minZ || z > maxZ) continue;
            WorldPosition p = centre;
            p.localX = x;
            p.localZ = z;
            const float density = layer.useDensity ? FloraDensityAt(world.Seed(), p) : 0.0f;
            const bool onSettlementGround = settlements && settlements->IsWalkableSquare(p, 0.0f);
            // Inside city walls plants need walkable ground and trees are left out; outside them
            // trees still avoid settlement ground. Trees on settlement ground therefore come
            // solely from the yards handled below.
            if (settlements && settlements->IsInsideCityWalls(p)) {
                if (!onSettlementGround || trees) continue;
            } else if (trees && onSettlementGround) {
                continue;
            }
            double a = 0.0;
            if (onSettlementGround) {
                a = number == 0 ? 0.85 : number == 2 ? 0.55 : 0.0;
            } else if (trees) {
                // Trees keep a base chance of 0.075 where density is 0, so open land has a few.
                // With acceptance 0.5, the top density of 0.92 gives about 0.47.
                a = std::clamp((static_cast<double>(layer.acceptance) - 0.075) * density + 0.075, 0.0, 1.0);
            } else if (layer.useDensity) {
                a = density < layer.minimumDensity
                        ? 0.0
                        : std::clamp(static_cast<double>(density) * layer.acceptance, 0.0, 1.0);
            } else {
                a = layer.acceptance;
            }
            // The strict comparison means a chance of 0 rejects even a draw of exactly 0. It
            // stands before the ground queries, so rejected cells skip them.
            if (!(UnitOf(HashMix64(t ^ kTagAccept)) < a)) continue;
            if (!world.IsOpenGround(p)) continue;
            const float fx = std::fabs(x - tile.featurePosition.x);
            const float fz = std::fabs(z - tile.featurePosition.z);
            if (house && fx < 8.0f && fz < 8.0f) continue;
            if (marker && fx < 3.0f && fz < 3.0f) continue;
            p.localY = world.GroundHeight(p, nullptr);
            FloraInstance f = MakeFloraInstance(world, p, layer, t, onSettlementGround, cellX, cellZ);
            if (onSettlementGround && !keepOnSettlementGround(f)) continue;
            result.instances.push_back(f);
        }
    }

    // Green plots of towns: a tree in the middle, bushes in two corners.
    if (settlements && (trees || number == 2)) {
        const int kinds = trees ? 1 : 2;
        for (const Settlement& settlement : settlements->settlements) {
            for (const SettlementYard& plot : settlement.yards) {
                for (int k = 0; k < kinds; ++k) {
                    // Seeded from the plot's own key, so the planting does not depend on the order
                    // of settlements or yards.
                    const uint64_t seed = HashMix64((static_cast<uint64_t>(k) + 91) ^ layer.tag ^ plot.key);
                    WorldPosition p = plot.centre;
                    if (!trees) {
                        const float sign = k == 0 ? 1.0f : -1.0f;
                        // Two opposite corners, 2 units in from each edge: a plot 20 by 12 gets
                        // bushes at (8, 4) and (-8, -4) from its centre.
                        p.Offset({sign * (plot.width / 2.0f - 2.0f), 0.0f, sign * (plot.depth / 2.0f - 2.0f)});
                    }
                    // A plot may cross a tile border; its plant belongs to the tile it stands in,
                    // which avoids duplicates.
                    if (p.Tile() != tile.coord) continue;
                    if (p.localX < minX || p.localX > maxX || p.localZ < minZ || p.localZ > maxZ) continue;
                    p.localY = world.GroundHeight(p, nullptr);
                    FloraInstance f =
                        MakeFloraInstance(world, p, layer, seed, true, n * tile.coord.x, n * tile.coord.z);
                    if (keepOnSettlementGround(f)) result.instances.push_back(f);
                }
            }
        }
    }
    return result;
}

TileFloraLayer PlaceFloraLayerInTile(const MacroWorld& world, const TileData& tile, const FloraLayer& layer) {
    return PlaceFloraLayer(world, tile, layer, -64.0f, 64.0f, -64.0f, 64.0f);
}

// Layer 0 stays empty in the positions, so grass displaces nothing, and layer 3 is not thinned, so
// trees stay. Positions come from the reference and not from the lists being thinned, so a plant
// removed here still counts against others and the loop order does not matter.
void CullOverlappedFlora(TileFlora& tile, const std::array<std::vector<FloraInstance>, 4>& reference) {
    std::array<std::vector<WorldPosition>, 4> positions;
    for (size_t k = 1; k < 4; ++k) {
        positions[k].reserve(reference[k].size());
        for (const FloraInstance& f : reference[k]) positions[k].push_back(f.position);
    }
    std::array<std::span<const WorldPosition>, kFloraLayerCount> spans;
    for (size_t k = 0; k < 4; ++k) spans[k] = positions[k];
    for (int a = 0; a < 3; ++a) {
        std::erase_if(tile[static_cast<size_t>(a)].instances,
                      [&](const FloraInstance& f) { return FloraLayerConflict(a, spans, f.position); });
    }
}

TileFlora BuildTileFlora(const MacroWorld& world, const TileData& tile) {
    TileFlora result;
    if (!MacroMapUV(TileCentre(tile.coord))) return result;
    const auto& layers = FloraLayers();
    std::array<std::vector<FloraInstance>, 4> reference;
    for (size_t l = 0; l < 4; ++l) {
        const FloraLayer& layer = layers[l];
        result[l] = PlaceFloraLayer(world, tile, layer, -64.0f, 64.0f, -64.0f, 64.0f);
        if (l == 0) continue;
        // Copied before any thinning, because the neighbours' plants added below are unthinned
        // too.
        reference[l] = result[l].instances;
        float reach = 0.0f;
        // The largest sum of this layer's clearance and that of a lower one, used as the width of
        // the border strip to search.
        for (size_t k = 0; k < l; ++k) reach = std::max(reach, layer.clearance + layers[k].clearance);
        for (int64_t dj = -1; dj <= 1; ++dj) {
            for (int64_t di = -1; di <= 1; ++di) {
                if (di == 0 && dj == 0) continue;
                TileCoord neighbour;
                // At the limit of the tile coordinates a neighbour may not exist, and it is
                // skipped.
                if (!TileCoord::CheckedAdd(tile.coord, {di, dj}, neighbour)) continue;
                const TileData data = OriginTileDataFor(world.Seed(), neighbour);
                // Shifts this tile's bounds into the neighbour's frame. For di = 1 the window ends
                // at 64 - 128 + reach, so it covers the strip of the neighbour that touches this
                // tile.
                const float ox = -128.0f * static_cast<float>(di);
                const float oz = -128.0f * static_cast<float>(dj);
                const TileFloraLayer theirs =
                    PlaceFloraLayer(world, data, layer, -64.0f + ox - reach, 64.0f + ox + reach, -64.0f + oz - reach,
                                    64.0f + oz + reach);
                for (const FloraInstance& f : theirs.instances) {
                    Vec3 local;
                    // Brings the plant back into this tile's frame for the distance test; one that
                    // cannot be expressed there is dropped.
                    if (!f.position.InTileFrame(tile.coord, local)) continue;
                    if (std::fabs(local.x) < 64.0f + reach && std::fabs(local.z) < 64.0f + reach) {
                        reference[l].push_back(f);
                    }
                }
            }
        }
    }
    CullOverlappedFlora(result, reference);
    return result;
}

}  // namespace vantrel
