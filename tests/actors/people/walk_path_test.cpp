#include "actors/people/walk_path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/math/hash.h"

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

// The segment rule spelled out: every sample, two per unit with both ends,
// against every building listed for the sample's tile, grown by 0.65.
bool SegmentClearByHand(const SettlementWorld& world, double ax, double az, double bx, double bz) {
    double n = std::ceil(std::hypot(bx - ax, bz - az) * 2.0);
    if (n < 2.0) n = 1.0;
    for (int i = 0; i <= static_cast<int>(n); ++i) {
        const double x = ax + (bx - ax) * i / n;
        const double z = az + (bz - az) * i / n;
        const TileCoord tile{static_cast<int64_t>(std::floor((x + 64.0) / 128.0)),
                             static_cast<int64_t>(std::floor((z + 64.0) / 128.0))};
        for (uint64_t index : world.BuildingsInTile(tile)) {
            const SettlementBuilding& b = world.buildings[index];
            if (std::fabs(x - b.position.WorldX()) < b.HalfExtentX() + 0.65 &&
                std::fabs(z - b.position.WorldZ()) < b.HalfExtentZ() + 0.65)
                return false;
        }
    }
    return true;
}

TEST(WalkPath, SegmentTestMatchesTheRuleAcrossTiles) {
    // Houses of both turns on a lattice that spans four tiles.
    SettlementWorld world;
    world.settlements.push_back(MakeSettlement(kSiteCity, 0.0, 0.0, 0.0f));
    for (int i = 0; i < 12; ++i) {
        for (int j = 0; j < 12; ++j) {
            SettlementBuilding b = MakeBuilding(kBuildingHouse, 0, 6.0f + static_cast<float>(i % 3), 9.0f, 1);
            b.rotation = (i + j) % 2 == 0 ? 0.0f : 90.0f;
            PlaceBuilding(world, 0, b, -110.0 + 19.0 * i, -110.0 + 19.0 * j);
        }
    }
    world.IndexTiles();
    for (uint64_t k = 0; k < 3000; ++k) {
        const uint64_t h = HashMix64(k + 1);
        const double ax = static_cast<double>(h % 2400) / 10.0 - 120.0;
        const double az = static_cast<double>((h >> 12) % 2400) / 10.0 - 120.0;
        const double bx = ax + static_cast<double>((h >> 24) % 80) / 10.0 - 4.0;
        const double bz = az + static_cast<double>((h >> 36) % 80) / 10.0 - 4.0;
        ASSERT_EQ(IsSegmentClearOfBuildings(world, At(ax, az), At(bx, bz)), SegmentClearByHand(world, ax, az, bx, bz))
            << ax << "," << az << " to " << bx << "," << bz;
    }
}

