// tile_dressing_png: writes a top-down picture of one outdoor tile as the
// game prepares and dresses it: the ground (water, roads, farm fields, town
// ground), the flora that survives every culling, the rocks with their hulls,
// and the entities of the outdoor dressing (props, docks, boats, carriages).
//   tile_dressing_png OUT.png [SEED] [VERSION] [open|forest|town|city|harbour|carriage|X,Z]
// 8 pixels per unit; north (-z) at the top.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "content/catalogue/decoration_lookup.h"
#include "content/dressing/flora/tile_vegetation.h"
#include "content/dressing/outdoor/outdoor_dressing.h"
#include "content/dressing/scatter/dressing_entities.h"
#include "content/rocks/rock_entity.h"
#include "core/world/world.h"
#include "sites/dungeon/dungeon_macro.h"
#include "sites/settlement/generation/settlement_world_build.h"
#include "worldgen/civilisation/world_sites.h"
#include "worldgen/terrain/macro_world.h"

namespace {

using namespace vantrel;
using Rgb = std::array<uint8_t, 3>;

constexpr int kScale = 8;  // pixels per unit
// One tile is 128 units wide, so the picture is 1024 pixels square.
constexpr int kSize = 128 * kScale;

// An RGB picture of exactly one tile, black at first. Its drawing methods take positions in tile
// units from -64 to 64, while Put takes pixels and clips, so shapes may hang over the tile's edge.
struct Picture {
    std::vector<uint8_t> pixels = std::vector<uint8_t>(static_cast<size_t>(kSize) * kSize * 3);

    // Serves both axes: -64 gives 0, the tile's centre 512, and 64 gives 1024, which is one past
    // the last pixel and is clipped by Put.
    static double Px(double local) { return (local + 64.0) * kScale; }

