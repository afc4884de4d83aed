/*
 * Checks how dungeon clearings flatten the macro height map: the falloff curve by itself, then a
 * levelling pass over a flat world. The expected height of a sample is recomputed from its
 * distance to the clearing, so the sample loop relies on the curve the first test pins down. The
 * levelling call also attaches the clearing source to the world, and a world that has one keeps
 * its heights on a later call.
 */
#include "worldgen/civilisation/site_terrain_shaping.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vantrel {
namespace {

// Clearings answered the way the dungeon world does: the first site within
// radius + margin, weighted by ClearingBlendWeight.
struct Clearings : DungeonTerrain {
    std::vector<DungeonClearing> sites;
    float radius = 24.0f;
    float margin = 24.0f;
    // Overlapping sites do not add up: the earlier one in the list wins. Height may be null, and
    // stays unwritten when no site is in reach.
    float ClearingWeight(const WorldPosition& p, float* height) const override {
        for (const DungeonClearing& site : sites) {
            const double d = WorldPosition::PlanarDistance(p, site.centre);
            if (d >= static_cast<double>(radius + margin)) continue;
            if (height != nullptr) *height = site.centre.localY;
            return ClearingBlendWeight(d, radius, margin);
        }
        return 0.0f;
    }
};

// Index 0 lies on the map's low edge and 2047 on the high edge, so neighbours are kMacroMapSize /
// 2047 apart.
double SampleWorld(int index) { return (index / 2047.0 - 0.5) * kMacroMapSize; }

DungeonClearing ClearingAt(double x, double z, float y) {
    DungeonClearing c{WorldPosition::FromWorldXZ(x, z)};
    c.centre.localY = y;
    return c;
}

TEST(SiteTerrainShapingTest, BlendWeightsAt24_36And48Units) {
    // Between 24 and 48 the values follow a smoothstep of t = (48 - d) / 24: at 30 units t is
    // 0.75, and 3 * 0.5625 - 2 * 0.421875 = 0.84375.
    const struct {
        double distance;
        float weight;
    } cases[] = {{0, 1.0f}, {24, 1.0f}, {30, 0.84375f}, {36, 0.5f}, {42, 0.15625f}, {48, 0.0f}, {60, 0.0f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(ClearingBlendWeight(c.distance, 24.0f, 24.0f), c.weight) << c.distance;
}

TEST(SiteTerrainShapingTest, ClearingsLevelTheMapOnceAndKeepToTheMap) {
    MacroWorld world(1, 1, true);  // a flat map of height 0
    auto clearings = std::make_shared<Clearings>();
    // One clearing at height 10 in the open, one at the map's corner.
    clearings->sites = {ClearingAt(SampleWorld(1000), SampleWorld(1000), 10.0f), ClearingAt(-8190.0, -8190.0, 4.0f)};
    LevelDungeonClearings(world, clearings, clearings->sites, 24.0f, 24.0f);
    ASSERT_EQ(world.Dungeons().get(), clearings.get());

    int exact = 0;
    int blended = 0;
    for (int r = 990; r <= 1010; ++r) {
        for (int c = 990; c <= 1010; ++c) {
            const double d = WorldPosition::PlanarDistance(WorldPosition::FromWorldXZ(SampleWorld(c), SampleWorld(r)),
                                                           clearings->sites[0].centre);
            const float h = world.HeightSample(r, c);
            if (d <= 24.0) {
                EXPECT_EQ(h, 10.0f);
                ++exact;
            } else if (d >= 48.0) {
                EXPECT_EQ(h, 0.0f);
            } else {
                EXPECT_FLOAT_EQ(h, 10.0f * ClearingBlendWeight(d, 24.0f, 24.0f));
                ++blended;
            }
        }
    }
    // Guards against a loop that met too few clearing samples to prove anything.
    EXPECT_GT(exact, 20);
    EXPECT_GT(blended, 20);
    EXPECT_EQ(world.HeightSample(0, 0), 4.0f);  // the corner site levels what lies on the map

    // A second levelling changes nothing.
    auto other = std::make_shared<Clearings>();
    other->sites = {ClearingAt(SampleWorld(1000), SampleWorld(1000), -30.0f)};
    LevelDungeonClearings(world, other, other->sites, 24.0f, 24.0f);
    EXPECT_EQ(world.Dungeons().get(), clearings.get());
    EXPECT_EQ(world.HeightSample(1000, 1000), 10.0f);
}

}  // namespace
}  // namespace vantrel
