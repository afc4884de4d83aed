/*
 * Builds real water for tiles of one shared generated world and checks it against that world's own
 * heights and levels. PlaceTileAquaticPlants gives surface triangles and plants together,
 * BuildTileWaterSurface the triangles alone. The searches for a river and for dry land walk over
 * tiles until one fits, and a flag fails the test if none did. The probe checks at the end need
 * only a position and a height.
 */
#include "streaming/water/tile_water.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/content/dressing/support/content_test_world.h"
#include "worldgen/terrain/macro_landform.h"

namespace vantrel {
namespace {

WorldPosition Centre(TileCoord t) {
    WorldPosition p;
    p.tileX = t.x;
    p.tileZ = t.z;
    return p;
}

TEST(AquaticPlantCatalogue, TwentyKinds) {
    const auto& catalogue = AquaticPlantCatalogue();
    ASSERT_EQ(catalogue.size(), 20u);
    EXPECT_STREQ(catalogue[0].name, "kelp_bladder_branch");
    EXPECT_STREQ(catalogue[13].name, "seagrass_short_tuft");
    EXPECT_FLOAT_EQ(catalogue[13].standFraction, 0.84375f);
    EXPECT_FLOAT_EQ(catalogue[19].size, 0.45f);
    // The same address on each call: the catalogue is one lasting object, so references into it
    // stay good.
    EXPECT_EQ(&catalogue, &AquaticPlantCatalogue());
}

// One generated world: open sea, a river and dry land, and the plant rules
// on every plant of the sea tiles.
TEST(TileWater, SurfacesAndPlantsFollowTheWater) {
    const testing::ContentTestWorld& w = testing::SharedContentWorld();
    const MacroWorld& macro = *w.macro;

    // Open sea at the map's corner: 8-unit cells, all of them under water.
    const TileCoord sea{-62, -62};
    const TileWaterContent open = PlaceTileAquaticPlants(macro, w.sites.get(), sea);
    // 16 x 16 cells of 8 units cover the 128-unit tile, and each cell is two triangles of three
    // vertices: 256 * 6 = 1536.
    EXPECT_EQ(open.surfaceTriangles.size(), 256u * 6u);
    for (const Vec3& v : open.surfaceTriangles) {
        EXPECT_FLOAT_EQ(v.y, kSeaLevel);
        // Local x starts at -64, so adding 64 counts from the tile's edge: -56 becomes 8,
        // remainder 0.
        EXPECT_EQ(std::fmod(v.x + 64.0f, 8.0f), 0.0f);
    }
    EXPECT_EQ(open, PlaceTileAquaticPlants(macro, w.sites.get(), sea));

    // Plants of the sea tiles along the coast toward the centre.
    size_t plants = 0;
    // Every third tile of the diagonal, from -62 to -2. The cap of 400 is tested between tiles, so
    // the last tile is still checked whole.
    for (int64_t t = -62; t <= 0 && plants < 400; t += 3) {
        for (const AquaticPlant& p : PlaceTileAquaticPlants(macro, w.sites.get(), {t, t}).plants) {
            ++plants;
            const float depth = macro.WaterLevel(p.position) - macro.GroundHeight(p.position, w.sites.get());
            EXPECT_FLOAT_EQ(p.position.localY, macro.GroundHeight(p.position, w.sites.get()));
            EXPECT_GE(depth, 0.65f);
            EXPECT_LE(depth, 30.0f);
            const AquaticPlantKind& kind = AquaticPlantCatalogue()[p.kind];
            // The standing part of a plant stays 0.3 below the surface: height 2 with fraction
            // 0.84375 needs 1.6875 + 0.3 = 1.9875 of water. The 1e-4 allows for float rounding.
            EXPECT_GE(depth, p.height * kind.standFraction + 0.3f - 1e-4f);
            if (p.kind < 6) {
                EXPECT_GT(depth, 3.0f);
            }
            if (depth < 1.8f) {
                EXPECT_TRUE(p.kind >= 12 && p.kind <= 15) << int(p.kind);
            }
            EXPECT_EQ(w.sites->RoadKindAt(p.position, false, 2.0f), 0);
            EXPECT_EQ(p.width, p.height);
        }
    }
    // Without a plant the rules above would pass unchecked.
    EXPECT_GT(plants, 0u);

    // A river tile uses 4-unit cells.
    bool river = false;
    for (int64_t z = -40; z <= 40 && !river; z += 2) {
        for (int64_t x = -40; x <= 40 && !river; x += 2) {
            // A river level at the centre only preselects the tile; its surface may still be
            // empty, and then the search goes on.
            if (!HasWater(macro.Landform()->RiverLevelAt(Centre({x, z}), 100.0f))) continue;
            const std::vector<Vec3> surface = BuildTileWaterSurface(macro, w.sites.get(), {x, z});
            if (surface.empty()) continue;
            river = true;
            EXPECT_LE(surface.size(), 32u * 32u * 6u);
            EXPECT_EQ(surface.size() % 6, 0u);
            bool fine = false;
            // Only the finer grid can give remainder 4: x = -60 lies 4 from the edge, while 8-unit
            // cells give 0.
            for (const Vec3& v : surface) fine = fine || std::fmod(v.x + 64.0f, 8.0f) == 4.0f;
            EXPECT_TRUE(fine);
        }
    }
    EXPECT_TRUE(river);

    // Dry land far from water: nothing.
    bool dry = false;
    for (int64_t x = -20; x <= 20 && !dry; ++x) {
        const WorldPosition c = Centre({x, 5});
        if (!macro.IsDryLand(c) || macro.SampleHeight(c) < 30.0f) continue;
        const TileWaterContent none = PlaceTileAquaticPlants(macro, w.sites.get(), {x, 5});
        dry = none.surfaceTriangles.empty() && none.plants.empty();
    }
    EXPECT_TRUE(dry);

    // With the last argument true the probe denies being underwater but still reports surface and
    // depth: -2.5 - (-6) = 3.5. The two probes below show that a height exactly at the surface is
    // not under water.
    const WaterProbeResult skipped = WaterProbe(macro, Centre(sea), -6.0f, true);
    EXPECT_FALSE(skipped.underwater);
    EXPECT_FLOAT_EQ(skipped.surfaceHeight, kSeaLevel);
    EXPECT_FLOAT_EQ(skipped.depth, 3.5f);
    EXPECT_TRUE(WaterProbe(macro, Centre(sea), -2.6f, false).underwater);
    EXPECT_FALSE(WaterProbe(macro, Centre(sea), -2.5f, false).underwater);
}

}  // namespace
}  // namespace vantrel