    void Put(int x, int y, Rgb c, float alpha = 1.0f) {
        if (x < 0 || y < 0 || x >= kSize || y >= kSize) return;
        uint8_t* p = &pixels[(static_cast<size_t>(y) * kSize + x) * 3];
        // Moves each channel from its present value towards the new one. From 100 towards 200 at
        // alpha 0.5 gives 150, and alpha 1 replaces the value.
        for (int i = 0; i < 3; ++i) p[i] = static_cast<uint8_t>(p[i] + (c[i] - p[i]) * alpha);
    }
    void Disc(double lx, double lz, double r, Rgb c, float alpha = 1.0f) {
        // A radius of at least one pixel keeps very small things visible. Each pixel is visited
        // once, so a translucent disc is blended evenly.
        const double cx = Px(lx), cy = Px(lz), rp = std::max(1.0, r * kScale);
        for (int y = static_cast<int>(cy - rp); y <= static_cast<int>(cy + rp); ++y)
            for (int x = static_cast<int>(cx - rp); x <= static_cast<int>(cx + rp); ++x)
                if ((x + 0.5 - cx) * (x + 0.5 - cx) + (y + 0.5 - cy) * (y + 0.5 - cy) <= rp * rp) Put(x, y, c, alpha);
    }
    void Ring(double lx, double lz, double r, Rgb c) {
        const double cx = Px(lx), cy = Px(lz), rp = r * kScale;
        // 720 steps of half a degree. Neighbouring points stay within a pixel of each other up to
        // a radius of about 114 pixels, or 14 units; larger rings show as dots.
        for (int i = 0; i < 720; ++i) {
            const double a = i * 3.14159265 / 360.0;
            Put(static_cast<int>(cx + rp * std::cos(a)), static_cast<int>(cy + rp * std::sin(a)), c);
        }
    }
    // A filled convex polygon of local (x, z) corners.
    void Polygon(const std::vector<std::array<double, 2>>& corners, Rgb c, float alpha = 1.0f) {
        // Fills row by row: for each row, the leftmost and rightmost crossings with the edges
        // bound the run to paint. This holds for convex shapes only, since a dent would be filled
        // in.
        if (corners.size() < 3) return;
        double minY = 1e9, maxY = -1e9;
        for (auto& k : corners) minY = std::min(minY, Px(k[1])), maxY = std::max(maxY, Px(k[1]));
        for (int y = static_cast<int>(minY); y <= static_cast<int>(maxY); ++y) {
            const double yc = y + 0.5;
            double lo = 1e9, hi = -1e9;
            for (size_t i = 0; i < corners.size(); ++i) {
                const auto& a = corners[i];
                const auto& b = corners[(i + 1) % corners.size()];
                const double ay = Px(a[1]), by = Px(b[1]);
                // Skips edges that don't cross this row. A level edge has both ends on the same
                // side and is skipped too, so the division below never meets a zero.
                if ((yc < ay) == (yc < by)) continue;
                const double x = Px(a[0]) + (yc - ay) / (by - ay) * (Px(b[0]) - Px(a[0]));
                lo = std::min(lo, x), hi = std::max(hi, x);
            }
            // A row without crossings keeps lo = 1e9 and hi = -1e9, so the loop doesn't run. Both
            // values fit an int, which the casts rely on.
            for (int x = static_cast<int>(lo); x <= static_cast<int>(hi); ++x) Put(x, y, c, alpha);
        }
    }
    // A box of size (sx, sz) turned by yaw degrees (the world's yaw box frame).
    void Box(double lx, double lz, double sx, double sz, float yaw, Rgb c, float alpha = 1.0f) {
        const double a = yaw * 3.14159265 / 180.0, co = std::cos(a), si = std::sin(a);
        std::vector<std::array<double, 2>> k;
        for (auto [u, v] : {std::array<double, 2>{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
            const double bx = u * sx / 2, bz = v * sz / 2;
            // Turns the corner by the yaw. At 90 degrees a 4 x 2 box has its corner (2, 1) sent to
            // (1, -2), so the footprint becomes 2 wide and 4 deep, and the box's +x side faces
            // north.
            k.push_back({lx + bx * co + bz * si, lz + bz * co - bx * si});
        }
        Polygon(k, c, alpha);
    }
};

// Gives the colour of one ground point. The first match decides: water, road, farm field, street,
// walkable square, then the plain ground class shaded by height. A null `towns` skips the
// settlement tests.
Rgb Ground(const MacroWorld& m, const WorldSites& sites, const SettlementWorld* towns, const WorldPosition& p) {
    const float h = m.GroundHeight(p, &sites);
    if (h < m.WaterLevel(p)) return {58, 96, 150};
    if (int road = sites.RoadKindAt(p, true, 0.0f)) return road == 2 ? Rgb{150, 140, 120} : Rgb{160, 130, 90};
    if (towns) {
        if (towns->FindFarmFieldAt(p, 0.0f)) return {190, 170, 90};
        if (int street = towns->StreetSurfaceAt(p)) return street == 2 ? Rgb{140, 135, 125} : Rgb{150, 125, 95};
        if (towns->IsWalkableSquare(p, 0.0f)) return {110, 150, 80};
    }
    // The clamp keeps the byte casts below from wrapping: the green of the last colour runs from
    // 115 to 175. A height of 30 gives a shade of 24.
    const int shade = std::clamp(static_cast<int>(h * 0.8f), -20, 40);
    const int ground = m.GroundClassAt(p);
    if (ground == 0) return {static_cast<uint8_t>(185 + shade / 2), 175, 130};
    if (ground == 2) return {static_cast<uint8_t>(125 + shade), static_cast<uint8_t>(120 + shade), 105};
    return {static_cast<uint8_t>(95 + shade), static_cast<uint8_t>(135 + shade), 70};
}

// Turns the last argument into a tile. A comma means explicit coordinates; otherwise the named
// places are tried, and a place this world lacks, like an unknown word, falls through to the
// search for open ground.
TileCoord PickTile(const MacroWorld& m, const SettlementWorld& towns, const std::string& what) {
    size_t comma = what.find(',');
    // stoll throws when either part is not a number; main reports that and returns 1.
    if (comma != std::string::npos) return {std::stoll(what.substr(0, comma)), std::stoll(what.substr(comma + 1))};
    if (what == "harbour" && !towns.pierBoxes.empty()) return towns.pierBoxes.front().centre.Tile();
    for (const TravelStop& stop : towns.travelStops) {
        if (what == "carriage" && stop.port == 0) return stop.pad.Tile();
    }
    for (const Settlement& s : towns.settlements) {
        if (!s.IsCity()) continue;
        if (what == "city") return s.centre.Tile();
        // This is the tile east of the first city's centre tile, not the tile of a separate
        // settlement.
        if (what == "town") return {s.centre.tileX + 1, s.centre.tileZ};
    }
    const bool forest = what == "forest";
    // Scans 81 x 81 tiles row by row from the north-west corner and takes the first that fits,
    // which need not be the nearest to the origin. Density and ground are tested at a single point
    // of each tile.
    for (int64_t z = -40; z <= 40; ++z) {
        for (int64_t x = -40; x <= 40; ++x) {
            WorldPosition c;
            c.tileX = x;
            c.tileZ = z;
            const float d = FloraDensityAt(m.Seed(), c);
            // Forest asks for a density of at least 0.8 and open ground for less than 0.05; tiles
            // between the two suit neither. Water, unsuitable ground and tiles with a settlement
            // are passed over.
            if ((forest ? d >= 0.8f : d < 0.05f) && m.IsDryLand(c) && m.IsOpenGround(c) &&
                towns.SettlementsInTile({x, z}).empty()) {
                return {x, z};
            }
        }
    }
    // Reached when no tile in the scanned square fits; the default tile is drawn then.
    return {};
}

// Paints from the ground upwards: terrain, flora, rocks, then the dressing's entities, each
// covering what came before. Returns 2 for missing arguments and 1 when the picture can't be
// written.
int Run(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(
            stderr, "usage: tile_dressing_png OUT.png [SEED] [VERSION] [open|forest|town|city|harbour|carriage|X,Z]\n");
        return 2;
    }
    const uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 0) : 0x5EED0F3A11CE5EEDull;
    const int32_t version = argc > 3 ? std::atoi(argv[3]) : 5;
    const std::string what = argc > 4 ? argv[4] : "forest";

