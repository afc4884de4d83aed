/*
 * Exercises the rules that decide where a settlement may stand: distance to sites already placed,
 * dry and gentle ground, and reach from the main landmass. Each test sets up an analytic terrain,
 * wraps it in a LayoutBench and passes the bench's context to the placement functions. AddSite
 * grows the layout behind that context, which affects later spacing checks and the next index.
 */
#include "worldgen/civilisation/site_placement.h"

#include <gtest/gtest.h>

#include "core/math/hash.h"
#include "tests/worldgen/layout_fixture.h"
#include "worldgen/civilisation/site_names.h"

namespace vantrel {
namespace {

using testing::InDisc;
using testing::LayoutBench;
using testing::SyntheticTerrain;

WorldPosition PlacementAt(double x, double z) { return WorldPosition::FromWorldXZ(x, z); }

SyntheticTerrain BigIsland() {
    SyntheticTerrain terrain;
    terrain.dry = [](double x, double z) { return InDisc(x, z, 0, 0, 2600); };
    return terrain;
}

TEST(SitePlacementTest, SpacingDependsOnBothKinds) {
    LayoutBench bench(BigIsland());
    const struct {
        WorldSiteKind existing;
        WorldSiteKind added;
        double spacing;
    } cases[] = {
        {WorldSiteKind::City, WorldSiteKind::City, 1500},      {WorldSiteKind::City, WorldSiteKind::Village, 450},
        {WorldSiteKind::Inn, WorldSiteKind::City, 450},        {WorldSiteKind::Castle, WorldSiteKind::Castle, 300},
        {WorldSiteKind::Castle, WorldSiteKind::Village, 265},  {WorldSiteKind::Village, WorldSiteKind::Temple, 230},
    };
    for (const auto& c : cases) {
        // Drops the previous case's site, which would otherwise take part in this case's distance
        // check.
        bench.layout->sites.clear();
        // Starting at -800 keeps the widest case inland: 1500 units on, the probe stands at x =
        // 700. The distance itself is allowed, 0.1 less is refused.
        WorldPosition placed = PlacementAt(-800, 0);
        AddSite(*bench.ctx, c.existing, placed, -1);
        const WorldSiteKind probe = c.added;
        EXPECT_TRUE(CheckSiteSpacing(*bench.ctx, PlacementAt(-800 + c.spacing, 0), probe)) << c.spacing;
        EXPECT_FALSE(CheckSiteSpacing(*bench.ctx, PlacementAt(-800 + c.spacing - 0.1, 0), probe)) << c.spacing;
    }
}

TEST(SitePlacementTest, GroundChecksNeedDrySquaresAndRings) {
    LayoutBench bench(BigIsland());
    // A city needs dry land 1100 units around; a village 48.
    EXPECT_TRUE(IsSettleableTerrain(bench.terrain, PlacementAt(0, 0), true));
    // 1600 + 1100 = 2700 passes the shore at 2600. The village probes fall on either side of it
    // too: 2500 + 48 = 2548 is dry, 2570 + 48 = 2618 is not.
    EXPECT_FALSE(IsSettleableTerrain(bench.terrain, PlacementAt(1600, 0), true));
    EXPECT_TRUE(IsSettleableTerrain(bench.terrain, PlacementAt(2500, 0), false));
    EXPECT_FALSE(IsSettleableTerrain(bench.terrain, PlacementAt(2570, 0), false));
    // The village square reaches 80 units: dry at 2500 only with its corners.
    EXPECT_FALSE(IsSuitableSiteGround(*bench.ctx, PlacementAt(2540, 0), WorldSiteKind::Village));
    EXPECT_TRUE(IsSuitableSiteGround(*bench.ctx, PlacementAt(2000, 0), WorldSiteKind::Village));
    EXPECT_TRUE(IsCityRoadNode(*bench.ctx, PlacementAt(0, 0)));
    EXPECT_FALSE(IsCityRoadNode(*bench.ctx, PlacementAt(0, 2000)));  // gate approach at 2448 leaves the dry ring

    struct SteepTerrain : SyntheticTerrain {
        float SlopeAt(const WorldPosition&) const override { return 0.27f; }
    } steep;
    EXPECT_FALSE(IsSettleableTerrain(steep, PlacementAt(0, 0), false));
}

TEST(SitePlacementTest, OffNetworkIslandFailsEveryCheckButTerrain) {
    SyntheticTerrain terrain;
    terrain.version = 1;
    // The larger disc ends at x = -400 and the islet starts at 1600, with 2000 units of water
    // between. The islet has room enough for a village, so the refusals come from its being cut
    // off.
    terrain.dry = [](double x, double z) { return InDisc(x, z, -3000, 0, 2600) || InDisc(x, z, 3000, 0, 1400); };
    LayoutBench bench(terrain);
    const WorldPosition islet = PlacementAt(3000, 0);
    EXPECT_TRUE(IsSettleableTerrain(bench.terrain, islet, false));
    EXPECT_FALSE(IsSuitableSiteGround(*bench.ctx, islet, WorldSiteKind::Village));
    EXPECT_FALSE(CheckSiteSpacing(*bench.ctx, islet, WorldSiteKind::Village));
    EXPECT_FALSE(IsCityRoadNode(*bench.ctx, islet));
}

TEST(SitePlacementTest, ShoreCitiesKeepTheirGateLandward) {
    SyntheticTerrain terrain = BigIsland();
    terrain.shores = {ShoreSite{PlacementAt(0, 2000), +1, 1, 600, true}, ShoreSite{PlacementAt(500, -2000), -1, 1, 600, true}};
    LayoutBench bench(terrain);
    bench.ctx->cities = {PlacementAt(0, 2000), PlacementAt(0, 0)};
    EXPECT_EQ(ShoreSideAt(*bench.ctx, PlacementAt(0.005, 2000)), 1);
    EXPECT_EQ(ShoreSideAt(*bench.ctx, PlacementAt(0.02, 2000)), 0);
    EXPECT_EQ(ShoreSideAt(*bench.ctx, PlacementAt(500, -2000)), -1);
    // Side 1 puts the water towards larger z, so both requested sides give the gate at 2000 - 256
    // = 1744. The inland city follows the request instead.
    for (int side : {-1, 1}) EXPECT_DOUBLE_EQ(CityGatePoint(*bench.ctx, 0, side).WorldZ(), 2000.0 - 256.0);
    EXPECT_DOUBLE_EQ(CityGatePoint(*bench.ctx, 1, 1).WorldZ(), 256.0);
    EXPECT_DOUBLE_EQ(CityGatePoint(*bench.ctx, 1, -1).WorldZ(), -256.0);
}

TEST(SitePlacementTest, SitesGetReproducibleIdsAndGroundHeights) {
    SyntheticTerrain terrain = BigIsland();
    terrain.seed = 77;
    terrain.height = [](double x, double) { return static_cast<float>(x / 100.0); };
    LayoutBench bench(terrain);
    WorldPosition p = PlacementAt(300, 0);
    EXPECT_EQ(AddSite(*bench.ctx, WorldSiteKind::Village, p, 3), 0);
    // AddSite writes the ground height back into the caller's position: 300 / 100 = 3. It accepts
    // the inn on the village's exact spot, so spacing has to be checked before the call.
    EXPECT_EQ(AddSite(*bench.ctx, WorldSiteKind::Inn, p, -1), 1);
    EXPECT_FLOAT_EQ(p.localY, 3.0f);
    const WorldSite& site = bench.layout->sites[1];
    EXPECT_EQ(site.id, HashMix64(1 ^ 77 ^ (TagValue("SITESV1") << 8)));
    EXPECT_EQ(site.anchor, site.position);
    EXPECT_EQ(site.region, -1);
    EXPECT_EQ(site.harbourSide, 0);
    EXPECT_EQ(bench.layout->sites[0].link, 3);

    // The low four bits choose the prefix and the next four the suffix: a hash ending in 0x5A
    // takes prefix 10 and suffix 5.
    const uint64_t h = HashMix64(site.id ^ 77);
    EXPECT_EQ(ComposeSiteName(77, site.id),
              std::string(kNameSyllablePrefixes[h & 15]) + std::string(kNameSyllableSuffixes[(h >> 4) & 15]));
}

}  // namespace
}  // namespace vantrel
