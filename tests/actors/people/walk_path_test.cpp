#include "actors/people/walk_path.h"

#include <gtest/gtest.h>

#include "sites/settlement/settlement_geometry.h"
#include "sites/settlement/settlement_world.h"
#include "tests/sites/settlement_fixtures.h"

namespace vantrel {
namespace {

using testing::MakeBuilding;
using testing::MakeSettlement;
using testing::PlaceBuilding;

WorldPosition At(double x, double z) { return PositionAtWorld(x, z, 0.0f); }

// A village with one house, `width` x `depth`, centred at (x, z).
SettlementWorld OneHouse(double x, double z, float width, float depth) {
    SettlementWorld world;
    world.settlements.push_back(MakeSettlement(kSiteVillage, 0.0, 0.0, 0.0f));
    PlaceBuilding(world, 0, MakeBuilding(kBuildingHouse, 0, width, depth, 1), x, z);
    world.IndexTiles();
    return world;
}

TEST(WalkPath, SameOpenSpotGivesOneGridPointThenTheTarget) {
    const SettlementWorld world = OneHouse(500.0, 500.0, 8.0f, 8.0f);
    // (1, 1) lies between four grid points at equal distance: the lower row,
    // then the lower column wins.
    const std::vector<WorldPosition> path = FindWalkPath(world, At(1.0, 1.0), At(1.0, 1.0));
    ASSERT_EQ(path.size(), 2u);
    EXPECT_DOUBLE_EQ(path[0].WorldX(), 0.0);
    EXPECT_DOUBLE_EQ(path[0].WorldZ(), 0.0);
    EXPECT_EQ(path[1], At(1.0, 1.0));
}

TEST(WalkPath, WalksAroundAFootprintWithClearSteps) {
    const SettlementWorld world = OneHouse(0.0, 0.0, 10.0f, 10.0f);
    const WorldPosition from = At(0.0, -20.0);
    const WorldPosition to = At(0.0, 20.0);
    EXPECT_FALSE(IsSegmentClearOfBuildings(world, from, to));
    const std::vector<WorldPosition> path = FindWalkPath(world, from, to);
    ASSERT_GE(path.size(), 3u);
    EXPECT_DOUBLE_EQ(path.front().WorldZ(), -20.0);
    EXPECT_EQ(path.back(), to);
    for (size_t i = 1; i < path.size(); ++i)
        EXPECT_TRUE(IsSegmentClearOfBuildings(world, path[i - 1], path[i])) << "leg " << i;
    // Breadth first over eight neighbours: no longer than the way round the
    // grown footprint, counted in grid steps.
    EXPECT_LE(path.size(), 30u);
}

TEST(WalkPath, NoWalkCases) {
    struct Case {
        const char* name;
        SettlementWorld world;
        WorldPosition from;
        WorldPosition to;
    };
    const Case cases[] = {
        // Every point within three grid steps of the target lies on the house.
        {"target deep inside a footprint", OneHouse(0.0, 0.0, 30.0f, 30.0f), At(0.0, -40.0), At(0.0, 0.0)},
        {"more than 600 columns", OneHouse(5000.0, 5000.0, 8.0f, 8.0f), At(0.0, 0.0), At(1300.0, 0.0)},
        {"more than 600 rows", OneHouse(5000.0, 5000.0, 8.0f, 8.0f), At(0.0, 0.0), At(0.0, -1300.0)},
    };
    for (const Case& c : cases) EXPECT_TRUE(FindWalkPath(c.world, c.from, c.to).empty()) << c.name;
}

TEST(WalkPath, DiagonalStepBetweenTwoBlockedStraightSteps) {
    // Two houses cover the grid points (2, 0) and (0, 2) but leave the
    // diagonal from (0, 0) to (2, 2) open between their corners.
    SettlementWorld world;
    world.settlements.push_back(MakeSettlement(kSiteVillage, 0.0, 0.0, 0.0f));
    PlaceBuilding(world, 0, MakeBuilding(kBuildingHouse, 0, 7.5f, 9.0f, 1), 5.6, -4.85);
    PlaceBuilding(world, 0, MakeBuilding(kBuildingHouse, 0, 9.0f, 7.5f, 1), -4.85, 5.6);
    world.IndexTiles();
    ASSERT_FALSE(IsSegmentClearOfBuildings(world, At(0.0, 0.0), At(2.0, 0.0)));
    ASSERT_FALSE(IsSegmentClearOfBuildings(world, At(0.0, 0.0), At(0.0, 2.0)));
    ASSERT_TRUE(IsSegmentClearOfBuildings(world, At(0.0, 0.0), At(2.0, 2.0)));
    const std::vector<WorldPosition> path = FindWalkPath(world, At(-0.2, -0.2), At(2.2, 2.2));
    ASSERT_EQ(path.size(), 3u);
    EXPECT_DOUBLE_EQ(path[0].WorldX(), 0.0);
    EXPECT_DOUBLE_EQ(path[1].WorldX(), 2.0);
    EXPECT_DOUBLE_EQ(path[1].WorldZ(), 2.0);
}

TEST(WalkPath, NearestReachablePointSkipsPointsBehindAWall) {
    const SettlementWorld world = OneHouse(0.0, 6.0, 40.0f, 8.0f);  // its -z face, grown, at z = 1.35
    const WalkSearchGrid grid = WalkSearchGrid::Around(At(0.0, 0.9), At(0.0, -30.0));
    const int64_t point = NearestReachableGridPoint(world, grid, At(0.0, 0.9));
    ASSERT_GE(point, 0);
    EXPECT_DOUBLE_EQ(grid.PointZ(point), 0.0);
    EXPECT_EQ(NearestReachableGridPoint(world, grid, At(0.0, 6.0)), -1);
}

}  // namespace
}  // namespace vantrel