    MacroWorld macro(seed, version, false);
    const auto sites = std::make_shared<const WorldSites>(macro, CivilisationCounts{});
    const SettlementWorld* towns = BuildSettlementWorld(macro, *sites).get();
    BuildDungeonWorld(macro, *sites, DungeonPlacementLimits{});
    const TileCoord tile = PickTile(macro, *towns, what);

    Picture pic;
    // The ground is sampled once for each 2 x 2 block, a quarter of the lookups that single pixels
    // would take. The sample lies in the block's middle: x = 0 gives 1 / 8 - 64 = -63.875.
    for (int y = 0; y < kSize; y += 2) {
        for (int x = 0; x < kSize; x += 2) {
            WorldPosition p;
            p.tileX = tile.x;
            p.tileZ = tile.z;
            p.localX = (x + 1.0f) / kScale - 64.0f;
            p.localZ = (y + 1.0f) / kScale - 64.0f;
            const Rgb c = Ground(macro, *sites, towns, p);
            for (int j = 0; j < 2; ++j)
                for (int i = 0; i < 2; ++i) pic.Put(x + i, y + j, c);
        }
    }

    const TileVegetation v = PrepareTileVegetation(macro, sites.get(), tile);
    // Indexed by flora layer in the order of the final report: grass and flowers, rock sprites,
    // bushes, trees. Layers are drawn in that order, so trees come out on top.
    const Rgb layerColour[4] = {{150, 210, 100}, {170, 170, 165}, {40, 110, 45}, {20, 70, 30}};
    size_t counts[4] = {};
    for (size_t l = 0; l < 4; ++l) {
        for (const FloraInstance& f : v.flora[l].instances) {
            ++counts[l];
            Rgb c = layerColour[l];
            const DecorationAsset* row = FloraPickListEntry(l, f.variant);
            // Flowers share layer 0 with grass and are told apart by the category of their
            // catalogue row. Without a row the layer's colour stays.
            if (l == 0 && row && std::string(row->category) == "wilderness_flowers") c = {230, 120, 170};
            if (l == 3) pic.Ring(f.position.localX, f.position.localZ, f.width * 0.5f, {30, 90, 40});  // crown
            // A plant with a radius is drawn at that size, so a tree shows its radius as the disc
            // and its full width as the ring. Without one, half the width is used. The least size
            // of 0.25 units is 2 pixels.
            const float r = f.radius > 0 ? f.radius : f.width * 0.5f;
            pic.Disc(f.position.localX, f.position.localZ, std::max(r, 0.25f), c, 0.85f);
        }
    }
    for (const RockPlacement& r : v.rocks) {
        const RockEntity rock(r, false);
        for (const RockPiece& piece : rock.Mesh().pieces) {
            for (const RockFace& face : piece) {
                if (face.normal.y <= 0.0f) continue;  // the top faces cover the piece seen from above
                std::vector<std::array<double, 2>> k;
                for (const Vec3& m : face.vertices) {
                    // The height is set to zero because the picture needs only x and z. Scaling
                    // and turning come before the rock's position is added, so both act around the
                    // rock's own origin.
                    const Vec3 w = rock.RotateToWorld({m.x * r.scale, 0.0f, m.z * r.scale});
                    k.push_back({r.position.localX + w.x, r.position.localZ + w.z});
                }
                // Flatter tops are lighter: a level face gets 170, a nearly upright one about 90.
                // Even with the 5 added to blue this stays within a byte.
                const int shade = static_cast<int>(90 + 80 * face.normal.y);
                pic.Polygon(
                    k, {static_cast<uint8_t>(shade), static_cast<uint8_t>(shade), static_cast<uint8_t>(shade + 5)});
            }
        }
    }

