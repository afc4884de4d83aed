/*
 * Checks what the layout answers about roads: the road kind at a point, graded heights, the ground
 * surface and the space kept free of dressing. A helper builds a layout without terrain, gives it
 * the test's roads and indexes their segments; the queries then ask at points chosen close to a
 * limit on either side. A fake town and a small terrain type supply streets, fields and flooding,
 * which shows case by case which surface wins.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "tests/worldgen/synthetic_terrain.h"
#include "worldgen/civilisation/road_segments.h"
#include "worldgen/civilisation/world_sites.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {
namespace {

using testing::SyntheticTerrain;

WorldPosition QueryAt(double x, double z, float y = 0.0f) {
    WorldPosition p = WorldPosition::FromWorldXZ(x, z);
    p.localY = y;
    return p;
}

// A layout holding only the given roads, indexed.
WorldSites LayoutWithRoads(int32_t version, std::vector<Road> roads) {
    SyntheticTerrain empty;
    empty.hasTerrain = false;
    // The layout takes its version from the terrain it is built on; this is how the tests compare
    // the rules of versions 2 and 3.
    empty.version = version;
    empty.seed = 1234;
    WorldSites layout(empty, {});
    layout.roads = std::move(roads);
    // The index is built from layout.roads, so this has to follow the assignment; done earlier, it
    // would leave the new roads without segments.
    BuildRoadSegmentIndex(layout);
    return layout;
}

Road Straight(bool major, WorldPosition a, WorldPosition b) {
    Road road;
    road.major = major;
    road.points = {a, b};
    return road;
}

TEST(RoadQueriesTest, SegmentsAreIndexedUnderEveryTileTheyReach) {
    Road road;
    road.points = {QueryAt(0, 0), QueryAt(0, 0.0005), QueryAt(30, 0), QueryAt(30, 41)};
    WorldSites layout = LayoutWithRoads(2, {road});
    ASSERT_EQ(layout.segments.size(), 2u);  // the 0.0005 piece is dropped
    // The piece from z = 0 to 41 lies within 24 units of the border at z = 64.
    EXPECT_EQ(layout.segmentIndex.at(TileCoord{0, 0}), (std::vector<uint64_t>{0, 1}));
    EXPECT_EQ(layout.segmentIndex.at(TileCoord{0, 1}), (std::vector<uint64_t>{1}));
    EXPECT_EQ(layout.segmentIndex.count(TileCoord{0, -1}), 0u);  // z = -24 is still tile 0
    // Tile 0 spans -64 to 64, and the road's largest x plus the margin, 30 + 24 = 54, stays inside
    // it.
    EXPECT_EQ(layout.segmentIndex.count(TileCoord{1, 0}), 0u);
    EXPECT_EQ(layout.RoadKindAt(QueryAt(500, 500), true, 0.0f), 0);
}

TEST(RoadQueriesTest, PlainExtentIsHalfWidthPlusRadius) {
    for (int version : {2, 3}) {
        WorldSites layout = LayoutWithRoads(version, {Straight(true, QueryAt(-300, 0), QueryAt(300, 0)),
                                                      Straight(false, QueryAt(-300, 2000), QueryAt(300, 2000))});
        // Half widths are 6 for the major road (kind 2) and 2 for the minor one (kind 1), and the
        // limit itself still counts: z 9.0 with radius 3 is on the road, 9.01 is not.
        const struct {
            double z;
            float radius;
            int expected;
        } cases[] = {
            {6.0, 0, 2}, {6.01, 0, 0}, {9.0, 3, 2}, {9.01, 3, 0}, {-22.0, 16, 2}, {-22.01, 16, 0},
            {2002.0, 0, 1}, {2002.01, 0, 0}, {2000.0 - 18.5, 16.5, 1}, {2000.0 - 18.51, 16.5, 0},
        };
        for (const auto& c : cases) {
            EXPECT_EQ(layout.RoadKindAt(QueryAt(10, c.z), false, c.radius), c.expected) << version << " z " << c.z;
        }
    }
}

TEST(RoadQueriesTest, WideRadiusScansNeighbouringTiles) {
    // The segment sits in tile x = 2 only; a point in tile x = 0 sees it only
    // through the 3 x 3 scan of a radius above 16.
    WorldSites layout = LayoutWithRoads(2, {Straight(false, QueryAt(300, -40), QueryAt(300, 40))});
    ASSERT_EQ(layout.segmentIndex.count(TileCoord{0, 0}), 0u);
    EXPECT_EQ(layout.RoadKindAt(QueryAt(60, 0), false, 16.0f), 0);
    // The road is 300 - 60 = 240 units away, and 2 + 238 just reaches it; the 237.9 below falls
    // 0.1 short.
    EXPECT_EQ(layout.RoadKindAt(QueryAt(60, 0), false, 238.0f), 1);
    EXPECT_EQ(layout.RoadKindAt(QueryAt(60, 0), false, 237.9f), 0);
    EXPECT_EQ(layout.RoadKindAt(QueryAt(60, 0), false, 1e9f), 1);  // the scan stops at 128 tiles
}

TEST(RoadQueriesTest, MinorRoadNearAMajorRoadIsPavedAsMajor) {
    WorldSites layout = LayoutWithRoads(2, {Straight(true, QueryAt(-300, 0), QueryAt(300, 0)),
                                            Straight(false, QueryAt(50, -100), QueryAt(50, 100))});
    // The point lies 0.1 from the minor centre line and 7.9 from the major one, outside the major
    // half width of 6. The plain answer is therefore minor, and only the paved one, with the
    // second argument true, turns major.
    const WorldPosition p = QueryAt(50.1, 7.9);  // 7.75 from the major centre line once paved
    EXPECT_EQ(layout.RoadKindAt(p, false, 0.0f), 1);
    EXPECT_EQ(layout.RoadKindAt(p, true, 0.0f), 2);
}

TEST(RoadQueriesTest, PavedEdgesThinOutOverTheBand) {
    for (int version : {2, 3}) {
        WorldSites layout = LayoutWithRoads(version, {Straight(false, QueryAt(-60, 0), QueryAt(60, 0))});
        // The share of 200 points along the road, from x -50 to 49.5, that count as road. The
        // range stops about 10 units short of the road's ends, so these do not lower the result.
        auto share = [&](double z) {
            int on = 0;
            for (int i = 0; i < 200; ++i) on += layout.RoadKindAt(QueryAt(-50 + i * 0.5, z), true, 0.0f) != 0;
            return on / 200.0;
        };
        EXPECT_EQ(share(1.25), 1.0) << version;      // inside the half width, even wavering
        EXPECT_GT(share(2.75), 0.0) << version;      // in the worn band
        EXPECT_LT(share(2.75), 1.0) << version;
        EXPECT_EQ(share(3.75), 0.0) << version;      // beyond band and waver
    }
}

TEST(RoadQueriesTest, GradingPullsEvenHeightsTowardTheRoad) {
    SyntheticTerrain terrain;
    terrain.dry = [](double, double z) { return z > -100; };
    WorldSites layout = LayoutWithRoads(2, {Straight(true, QueryAt(100, 0, 10.0f), QueryAt(400, 0, 10.0f))});
    // Heights move toward the road's 10 by at most 4 units and end on an even number: 0 gets only
    // to 4, while 8 and 12 both reach 10. The pull ends 6 + 12 = 18 units from the centre line.
    const struct {
        double x, z;
        float h;
        float expected;
    } cases[] = {
        {200, 0, 0.0f, 4.0f},     // clamped to 4 units
        {200, 0, 8.0f, 10.0f},    // 8 + 2 = 10
        {200, 0, 12.0f, 10.0f},
        {200, 17.9, 8.0f, 8.0f},  // weight too small to move by a step
        {200, 18.0, 8.0f, 8.0f},  // beyond half width + 12
        {200, 200, 6.0f, 6.0f},   // tile without segments
        {5, 0, 0.0f, 0.0f},       // spawn clearing
    };
    for (const auto& c : cases) {
        const float graded = layout.RoadGradedHeight(terrain, QueryAt(c.x, c.z), c.h);
        EXPECT_EQ(graded, c.expected) << c.x << "," << c.z << " h " << c.h;
        EXPECT_LE(std::fabs(graded - c.h), 4.0f);
        EXPECT_EQ(std::fmod(graded, 2.0f), 0.0f);
    }
    // The query reads dryness from the terrain passed to it, so this change takes effect without a
    // new layout.
    terrain.dry = [](double, double) { return false; };
    EXPECT_EQ(layout.RoadGradedHeight(terrain, QueryAt(200, 0), 0.0f), 0.0f);  // not on dry land
}

// Plays a town both as height shaper and as source of surfaces. Heights pass through unchanged and
// the clearing weight is 0, so only the three fields can alter an answer.
struct FakeSettlements : SettlementTerrain, SettlementSurfaces {
    bool cityGrounds = false;
    int street = 0;
    bool farm = false;
    bool IsWithinCityGrounds(const WorldPosition&) const override { return cityGrounds; }
    int StreetSurfaceAt(const WorldPosition&) const override { return street; }
    bool IsOnFarmField(const WorldPosition&, float) const override { return farm; }
    // Returning itself lets one object fill both roles; the pointer is good only as long as the
    // town lives.
    const SettlementSurfaces* Surfaces() const override { return this; }
    float ClearingWeight(const WorldPosition&, float*) const override { return 0.0f; }
    float ShapedHeightAt(const WorldPosition&, float natural) const override { return natural; }
    float RefineShapedHeight(const WorldPosition&, float h) const override { return h; }
    bool IsWalkableSquare(const WorldPosition&, float) const override { return false; }
};

TEST(RoadQueriesTest, SurfaceClassesFromRoadsSettlementsAndFloods) {
    WorldSites v2 = LayoutWithRoads(2, {Straight(true, QueryAt(-60, 0), QueryAt(60, 0)), Straight(false, QueryAt(-60, 40), QueryAt(60, 40))});
    WorldSites v3 = LayoutWithRoads(3, {Straight(true, QueryAt(-60, 0), QueryAt(60, 0)), Straight(false, QueryAt(-60, 40), QueryAt(60, 40))});
    // Ground class and town can be changed between queries. The settlements pointer is borrowed,
    // so the town has to outlive the queries that use it.
    struct ClassTerrain : SyntheticTerrain {
        int groundClass = 1;
        const SettlementSurfaces* settlements = nullptr;
        int GroundClassAt(const WorldPosition&) const override { return groundClass; }
        const SettlementSurfaces* StandingSettlements() const override { return settlements; }
    } terrain;
    const WorldPosition major = QueryAt(0.2, 0.2);
    const WorldPosition minor = QueryAt(0.2, 40.2);
    // This spot is 20.2 units from the major centre line and 19.8 from the minor one, well outside
    // both half widths.
    const WorldPosition open = QueryAt(0.2, 20.2);
    // Starts as true so that the check after the first query proves the flag was cleared, not just
    // left alone.
    bool wet = true;
    EXPECT_EQ(v2.GroundSurfaceAt(terrain, major, &wet), kSurfaceStoneRoad);
    EXPECT_FALSE(wet);
    EXPECT_EQ(v2.GroundSurfaceAt(terrain, minor, nullptr), kSurfaceDirtPath);
    EXPECT_EQ(v2.GroundSurfaceAt(terrain, open, &wet), kSurfaceMeadow);

    terrain.height = [](double, double) { return -2.5f; };  // flooded road
    // Flooding takes the road away: the answer falls back to the ground class, where 1 is meadow,
    // and the wet flag is set.
    EXPECT_EQ(v2.GroundSurfaceAt(terrain, major, &wet), kSurfaceMeadow);
    EXPECT_TRUE(wet);
    terrain.height = [](double, double) { return 3.0f; };
    terrain.groundClass = 0;  // sand roads of early worlds count as flooded
    EXPECT_EQ(v2.GroundSurfaceAt(terrain, major, &wet), kSurfaceSand);
    EXPECT_TRUE(wet);
    // Version 3 keeps the stone road on the very same sand.
    EXPECT_EQ(v3.GroundSurfaceAt(terrain, major, &wet), kSurfaceStoneRoad);
    EXPECT_FALSE(wet);
    terrain.groundClass = 1;

    FakeSettlements town;
    // The cases from here on show the order of precedence: a street value of 2 wins, then a road
    // outside city grounds, then a farm field, then the natural ground.
    terrain.settlements = &town;
    town.cityGrounds = true;
    town.street = 1;
    EXPECT_EQ(v2.GroundSurfaceAt(terrain, major, &wet), kSurfaceMeadow);  // roads vanish in city grounds
    town.street = 2;
    EXPECT_EQ(v2.GroundSurfaceAt(terrain, open, &wet), kSurfaceStoneRoad);
    town.cityGrounds = false;
    town.street = 2;
    EXPECT_EQ(v2.GroundSurfaceAt(terrain, minor, &wet), kSurfaceStoneRoad);
    town.street = 0;
    town.farm = true;
    EXPECT_EQ(v2.GroundSurfaceAt(terrain, open, &wet), kSurfaceFarmField);
    EXPECT_EQ(v2.GroundSurfaceAt(terrain, minor, &wet), kSurfaceDirtPath);  // a road wins over a field
}

TEST(RoadQueriesTest, SurfacesComeFromTheSettlementsOnTheMacroWorld) {
    const WorldSites layout = LayoutWithRoads(2, {});
    MacroWorld world(1, 2, true, 1);
    const WorldPosition p = QueryAt(0.2, 20.2);
    const int natural = layout.GroundSurfaceAt(world, p, nullptr);
    // Rules out a field that was there before, so the answer after shaping can only come from the
    // town. The layout stays the same; the town reaches it through the world.
    EXPECT_NE(natural, kSurfaceFarmField);
    auto town = std::make_shared<FakeSettlements>();
    town->farm = true;
    world.ShapeForSettlements(town);
    EXPECT_EQ(layout.GroundSurfaceAt(world, p, nullptr), kSurfaceFarmField);
}

// The limit is the road's half width plus the item's own reach plus 2.25. The reach is the
// clearance if one is given, otherwise half the item's width, with the layer minimum as its floor.
TEST(RoadQueriesTest, DressingKeepsItsClearanceFromRoads) {
    WorldSites layout = LayoutWithRoads(2, {Straight(false, QueryAt(-60, 0), QueryAt(60, 0))});
    // A tree (layer 3, minimum 0.9) of clearance 1: road half width 2 + 1 + 2.25.
    EXPECT_TRUE(layout.IsDressingOnRoad(3, QueryAt(0, 5.25), 1.0f, 10.0f));
    // The width of 10 plays no part when a clearance is given: half of it would move the limit out
    // to 2 + 5 + 2.25 = 9.25 and put this spot on the road.
    EXPECT_FALSE(layout.IsDressingOnRoad(3, QueryAt(0, 5.3), 1.0f, 10.0f));
    // Without a clearance, half the width counts, but never below the layer minimum.
    EXPECT_TRUE(layout.IsDressingOnRoad(1, QueryAt(0, 6.05), 0.0f, 1.0f));  // 2 + 1.8 + 2.25
    // Half of width 6 gives a reach of 3, whereas width 1 in the case above gives 0.5 and is
    // raised to that layer's minimum of 1.8.
    EXPECT_TRUE(layout.IsDressingOnRoad(0, QueryAt(0, 7.25), 0.0f, 6.0f));  // 2 + 3 + 2.25
}

}  // namespace
}  // namespace vantrel
