/*
 * Checks the plants and rocks placed on a tile against a generated continent: layer clearances,
 * ground heights, towns, roads, rocks and the map edge. Four tiles, open, forest, city and the
 * origin, go through the same steps. BuildTileFlora gives the raw plant layers, PlaceTileRocks the
 * rocks, and PrepareTileVegetation the combined result after culling. Raw and culled plants obey
 * different rules, so the two results are checked separately. A density test and a small hand-made
 * culling case need no continent.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

#include "content/dressing/flora/flora_culling.h"
#include "content/dressing/flora/tile_flora.h"
#include "content/dressing/flora/tile_vegetation.h"
#include "content/dressing/rocks/tile_rocks.h"
#include "tests/content/dressing/support/content_test_world.h"

namespace vantrel {
namespace {

using testing::ContentTestWorld;
using testing::SharedContentWorld;

// The radius a plant occupies: its own radius when that is positive, otherwise half its width. A
// radius of 0 with width 4 gives 2.
float Footprint(const FloraInstance& f) {
    return f.radius > 0.0f ? f.radius : f.width * 0.5f;
}

// Sets only the tile indices and leaves the local coordinates at their defaults, which stand for
// the tile centre.
WorldPosition CentreOf(TileCoord t) {
    WorldPosition p;
    p.tileX = t.x;
    p.tileZ = t.z;
    return p;
}

// A dry tile away from every town whose centre density is in [lo, hi).
TileCoord WildTile(const ContentTestWorld& w, float lo, float hi) {
    // Scans 81 by 81 tiles in a fixed order and returns the first match, so the same world gives
    // the same tile on every run.
    for (int64_t z = -40; z <= 40; ++z) {
        for (int64_t x = -40; x <= 40; ++x) {
            const WorldPosition c = CentreOf({x, z});
            const float d = FloraDensityAt(w.macro->Seed(), c);
            if (d >= lo && d < hi && w.macro->IsDryLand(c) && w.settlements->SettlementsInTile({x, z}).empty() &&
                w.macro->IsOpenGround(c)) {
                return {x, z};
            }
        }
    }
    // Records a failure without stopping the test, which then continues with a default tile.
    ADD_FAILURE() << "no wild tile with density " << lo << " to " << hi;
    return {};
}

// No plant of a lower layer stands within the two clearances of an unculled
// plant of a higher layer, this tile's or a neighbour's.
void ExpectClearances(const ContentTestWorld& w, TileCoord tile, const TileFlora& flora) {
    const auto& layers = FloraLayers();
    for (int64_t dz = -1; dz <= 1; ++dz) {
        for (int64_t dx = -1; dx <= 1; ++dx) {
            // Neighbouring tiles are placed again from their own data because a plant just across
            // the border can still be too close.
            const TileData data = OriginTileDataFor(w.macro->Seed(), {tile.x + dx, tile.z + dz});
            for (size_t k = 1; k < 4; ++k) {
                // The higher layer is placed on its own, before any culling. Lower layers have to
                // keep clear of plants in it even if those plants are removed later.
                const TileFloraLayer higher = PlaceFloraLayerInTile(*w.macro, data, layers[k]);
                // Visits each pair of layers once, with a always below k: (0,1), (0,2), (1,2),
                // (0,3) and so on.
                for (size_t a = 0; a < k; ++a) {
                    const float e = layers[a].clearance + layers[k].clearance;
                    for (const FloraInstance& low : flora[a].instances) {
                        for (const FloraInstance& high : higher.instances) {
                            // The clearances of both layers add up, with 0.0001 allowed for
                            // rounding. A failure here leaves only this helper, and the calling
                            // test goes on.
                            ASSERT_GE(WorldPosition::PlanarDistance(low.position, high.position), e - 1e-4)
                                << "layer " << a << " under layer " << k << " of tile offset " << dx << "," << dz;
                        }
                    }
                }
            }
        }
    }
}

TEST(FloraDensity, SmoothBoundedAndZeroOffTheMap) {
    const uint64_t seed = 77;
    WorldPosition far = CentreOf({100, 0});
    EXPECT_EQ(FloraDensityAt(seed, far), 0.0f);
    // The range starts inverted so that the first sample can replace both ends.
    float lo = 1.0f, hi = 0.0f;
    WorldPosition p;
    for (int i = 0; i < 2000; ++i) {
        // Walks a slanted line from (-7000, -2000) to about (7593, 4197), whose uneven steps avoid
        // hitting the same spot of the lattice again and again.
        p = WorldPosition::FromWorldXZ(i * 7.3 - 7000.0, i * 3.1 - 2000.0);
        const float d = FloraDensityAt(seed, p);
        lo = std::min(lo, d), hi = std::max(hi, d);
        WorldPosition q = p;
        q.Offset({0.5f, 0.0f, 0.0f});
        EXPECT_LT(std::fabs(FloraDensityAt(seed, q) - d), 0.02f);  // no jumps across the lattice
    }
    // Density must reach exactly zero somewhere along the line, and its peak must lie above 0.5
    // without passing 0.92.
    EXPECT_EQ(lo, 0.0f);
    EXPECT_LE(hi, 0.92f);
    EXPECT_GT(hi, 0.5f);
}

// One continent serves every check: building it is the slow part.
TEST(TileFloraOnAWorld, LayersRocksAndCullingHoldTheirRules) {
    const ContentTestWorld& w = SharedContentWorld();
    const uint64_t seed = w.macro->Seed();
    const TileCoord open = WildTile(w, 0.0f, 0.05f);
    const TileCoord forest = WildTile(w, 0.8f, 1.0f);
    const TileCoord city = testing::FirstCityTile(w);
    size_t rocksSeen = 0;

    for (TileCoord tile : {open, forest, city, TileCoord{0, 0}}) {
        SCOPED_TRACE(::testing::Message() << "tile " << tile.x << "," << tile.z);
        const TileData data = OriginTileDataFor(seed, tile);
        const TileFlora flora = BuildTileFlora(*w.macro, data);
        // The cells visited in each layer do not depend on what the tile contains: open land,
        // forest and city all give the same four counts.
        EXPECT_EQ(flora[0].cellsVisited, 1024u);
        EXPECT_EQ(flora[1].cellsVisited, 64u);
        EXPECT_EQ(flora[2].cellsVisited, 1024u);
        EXPECT_EQ(flora[3].cellsVisited, 256u);

        TileFlora other;
        // Builds the same tile on another thread to show that the result does not depend on the
        // calling thread. The join comes before the comparison, so other is complete when it is
        // read.
        std::thread worker([&] { other = BuildTileFlora(*w.macro, data); });
        worker.join();
        EXPECT_EQ(flora, other);

        ExpectClearances(w, tile, flora);

        for (const TileFloraLayer& layer : flora) {
            for (const FloraInstance& f : layer.instances) {
                EXPECT_EQ(f.position.Tile(), tile);
                // Raw flora stands on the ground height without the sites, hence the null
                // argument. The prepared flora further down is checked against the height with
                // them.
                EXPECT_EQ(f.position.localY, w.macro->GroundHeight(f.position, nullptr));
                // A lone house keeps plants out of a 16 by 16 square around it. Tiles with a
                // settlement are exempt from this check.
                if (data.feature == TileFeature::House && w.settlements->SettlementsInTile(tile).empty()) {
                    EXPECT_FALSE(std::fabs(f.position.localX - data.featurePosition.x) < 8.0f &&
                                 std::fabs(f.position.localZ - data.featurePosition.z) < 8.0f);
                }
                // Inside a walled town plants stand only on free ground.
                if (w.settlements->IsInsideCityWalls(f.position)) {
                    EXPECT_TRUE(w.settlements->IsWalkableSquare(f.position, Footprint(f) + 0.35f));
                }
            }
        }
        // Layer 1 may not place anything inside city walls, whereas trees are allowed there under
        // the rule below.
        for (const FloraInstance& rock : flora[1].instances) {
            EXPECT_FALSE(w.settlements->IsInsideCityWalls(rock.position));
        }
        for (const FloraInstance& tree : flora[3].instances) {
            if (!w.settlements->IsInsideCityWalls(tree.position)) continue;
            bool onPlot = false;
            for (const Settlement& s : w.settlements->settlements) {
                for (const SettlementYard& plot : s.yards) {
                    // Inside the walls a tree has to stand on the centre of a yard, within 0.001.
                    // The yards of all settlements are searched, since the tree does not say which
                    // one it belongs to.
                    onPlot = onPlot || WorldPosition::PlanarDistance(tree.position, plot.centre) < 1e-3;
                }
            }
            EXPECT_TRUE(onPlot);
        }

        // Rocks: the same for every call, inside the tile, off the roads.
        const std::vector<RockPlacement> rocks = PlaceTileRocks(*w.macro, w.sites.get(), tile);
        EXPECT_EQ(rocks, PlaceTileRocks(*w.macro, w.sites.get(), tile));
        for (const RockPlacement& rock : rocks) {
            // A rock reaches 7 units times its scale and must fit wholly inside the tile. At scale
            // 1 the centre may lie up to 57 from the middle along either axis.
            const float reach = 7.0f * rock.scale;
            EXPECT_LE(std::fabs(rock.position.localX), 64.0f - reach);
            EXPECT_LE(std::fabs(rock.position.localZ), 64.0f - reach);
            // Roads must stay 4 units beyond the edge of the rock, not merely clear of its centre.
            EXPECT_EQ(w.sites->RoadKindAt(rock.position, false, reach + 4.0f), 0);
            EXPECT_LE(w.settlements->ClearingWeight(rock.position, nullptr), 0.001f);
            EXPECT_LE(w.dungeons->ClearingWeight(rock.position, nullptr), 0.001f);
            EXPECT_GE(rock.scale, 0.78f);
            EXPECT_LT(rock.scale, 1.13f);
            EXPECT_LT(rock.variant, 5u);
        }
        rocksSeen += rocks.size();

        // The preparation order of a streamed tile.
        const TileVegetation prepared = PrepareTileVegetation(*w.macro, w.sites.get(), tile);
        EXPECT_EQ(prepared.rocks, rocks);
        const TileFlora& culled = prepared.flora;
        for (int64_t dz = -1; dz <= 1; ++dz) {
            for (int64_t dx = -1; dx <= 1; ++dx) {
                // Rocks of the eight neighbours count too. A rock stays inside its own tile but
                // may touch the border, where the footprint of a plant on the other side could
                // overlap it.
                for (const RockPlacement& rock : PlaceTileRocks(*w.macro, w.sites.get(), {tile.x + dx, tile.z + dz})) {
                    for (const TileFloraLayer& layer : culled) {
                        for (const FloraInstance& f : layer.instances) {
                            EXPECT_GE(WorldPosition::PlanarDistance(f.position, rock.position),
                                      rock.scale * 7.0 + Footprint(f));
                        }
                    }
                }
            }
        }
        // The index is an int because the road check takes the layer number along with the plant's
        // size.
        for (int layer = 0; layer < 4; ++layer) {
            for (const FloraInstance& f : culled[static_cast<size_t>(layer)].instances) {
                EXPECT_FALSE(w.sites->IsDressingOnRoad(layer, f.position, f.radius, f.width));
                EXPECT_FALSE(w.settlements->IsPlacementBlocked(f.position, f.radius, f.width));
                // Plants tolerate a dungeon clearing weight of up to 0.9, far more than the 0.001
                // allowed for rocks.
                EXPECT_LE(w.dungeons->ClearingWeight(f.position, nullptr), 0.9f);
                EXPECT_EQ(f.position.localY, w.macro->GroundHeight(f.position, w.sites.get()));
            }
        }
    }
    // Ensures that the rock checks above ran on at least one rock.
    EXPECT_GT(rocksSeen, 0u);

    // Off the map: nothing at all.
    const TileFlora none = BuildTileFlora(*w.macro, OriginTileDataFor(seed, {200, 0}));
    for (const TileFloraLayer& layer : none) {
        // Zero visited cells shows that off the map no cell is even looked at, not just that its
        // plants were dropped.
        EXPECT_EQ(layer.cellsVisited, 0u);
        EXPECT_TRUE(layer.instances.empty());
    }
    EXPECT_TRUE(PlaceTileRocks(*w.macro, w.sites.get(), {200, 0}).empty());
}

TEST(RemoveFloraNearRocks, FootprintOrHalfWidthAgainstTheRockReach) {
    TileFlora flora;
    // Plants differ only in x, radius and width. The rock below keeps its default position, so x
    // alone decides the distance.
    auto plant = [](float x, float radius, float width) {
        FloraInstance f;
        f.position.localX = x;
        f.radius = radius;
        f.width = width;
        return f;
    };
    // The first and third plants go: 8.9 is less than 7 + 2, and 7.4 is less than 7 + 0.5. Width 9
    // would ask for 11.5, so the last plant survives only because a positive radius takes
    // precedence over half the width.
    flora[0].instances = {plant(8.9f, 0.0f, 4.0f), plant(9.1f, 0.0f, 4.0f), plant(7.4f, 0.5f, 9.0f),
                          plant(7.6f, 0.5f, 9.0f)};
    const TileFlora before = flora;
    // An empty rock list must leave the flora untouched.
    RemoveFloraNearRocks({}, flora);
    EXPECT_EQ(flora, before);
    RockPlacement rock;
    rock.scale = 1.0f;  // reaches 7 units
    RemoveFloraNearRocks({rock}, flora);
    ASSERT_EQ(flora[0].instances.size(), 2u);
    EXPECT_EQ(flora[0].instances[0].position.localX, 9.1f);  // 9.1 >= 7 + 2 (half width)
    EXPECT_EQ(flora[0].instances[1].position.localX, 7.6f);  // 7.6 >= 7 + 0.5 (radius)
}

}  // namespace
}  // namespace vantrel