    World world;
    // Set before the dressing call so that the world can answer height questions with the same
    // ground that the picture shows.
    world.groundHeight = [&](const WorldPosition& p) { return macro.GroundHeight(p, sites.get()); };
    const std::vector<EntityID> made =
        DressTileOutdoors(world, tile, TileHash(seed, tile), macro, sites.get(), {64, 48, 40});
    size_t props = 0, boxes = 0;
    for (EntityID id : made) {
        const Entity& e = *world.FindEntity(id);
        Vec3 at;
        // Gives the position relative to this tile. An entity that can't be expressed that way is
        // neither drawn nor counted.
        if (!e.position.InTileFrame(tile, at)) continue;
        if (e.definitionId == kDressingSpriteId) {
            ++props;
            const DecorationAsset* row = FindDecorationAsset(e.visual.material);
            const std::string category = row ? row->category : "";
            const Rgb c = category == "wilderness_rocks"   ? Rgb{235, 235, 225}
                          : category == "wilderness_trees" ? Rgb{120, 230, 60}
                                                           : Rgb{240, 140, 30};
            // Sprites have no footprint to show, so each gets a fixed mark: a 0.7 square turned by
            // 45 degrees, a diamond about 8 pixels across.
            pic.Box(at.x, at.z, 0.7, 0.7, 45.0f, c);
        } else {
            ++boxes;
            const Rgb c = e.visual.kind == 7   ? Rgb{60, 40, 30}
                          : e.visual.kind == 0 ? Rgb{80, 110, 140}
                                               : Rgb{120, 80, 45};
            // Other entities are drawn with their real x and z size and yaw, slightly translucent
            // so that the ground or flora beneath can be made out.
            pic.Box(at.x, at.z, e.scale.x, e.scale.z, e.yaw, c, 0.9f);
        }
    }

    if (!stbi_write_png(argv[1], kSize, kSize, 3, pic.pixels.data(), kSize * 3)) {
        std::fprintf(stderr, "could not write %s\n", argv[1]);
        return 1;
    }
    std::printf(
        "tile %lld,%lld: grass and flowers %zu, rock sprites %zu, bushes %zu, trees %zu, rocks %zu, "
        "props %zu, boxes and colliders %zu\n",
        static_cast<long long>(tile.x), static_cast<long long>(tile.z), counts[0], counts[1], counts[2], counts[3],
        v.rocks.size(), props, boxes);
    return 0;
}

}  // namespace

// Turns an exception from the world builds or from parsing the tile argument into a message and
// exit status 1.
int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tile_dressing_png: %s\n", e.what());
        return 1;
    }
}