// The search spelled out: breadth first over the grid from the start point,
// the eight neighbours in the same order, each step tested by hand.
std::vector<WorldPosition> WalkByHand(const SettlementWorld& world, const WorldPosition& from, const WorldPosition& to) {
    const WalkSearchGrid grid = WalkSearchGrid::Around(from, to);
    if (!grid.Fits()) return {};
    const int64_t start = NearestReachableGridPoint(world, grid, from);
    const int64_t goal = NearestReachableGridPoint(world, grid, to);
    if (start < 0 || goal < 0) return {};
    static constexpr int64_t kSteps[8][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
    std::vector<int64_t> parent(static_cast<size_t>(grid.columns * grid.rows), -1);
    std::vector<int64_t> queue{start};
    parent[static_cast<size_t>(start)] = start;
    for (size_t head = 0; head < queue.size() && parent[static_cast<size_t>(goal)] < 0; ++head) {
        const int64_t front = queue[head];
        for (const auto& step : kSteps) {
            const int64_t c = front % grid.columns + step[0];
            const int64_t r = front / grid.columns + step[1];
            if (c < 0 || r < 0 || c >= grid.columns || r >= grid.rows) continue;
            const int64_t next = c + grid.columns * r;
            if (parent[static_cast<size_t>(next)] >= 0 ||
                !SegmentClearByHand(world, grid.PointX(front), grid.PointZ(front), grid.PointX(next), grid.PointZ(next)))
                continue;
            parent[static_cast<size_t>(next)] = front;
            queue.push_back(next);
        }
    }
    if (parent[static_cast<size_t>(goal)] < 0) return {};
    std::vector<WorldPosition> path;
    for (int64_t at = goal; at != start; at = parent[static_cast<size_t>(at)]) path.push_back(grid.Point(at));
    path.push_back(grid.Point(start));
    std::reverse(path.begin(), path.end());
    path.push_back(to);
    return path;
}

TEST(WalkPath, OneSearcherForManyWalksGivesTheWalksSearchedByHand) {
    // Houses of both turns across the four tiles around the origin; the
    // searcher keeps what every walk taught it for the next.
    SettlementWorld world;
    world.settlements.push_back(MakeSettlement(kSiteCity, 0.0, 0.0, 0.0f));
    for (int i = 0; i < 10; ++i) {
        for (int j = 0; j < 10; ++j) {
            SettlementBuilding b = MakeBuilding(kBuildingHouse, 0, 6.0f + static_cast<float>(i % 3), 9.0f, 1);
            b.rotation = (i + j) % 2 == 0 ? 0.0f : 90.0f;
            PlaceBuilding(world, 0, b, -95.0 + 21.3 * i, -95.0 + 20.7 * j);
        }
    }
    // Thin walls whose grown north faces lie 4e-10 short of z = 2 and 1e-10
    // beyond it, where the straight steps between two open points on either
    // side of each wall sample, within a cell and across a cell border: too
    // close for anything but the samples themselves to tell.
    struct Wall {
        double x;
        float depth;
        float z;
    };
    const Wall walls[] = {{-1.0, 2.75f, -0x1.99999ap-6f},   // short, across a border
                          {21.0, 2.75f, -0x1.99999ap-6f},   // short, within a cell
                          {25.0, 2.6875f, 0x1.99999ap-8f},  // beyond, within a cell
                          {47.0, 2.6875f, 0x1.99999ap-8f}};  // beyond, across a border
    std::vector<std::pair<WorldPosition, WorldPosition>> walks;
    for (const Wall& w : walls) {
        PlaceBuilding(world, 0, MakeBuilding(kBuildingHouse, 0, 0.05f, w.depth, 1), w.x, static_cast<double>(w.z));
        walks.emplace_back(At(w.x, -5.0), At(w.x, 5.0));
        walks.emplace_back(At(w.x - 1.0, 2.0), At(w.x + 1.0, 2.0));
        walks.emplace_back(At(w.x + 1.0, 2.0), At(w.x - 1.0, 2.0));
    }
    world.IndexTiles();
    ASSERT_TRUE(IsSegmentClearOfBuildings(world, At(-2.0, 2.0), At(0.0, 2.0)));
    ASSERT_FALSE(IsSegmentClearOfBuildings(world, At(46.0, 2.0), At(48.0, 2.0)));
    for (uint64_t k = 0; k < 40; ++k) {
        const uint64_t h = HashMix64(k + 77);
        walks.emplace_back(At(static_cast<double>(h % 1800) / 10.0 - 90.0,
                              static_cast<double>((h >> 12) % 1800) / 10.0 - 90.0),
                           At(static_cast<double>((h >> 24) % 1800) / 10.0 - 90.0,
                              static_cast<double>((h >> 36) % 1800) / 10.0 - 90.0));
    }
    WalkSearcher searcher(world);
    size_t walked = 0;
    for (size_t k = 0; k < walks.size(); ++k) {
        const std::vector<WorldPosition> expected = WalkByHand(world, walks[k].first, walks[k].second);
        ASSERT_EQ(searcher.FindPath(walks[k].first, walks[k].second), expected) << "walk " << k;
        if (!expected.empty()) ++walked;
    }
    EXPECT_GT(walked, 20u);  // most ends lie in the streets
}

TEST(WalkPath, SearchesOfOneGameStepShareItsGridPoints) {
    const SettlementWorld world = OneHouse(0.0, 0.0, 10.0f, 10.0f);
    WalkSearcher searcher(world);
    const WorldPosition a = At(-50.0, -50.0);
    const WorldPosition b = At(50.0, 50.0);  // 83 x 83 grid points each way
    const std::vector<WorldPosition> ab = FindWalkPath(world, a, b);
    ASSERT_FALSE(ab.empty());
    EXPECT_EQ(searcher.FindPathInStep(a, b, 7), ab);
    EXPECT_TRUE(searcher.FindPathInStep(b, a, 7).has_value());
    EXPECT_FALSE(searcher.FindPathInStep(a, b, 7).has_value());        // a third would pass the share
    EXPECT_TRUE(searcher.FindPathInStep(a, At(-50.0, -40.0), 7).has_value());  // 33 x 38 still fits
    EXPECT_EQ(searcher.FindPathInStep(a, b, 8), ab);                   // the next step
    // The first search of a step runs however large its grid.
    const WorldPosition far = At(200.0, 200.0);  // 158 x 158
    EXPECT_EQ(searcher.FindPathInStep(a, far, 9), FindWalkPath(world, a, far));
    EXPECT_FALSE(searcher.FindPathInStep(a, b, 9).has_value());
}

}  // namespace
}  // namespace vantrel
