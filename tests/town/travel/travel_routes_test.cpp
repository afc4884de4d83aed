#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "town/travel/travel_routes.h"
#include "worldgen/civilisation/world_sites.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {
namespace {

WorldPosition RouteAt(double x, double z) {
    return WorldPosition::FromWorldXZ(x, z);
}

Road Link(int32_t from, int32_t to, std::vector<WorldPosition> points) {
    Road road;
    road.fromIndex = from;
    road.toIndex = to;
    road.points = std::move(points);
    return road;
}

TEST(RoadDistance, ShortestWayOverTheLinks) {
    const std::vector<Road> roads = {
        Link(0, 1, {RouteAt(0, 0), RouteAt(100, 0), RouteAt(200, 0)}),                  // 200
        Link(1, 0, {RouteAt(200, 0), RouteAt(100, 80), RouteAt(0, 0)}),                 // a longer second road
        Link(1, 2, {RouteAt(200, 0), RouteAt(200, 300)}),                          // 300
        Link(0, 2, {RouteAt(0, 0), RouteAt(0, 300), RouteAt(100, 600), RouteAt(200, 300)}),  // longer than over site 1
        Link(3, 9, {RouteAt(0, 0), RouteAt(5, 0)}),                                // names no site: joins nothing
        Link(-1, 3, {RouteAt(0, 0), RouteAt(5, 0)}),
        Link(3, 4, {RouteAt(9, 9)}),  // one point: length 0
    };
    struct Case {
        int32_t from, to;
        double expected;
    };
    const Case cases[] = {
        {0, 1, 200.0},
        {1, 0, 200.0},
        {0, 0, 0.0},
        {0, 2, 500.0},
        {2, 0, 500.0},
        {0, 3, -1.0},
        {3, 4, 0.0},
        {-1, 0, -1.0},
        {0, -1, -1.0},
        // Past the last site answers -1 like a negative index, not a read past the end.
        {5, 0, -1.0},
        {0, 5, -1.0},
        {1000000, 1, -1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to);
        EXPECT_NEAR(RoadDistanceBetweenSites(5, roads, c.from, c.to), c.expected, 1e-9);
    }
}

TEST(RoadDistance, FromOneSiteToAll) {
    const MacroWorld terrainless(3, 5, true);
    WorldSites layout(terrainless, CivilisationCounts{});
    layout.sites.resize(4);
    layout.roads = {Link(0, 1, {RouteAt(0, 0), RouteAt(100, 0)}), Link(1, 2, {RouteAt(100, 0), RouteAt(100, 50)})};
    EXPECT_EQ(RoadDistancesFromSite(layout, 1), (std::vector<double>{100.0, 0.0, 50.0, -1.0}));
    EXPECT_EQ(RoadDistancesFromSite(layout, 4), (std::vector<double>{-1.0, -1.0, -1.0, -1.0}));
    EXPECT_EQ(RoadDistanceBetweenSites(layout, 0, 2), 150.0);
}

// An open sea with a land mass: a headland reaching from the south edge up to
// z = 1000 between x = -200 and 200.
bool SeaWithHeadland(double x, double z) {
    return !(std::abs(x) < 200.0 && z < 1000.0);
}

TEST(SeaLanes, NearestCellIsReachedOverWater) {
    const OpenWaterTest sea = [](double, double) { return true; };
    EXPECT_EQ(NearestSeaLaneCell(sea, RouteAt(0, 0)), 128 + 128 * kSeaLaneSide);
    EXPECT_EQ(NearestSeaLaneCell(sea, RouteAt(70, -60)), 129 + 127 * kSeaLaneSide);

    const OpenWaterTest dry = [](double, double) { return false; };
    EXPECT_EQ(NearestSeaLaneCell(dry, RouteAt(0, 0)), -1);
    // A point off the macro map has no cell.
    EXPECT_EQ(NearestSeaLaneCell(sea, RouteAt(9000, 0)), -1);
    EXPECT_EQ(NearestSeaLaneCell(sea, RouteAt(0, -8193)), -1);

    // A wall at x = 40 hides the nearer cell to the east; the western one is taken.
    const OpenWaterTest wall = [](double x, double) { return std::abs(x - 40.0) > 2.0; };
    EXPECT_EQ(NearestSeaLaneCell(wall, RouteAt(36, 0)), 128 + 128 * kSeaLaneSide);
    EXPECT_EQ(NearestSeaLaneCell(wall, RouteAt(44, 0)), 129 + 128 * kSeaLaneSide);
    const OpenWaterTest east = [](double x, double) { return x > 250.0; };
    EXPECT_EQ(NearestSeaLaneCell(east, RouteAt(260, 0)), 132 + 128 * kSeaLaneSide);
    EXPECT_EQ(NearestSeaLaneCell(east, RouteAt(0, 0)), -1);  // the point itself is dry
}

TEST(SeaLanes, RouteCountsLaneStepsPlusBothEnds) {
    const OpenWaterTest sea = [](double, double) { return true; };
    // From 10 units off cell (128,128) to 6 units off cell (133,128): five steps.
    EXPECT_NEAR(SearchSeaLane(sea, RouteAt(10, 0), RouteAt(320, 6)), 10.0 + 5 * 64.0 + 6.0, 1e-9);
    EXPECT_NEAR(SearchSeaLane(sea, RouteAt(0, 0), RouteAt(0, 0)), 0.0, 1e-9);

    // Around the headland: longer than the straight line, still lane steps plus ends.
    const double around = SearchSeaLane(SeaWithHeadland, RouteAt(-640, 0), RouteAt(640, 0));
    ASSERT_GT(around, 0.0);
    EXPECT_GT(around, 1280.0 + 2 * 1000.0);
    EXPECT_NEAR(std::fmod(around, 64.0), 0.0, 1e-9);

    // Two basins no lane joins.
    const OpenWaterTest split = [](double x, double) { return std::abs(x) > 100.0; };
    EXPECT_EQ(SearchSeaLane(split, RouteAt(-640, 0), RouteAt(640, 0)), -1.0);
    const OpenWaterTest dry = [](double, double) { return false; };
    EXPECT_EQ(SearchSeaLane(dry, RouteAt(-640, 0), RouteAt(640, 0)), -1.0);
}

TEST(SeaLanes, ThinSpitBetweenCellsIsNotCrossed) {
    // A spit at x = 32 (between cells 128 and 129) cut by a gap far north.
    const OpenWaterTest spit = [](double x, double z) { return std::abs(x - 32.0) > 1.0 || z > 600.0; };
    const double d = SearchSeaLane(spit, RouteAt(0, 0), RouteAt(64, 0));
    EXPECT_GT(d, 64.0 * 10);
}

TEST(SeaRouteMemo, EmptiedWholeOnceOverItsLimit) {
    // Without terrain nothing is water, so every route is a quick -1.
    const MacroWorld world(7, 5, true);
    EXPECT_EQ(SeaRouteDistance(world, RouteAt(0, 0), RouteAt(0, 100)), -1.0);
    double x = 1.0;
    while (SeaRouteMemoSize() < kSeaRouteMemoLimit + 1) {
        EXPECT_EQ(SeaRouteDistance(world, RouteAt(x, 0), RouteAt(0, 100)), -1.0);
        x += 1.0;
    }
    // A stored route answers without emptying.
    EXPECT_EQ(SeaRouteDistance(world, RouteAt(0, 0), RouteAt(0, 100)), -1.0);
    EXPECT_EQ(SeaRouteMemoSize(), kSeaRouteMemoLimit + 1);
    // The next new one empties it first.
    EXPECT_EQ(SeaRouteDistance(world, RouteAt(-1, 0), RouteAt(0, 100)), -1.0);
    EXPECT_EQ(SeaRouteMemoSize(), 1u);
    // Another world's seed is another key.
    const MacroWorld other(8, 5, true);
    EXPECT_EQ(SeaRouteDistance(other, RouteAt(-1, 0), RouteAt(0, 100)), -1.0);
    EXPECT_EQ(SeaRouteMemoSize(), 2u);
}

}  // namespace
}  // namespace vantrel
