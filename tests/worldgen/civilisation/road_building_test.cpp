/*
 * Checks how roads are shaped, built and joined on synthetic terrain. A layout bench supplies the
 * context and the layout that the road functions work on, and the tests put cities, sites or roads
 * into it where they need them. Corner rounding and shaping edit a road in place, BuildRoad stores
 * its road in the layout, and the link search picks a junction on the roads found there.
 */
#include "worldgen/civilisation/road_building.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/worldgen/layout_fixture.h"
#include "worldgen/civilisation/site_placement.h"

namespace vantrel {
namespace {

using testing::InDisc;
using testing::LayoutBench;
using testing::SyntheticTerrain;

WorldPosition RoadAt(double x, double z, float y = 0.0f) {
    WorldPosition p = WorldPosition::FromWorldXZ(x, z);
    p.localY = y;
    return p;
}

SyntheticTerrain Island(double radius = 2600) {
    SyntheticTerrain terrain;
    // The radius is captured by value because the terrain outlives this function's parameter.
    terrain.dry = [radius](double x, double z) { return InDisc(x, z, 0, 0, radius); };
    // The ground varies along both axes and is about 5 near the origin, so a road height left at 0
    // shows up there.
    terrain.height = [](double x, double z) { return static_cast<float>(5.0 + std::sin(x / 90.0) * 3.0 + z / 200.0); };
    return terrain;
}

TEST(RoadBuildingTest, CornersTurningSixtyDegreesOrMoreAreRounded) {
    LayoutBench bench(Island());
    // The cases lie on either side of 60 degrees. Sixteen added points mean that 17 points take
    // the place of the one corner.
    const struct {
        double degrees;
        size_t added;
    } cases[] = {{30, 0}, {59, 0}, {61, 16}, {90, 16}, {150, 16}};
    for (const auto& c : cases) {
        const double a = c.degrees * std::acos(-1.0) / 180.0;
        Road road;
        // The first leg runs along +x and the second leaves at angle a, so the table's degrees are
        // the turn itself.
        road.points = {RoadAt(-200, 0, 0.0f), RoadAt(0, 0, 8.0f), RoadAt(200 * std::cos(a), 200 * std::sin(a), 0.0f)};
        RoundRoadCorner(*bench.ctx, road, 1);
        ASSERT_EQ(road.points.size(), 3 + c.added) << c.degrees;
        if (c.added == 0) continue;
        // The curve starts 48 units before the corner and interpolates heights.
        EXPECT_NEAR(WorldPosition::PlanarDistance(road.points[1], RoadAt(0, 0)), 48.0, 1e-3);
        // The leg climbs from 0 to 8 over 200 units, so 48 units before the corner it stands at 8
        // * 0.76 = 6.08.
        EXPECT_NEAR(road.points[1].localY, 8.0f * (1.0f - 48.0f / 200.0f), 1e-3f);
        // Point 9 is the middle of the curve's points 1 to 17; the rounded road passes below the
        // corner's old height.
        EXPECT_LT(road.points[9].localY, 8.0f);
    }
}

TEST(RoadBuildingTest, CornerCurveShrinksToStayDry) {
    SyntheticTerrain terrain = Island();
    // Water fills the inside of the corner beyond 20 units from both legs.
    terrain.dry = [](double x, double z) { return InDisc(x, z, 0, 0, 1000) && !(x < -20 && z > 20); };
    LayoutBench bench(terrain);
    Road road;
    road.points = {RoadAt(-400, 0), RoadAt(0, 0), RoadAt(0, 400)};
    RoundRoadCorner(*bench.ctx, road, 1);
    // Shrinking changes the size of the curve but not its point count: 3 + 16 = 19, as for a
    // corner with room.
    ASSERT_EQ(road.points.size(), 19u);
    EXPECT_LT(WorldPosition::PlanarDistance(road.points[1], RoadAt(0, 0)), 48.0);
    for (size_t i = 0; i + 1 < road.points.size(); ++i) {
        EXPECT_TRUE(IsDryCorridor(bench.terrain, road.points[i], road.points[i + 1], nullptr));
    }
}

TEST(RoadBuildingTest, ShapedRoadsKeepTheirEndsDryAndNearTheGround) {
    LayoutBench bench(Island());
    bench.layout->seed = 5;
    Road road;
    road.id = 99;
    road.major = true;
    // The repeated first point and the 20-unit piece test the clean-up: road.route keeps them as
    // given, while the shaped points have to lie at least 0.001 apart.
    const std::vector<WorldPosition> route = {RoadAt(-1500, -300), RoadAt(-1500, -300), RoadAt(-1480, -300), RoadAt(-600, 200),
                                              RoadAt(400, -100), RoadAt(1500, 300)};
    road.points = route;
    ShapeRoadPolyline(*bench.ctx, road);
    EXPECT_EQ(road.route, route);
    ASSERT_GE(road.points.size(), 3u);
    EXPECT_DOUBLE_EQ(road.points.front().WorldX(), -1500.0);
    EXPECT_DOUBLE_EQ(road.points.back().WorldX(), 1500.0);
    double widest = 0.0;
    for (size_t i = 0; i < road.points.size(); ++i) {
        const WorldPosition& p = road.points[i];
        EXPECT_NEAR(p.localY, bench.terrain.GroundHeight(p), 1.0f + 1e-4f);
        if (i > 0) {
            EXPECT_GE(WorldPosition::PlanarDistance(road.points[i - 1], p), 0.001);
        }
        // The distance to the nearest piece of the route; its largest value over the road's points
        // is how far the road strays sideways.
        double offRoute = 1e9;
        for (size_t k = 0; k + 1 < route.size(); ++k) {
            offRoute = std::min(offRoute, DistanceToSegment(p, route[k], route[k + 1]));
        }
        widest = std::max(widest, offRoute);
    }
    EXPECT_GT(widest, 20.0);  // the wobble moved the road sideways somewhere

    // Under 8 units the road resamples to its two ends: nothing to smooth or
    // wobble, but heights are still set.
    Road shortRoad;
    shortRoad.points = {RoadAt(0, 0), RoadAt(6, 0)};
    ShapeRoadPolyline(*bench.ctx, shortRoad);
    ASSERT_EQ(shortRoad.points.size(), 2u);
    EXPECT_DOUBLE_EQ(shortRoad.points[1].WorldX(), 6.0);
    // The ground at x 6 is about 5.2, so a height of 0 would mean that it was never set.
    EXPECT_NE(shortRoad.points[1].localY, 0.0f);
}

TEST(RoadBuildingTest, WobbleStaysInsideANarrowDryStrip) {
    SyntheticTerrain terrain;
    // The dry strip is 80 units wide. The corridor check also probes beside the line, so the road
    // may not wander right up to the edge.
    terrain.dry = [](double x, double z) { return std::fabs(z) < 40.0 && std::fabs(x) < 2000.0; };
    LayoutBench bench(terrain);
    Road road;
    road.id = 3;
    road.major = true;
    road.points = {RoadAt(-1500, 0), RoadAt(-500, 0), RoadAt(500, 0), RoadAt(1500, 0)};
    ShapeRoadPolyline(*bench.ctx, road);
    for (size_t i = 0; i + 1 < road.points.size(); ++i) {
        EXPECT_TRUE(IsDryCorridor(bench.terrain, road.points[i], road.points[i + 1], nullptr)) << i;
    }
}

TEST(RoadBuildingTest, MajorRoadsRunFromCentreThroughGatesToCentre) {
    LayoutBench bench(Island());
    bench.ctx->cities = {RoadAt(-1200, 0, 4.0f), RoadAt(1200, 300, 6.0f)};
    RoadRequest request;
    request.fromIndex = 0;
    request.toIndex = 1;
    request.major = true;
    request.start = bench.ctx->cities[0];
    request.fromSide = -1;
    request.toSide = 1;
    ASSERT_TRUE(BuildRoad(*bench.ctx, request));
    const Road& road = bench.layout->roads.at(0);
    EXPECT_TRUE(road.major);
    EXPECT_EQ(road.points.front(), bench.ctx->cities[0]);
    EXPECT_EQ(road.points.back(), bench.ctx->cities[1]);
    EXPECT_DOUBLE_EQ(road.points[1].WorldZ(), -256.0);  // start gate, unless a corner there was rounded
    // BuildRoad moves the request's own start from the city centre to the gate: side -1 gives z 0
    // - 256 = -256. A caller that reuses a request has to set the start again.
    EXPECT_EQ(request.start.WorldZ(), -256.0);
    EXPECT_EQ(road.route.front(), bench.ctx->cities[0]);
    EXPECT_EQ(road.route.back(), bench.ctx->cities[1]);
}

TEST(RoadBuildingTest, OverlappingLoopsAreRejected) {
    LayoutBench bench(Island());
    WorldPosition a = RoadAt(-1000, 0);
    WorldPosition b = RoadAt(1000, 50);
    AddSite(*bench.ctx, WorldSiteKind::Village, a, -1);
    AddSite(*bench.ctx, WorldSiteKind::Village, b, -1);
    RoadRequest first;
    first.fromIndex = 0;
    first.toIndex = 1;
    first.start = bench.layout->sites[0].anchor;
    first.rejectOverlap = true;
    ASSERT_TRUE(BuildRoad(*bench.ctx, first));
    RoadRequest again = first;
    // Set afresh, since BuildRoad can change the start of the request it is given.
    again.start = bench.layout->sites[0].anchor;
    EXPECT_FALSE(BuildRoad(*bench.ctx, again));
    // A refused road is not stored in the layout.
    EXPECT_EQ(bench.layout->roads.size(), 1u);
    again.rejectOverlap = false;
    EXPECT_TRUE(BuildRoad(*bench.ctx, again));
}

TEST(RoadBuildingTest, LinksJoinTheNearestRoadPointAwayFromCities) {
    LayoutBench bench(Island());
    const WorldPosition target = RoadAt(0, 600);
    EXPECT_TRUE(FindRoadLink(*bench.ctx, target, false).route.empty());
    EXPECT_EQ(FindRoadLink(*bench.ctx, target, false).roadIndex, -1);

    Road road;
    road.fromIndex = 7;
    // Points every 8 units include x 0, the one straight across from the target.
    for (int x = -1600; x <= 1600; x += 8) road.points.push_back(RoadAt(x, 0));
    bench.layout->roads.push_back(road);
    EXPECT_TRUE(FindRoadLink(*bench.ctx, target, true).route.empty());  // minor roads only

    RoadLink link = FindRoadLink(*bench.ctx, target, false);
    ASSERT_FALSE(link.route.empty());
    EXPECT_EQ(link.fromIndex, 7);
    EXPECT_EQ(link.roadIndex, 0);
    EXPECT_DOUBLE_EQ(link.junction.WorldX(), 0.0);
    EXPECT_EQ(link.route.front(), link.junction);
    EXPECT_EQ(link.route.back(), target);

    bench.ctx->cities = {RoadAt(0, -100)};  // points within 330 of a city centre are passed over
    link = FindRoadLink(*bench.ctx, target, false);
    ASSERT_FALSE(link.route.empty());
    // Road points out to x +-312 lie within 330 of the city centre; the first ones left are at
    // +-320, about 335 away.
    EXPECT_GE(WorldPosition::PlanarDistance(link.junction, RoadAt(0, -100)), 330.0);
}

}  // namespace
}  // namespace vantrel
