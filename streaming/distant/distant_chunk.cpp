/*
 * Builds the simplified far view of one tile: ground facets at three levels of detail, water,
 * buildings and trees. Heights come from the tile's mesh and colours from a 16 x 16 grid of
 * surface classes, which also decides where the coarse levels may merge cells. Trees are placed,
 * thinned around settlements, dungeons and roads, and then set on the ground.
 */
#include "streaming/distant/distant_chunk.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "content/dressing/flora/flora_culling.h"
#include "core/math/tile_data.h"
#include "sites/dungeon/dungeon_macro.h"
#include "sites/settlement/generation/settlement_world_build.h"
#include "sites/settlement/settlement_world.h"
#include "streaming/water/tile_water.h"
#include "worldgen/civilisation/world_sites.h"
#include "worldgen/terrain/macro_world.h"
#include "worldgen/terrain/terrain_queries.h"

namespace vantrel {
namespace {

constexpr int kCells = 16;
// Vertices per side, one more than the cells.
constexpr int kSide = 17;
constexpr float kFarSeaLevel = -2.5f;

using SurfaceClasses = std::array<std::array<uint8_t, kCells>, kCells>;  // [row][column]

// The ground colour of each 8 x 8-unit cell, sampled at the cell's middle:
// the layout's surface, with roads painted over open ground outside cities.
SurfaceClasses SampleSurfaceClasses(const MacroWorld& macro, const WorldSites& sites, TileCoord tile) {
    const SettlementWorld* settlements = SettlementWorldOf(macro);
    SurfaceClasses classes{};
    for (int i = 0; i < kCells; ++i) {
        for (int j = 0; j < kCells; ++j) {
            const WorldPosition p{tile.x, tile.z, -60.0f + 8.0f * static_cast<float>(j), 0.0f,
                                  -60.0f + 8.0f * static_cast<float>(i)};
            int surface = sites.GroundSurfaceAt(macro, p, nullptr);
            // Classes of 3 and up are left alone. Major roads become 3 and others 4, and ground at
            // or below sea level keeps its own class.
            if (surface < 3 && !(settlements && settlements->IsWithinCityGrounds(p))) {
                const int road = sites.RoadKindAt(p, false, 2.0f);
                if (road != 0 && macro.GroundHeight(p, &sites) > kFarSeaLevel) surface = road == 2 ? 3 : 4;
            }
            classes[i][j] = static_cast<uint8_t>(surface);
        }
    }
    return classes;
}

FarFacet Facet(const Vec3& a, const Vec3& b, const Vec3& c, uint8_t colour) {
    return {a, b, c, colour, FarSlopeCode(a, b, c)};
}

// One coarse level: a block of n x n cells of one class becomes a fan of 4n
// triangles around its centre over its whole boundary ring, so neighbouring
// blocks of any level share every edge vertex and never crack; a mixed
// block stays at full detail.
void AppendCoarseLevel(const std::vector<Vec3>& v, const SurfaceClasses& classes, int n, std::vector<FarFacet>& out) {
    // Relies on the mesh storing its vertices row by row, 17 to a row.
    const auto at = [&](int r, int c) -> const Vec3& { return v[static_cast<size_t>(kSide * r + c)]; };
    std::vector<Vec3> ring(static_cast<size_t>(4 * n));
    for (int R = 0; R < kCells; R += n) {
        for (int C = 0; C < kCells; C += n) {
            bool uniform = true;
            for (int r = R; r < R + n && uniform; ++r)
                for (int c = C; c < C + n; ++c) uniform = uniform && classes[r][c] == classes[R][C];
            if (!uniform) {
                for (int r = R; r < R + n; ++r) {
                    for (int c = C; c < C + n; ++c) {
                        out.push_back(Facet(at(r, c), at(r, c + 1), at(r + 1, c + 1), classes[r][c]));
                        out.push_back(Facet(at(r, c), at(r + 1, c + 1), at(r + 1, c), classes[r][c]));
                    }
                }
                continue;
            }
            // Walks the block's border in one direction. Each side contributes its starting corner
            // but not its end, so no vertex appears twice: n = 2 gives 8.
            for (int k = 0; k < n; ++k) {
                ring[static_cast<size_t>(k)] = at(R, C + k);
                ring[static_cast<size_t>(n + k)] = at(R + k, C + n);
                ring[static_cast<size_t>(2 * n + k)] = at(R + n, C + n - k);
                ring[static_cast<size_t>(3 * n + k)] = at(R + n - k, C);
            }
            // Needs an even n that divides 16, so that the middle falls on a vertex and blocks
            // fill the tile.
            const Vec3& centre = at(R + n / 2, C + n / 2);
            const uint8_t colour = classes[R + n / 2][C + n / 2];
            for (size_t k = 0; k < ring.size(); ++k) {
                out.push_back(Facet(centre, ring[k], ring[(k + 1) % ring.size()], colour));
            }
        }
    }
}

// Open sea drawn as 32 triangles instead of a sheet per cell.
std::vector<Vec3> PlainSeaSheet() {
    std::vector<Vec3> sheet;
    sheet.reserve(96);
    for (float z0 = -64.0f; z0 < 64.0f; z0 += 32.0f) {
        for (float x0 = -64.0f; x0 < 64.0f; x0 += 32.0f) {
            const Vec3 a{x0, kFarSeaLevel, z0}, b{x0 + 32.0f, kFarSeaLevel, z0};
            const Vec3 c{x0 + 32.0f, kFarSeaLevel, z0 + 32.0f}, d{x0, kFarSeaLevel, z0 + 32.0f};
            sheet.insert(sheet.end(), {a, b, c, a, c, d});
        }
    }
    return sheet;
}

}  // namespace

// Gives 0 for nearly level ground, otherwise 1 to 8 for the compass direction the slope faces.
uint8_t FarSlopeCode(const Vec3& a, const Vec3& b, const Vec3& c) {
    const Vec3 u{b.x - a.x, b.y - a.y, b.z - a.z};
    const Vec3 w{c.x - a.x, c.y - a.y, c.z - a.z};
    Vec3 n{u.y * w.z - u.z * w.y, u.z * w.x - u.x * w.z, u.x * w.y - u.y * w.x};
    // Turns the normal upward, so the corner order does not affect the code.
    if (n.y < 0.0f) n = {-n.x, -n.y, -n.z};
    if (std::hypot(n.x, n.z) < 0.16f * n.y) return 0;
    // Adding a full turn keeps the angle positive, and with it the remainder below. A normal
    // leaning toward +x gives octant 8 and code 1; one leaning toward +z gives 10 and code 3.
    const double angle = std::atan2(static_cast<double>(n.z), static_cast<double>(n.x)) + 2.0 * std::numbers::pi;
    const auto octant = static_cast<int64_t>(std::floor(angle * 4.0 / std::numbers::pi + 0.5));
    return static_cast<uint8_t>(octant % 8 + 1);
}

std::shared_ptr<const DistantChunk> BuildDistantChunk(const MacroWorld& macro, const WorldSites& sites,
                                                      TileCoord tile) {
    auto chunk = std::make_shared<DistantChunk>();
    chunk->tile = tile;

    const TileHeightMesh mesh = BuildTileHeightMesh(macro, tile, &sites);
    chunk->heights.reserve(mesh.vertices.size());
    float lowest = 1e9f;
    float highest = -1e9f;
    for (const Vec3& v : mesh.vertices) {
        chunk->heights.push_back(v.y);
        lowest = std::min(lowest, v.y);
        highest = std::max(highest, v.y);
    }
    chunk->lowest = lowest;
    chunk->highest = highest;

    const SurfaceClasses classes = SampleSurfaceClasses(macro, sites, tile);
    chunk->fullFacets.reserve(mesh.triangles.size());
    for (const TileHeightMesh::Triangle& t : mesh.triangles) {
        const Vec3& a = mesh.vertices[t.index[0]];
        const Vec3& b = mesh.vertices[t.index[1]];
        const Vec3& c = mesh.vertices[t.index[2]];
        // Finds the cell from the triangle's centroid, since corners are shared between cells.
        // Corners at x = -64, -56 and -56 average -58.67, which falls in cell 0. The clamp guards
        // the tile's borders.
        const auto cell = [](float sum) {
            return std::clamp(static_cast<int>((sum / 3.0f + 64.0f) * 0.125f), 0, kCells - 1);
        };
        chunk->fullFacets.push_back(Facet(a, b, c, classes[cell(a.z + b.z + c.z)][cell(a.x + b.x + c.x)]));
    }
    AppendCoarseLevel(mesh.vertices, classes, 2, chunk->halfFacets);
    AppendCoarseLevel(mesh.vertices, classes, 4, chunk->quarterFacets);

    chunk->water = BuildTileWaterSurface(macro, &sites, tile);
    const bool flatSea = std::all_of(chunk->water.begin(), chunk->water.end(),
                                     [](const Vec3& v) { return v.y == kFarSeaLevel; });
    // all_of is true for an empty list, so dry tiles need the separate check. The highest ground
    // must lie slightly below the sea, or the large triangles could hide or cut through it.
    if (highest < -2.525f && !chunk->water.empty() && flatSea) chunk->water = PlainSeaSheet();

    TileFlora flora{};
    // Only slot 3 is filled; the removal steps take the whole set but find nothing in the others.
    flora[3] = PlaceFloraLayerInTile(macro, OriginTileDataFor(macro.Seed(), tile), FloraLayers()[3]);
    if (const SettlementWorld* settlements = SettlementWorldOf(macro)) {
        RemoveFloraOnSettlements(*settlements, flora);
        chunk->buildings = settlements->BuildingsInTile(tile);
    }
    if (const auto dungeons = DungeonWorldOf(macro)) RemoveFloraNearDungeons(*dungeons, flora);
    CullDressingOnRoads(sites, flora);
    chunk->trees = std::move(flora[3].instances);
    // Done after the removals, so no height is looked up for a tree that was dropped.
    for (FloraInstance& tree : chunk->trees) tree.position.localY = macro.GroundHeight(tree.position, &sites);
    return chunk;
}

}  // namespace vantrel
