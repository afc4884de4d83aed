/*
 * Checks the road grid: node numbering, dry corridors, the labelling of connected land and the
 * search for routes. Synthetic terrains give dryness and height as functions, so the place of an
 * island, a ridge or a wet spot is known exactly. The tests that read labels, network flags or
 * routes call LabelComponents first, while city points can be set later and affect the next
 * search. The last tests compare grids built with one and four threads and watch the progress
 * reports of a site survey.
 */
#include "worldgen/civilisation/road_grid.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/progress/generation_progress.h"
#include "worldgen/civilisation/world_sites.h"
#include "tests/worldgen/synthetic_terrain.h"

namespace vantrel {
namespace {

using testing::InDisc;
using testing::SyntheticTerrain;

WorldPosition GridAt(double x, double z) { return WorldPosition::FromWorldXZ(x, z); }

TEST(RoadGridTest, NodesAre64UnitsApartOverTheWholeMap) {
    // The map spans 16384 units, so a side has 16384 / 64 + 1 = 257 nodes and the grid 257 * 257 =
    // 66049.
    EXPECT_EQ(RoadGrid::kNodeCount, 66049);
    const WorldPosition first = RoadGrid::NodePosition(0);
    const WorldPosition last = RoadGrid::NodePosition(RoadGrid::kNodeCount - 1);
    EXPECT_DOUBLE_EQ(first.WorldX(), -8192.0);
    EXPECT_DOUBLE_EQ(first.WorldZ(), -8192.0);
    EXPECT_DOUBLE_EQ(last.WorldX(), 8192.0);
    EXPECT_DOUBLE_EQ(last.WorldZ(), 8192.0);
    EXPECT_DOUBLE_EQ(WorldPosition::PlanarDistance(RoadGrid::NodePosition(0), RoadGrid::NodePosition(1)), 64.0);
    // Node 0 is a corner, so this direction leads off the map and gives -1. The 258 below is one
    // row of 257 plus one column, the diagonal neighbour.
    EXPECT_EQ(RoadGrid::NeighbourIndex(0, 4), -1);
    EXPECT_EQ(RoadGrid::NeighbourIndex(0, 1), 258);
}

// x 32 is half a step: 0.5 goes to 1 and -0.5 to -1, where adding a half and rounding down would
// give 0 for the second. Positions off the map go to the nearest edge node.
TEST(RoadGridTest, NodeIndexRoundsHalvesAwayFromZeroAndClamps) {
    SyntheticTerrain terrain;
    const RoadGrid grid(terrain);
    // A node index is row * 257 + column, with z choosing the row and x the column.
    const int centre = 128 * 257 + 128;
    const struct {
        double x, z;
        int expected;
    } cases[] = {
        {0, 0, centre},          {31.9, 0, centre},          {32, 0, centre + 1},
        {-32, 0, centre - 1},    {0, 32, centre + 257},      {0, -32, centre - 257},
        {9000, 0, 128 * 257 + 256}, {-1e6, -1e6, 0},         {8192, 8192, 66048},
    };
    for (const auto& c : cases) EXPECT_EQ(grid.NodeIndexAt(GridAt(c.x, c.z)), c.expected) << c.x << "," << c.z;
}

TEST(RoadGridTest, CityClearanceIsASquareOf184) {
    SyntheticTerrain terrain;
    RoadGrid grid(terrain);
    EXPECT_TRUE(grid.IsClearOfCities(GridAt(-500, 0), GridAt(500, 0)));  // no cities yet
    grid.SetCityPoints({GridAt(0, 0)});
    // The square's border is not part of it: a line at z 183 cuts the square, one at 184 runs
    // along its edge and counts as clear.
    EXPECT_FALSE(grid.IsClearOfCities(GridAt(-500, 183), GridAt(500, 183)));
    EXPECT_TRUE(grid.IsClearOfCities(GridAt(-500, 184), GridAt(500, 184)));
    // The corner of the square reaches farther than a circle would.
    EXPECT_FALSE(grid.IsClearOfCities(GridAt(180, 180), GridAt(180, 180)));
    EXPECT_TRUE(grid.IsClearOfCities(GridAt(190, -500), GridAt(190, 500)));
}

TEST(RoadGridTest, DryCorridorProbesTwoLatticePointsToEachSide) {
    SyntheticTerrain terrain;
    double wetX = 0;
    // Just one point is wet, and the exact comparison means that only a probe at that very spot
    // sees it. wetX is captured by reference, so the test can move the point between calls.
    terrain.dry = [&](double x, double z) { return !(x == wetX && z == 0); };
    // A corridor along z at x = 0 sees lattice columns -16..16 (x +- 8.5,
    // one more column beyond).
    for (double x : {16.0, -16.0, 0.0}) {
        wetX = x;
        EXPECT_FALSE(IsDryCorridor(terrain, GridAt(0, -40), GridAt(0, 40), nullptr)) << x;
    }
    // The lattice step is 8 units, so 24 is the third column out, one past the last probed.
    wetX = 24;
    EXPECT_TRUE(IsDryCorridor(terrain, GridAt(0, -40), GridAt(0, 40), nullptr));
    wetX = -24;
    EXPECT_TRUE(IsDryCorridor(terrain, GridAt(0, -40), GridAt(0, 40), nullptr));
}

TEST(RoadGridTest, LatticeCacheCoversOnlyTheMap) {
    SyntheticTerrain terrain;
    terrain.dry = [](double, double) { return true; };
    DryLatticeCache cache;
    terrain.dryQueries = 0;
    EXPECT_TRUE(cache.IsDry(terrain, 5, 5));
    EXPECT_TRUE(cache.IsDry(terrain, 5, 5));
    EXPECT_EQ(terrain.dryQueries, 1u);
    terrain.dryQueries = 0;
    // Lattice index 1025 times 8 is 8200, past the map's edge at 8192, so nothing is kept and both
    // calls reach the terrain.
    cache.IsDry(terrain, 1025, 0);
    cache.IsDry(terrain, 1025, 0);
    EXPECT_EQ(terrain.dryQueries, 2u);
}

// Two islands: a large one at x < 0 and a smaller one at x > 0, plus a single
// dry node far out at sea.
SyntheticTerrain Archipelago(int version) {
    SyntheticTerrain terrain;
    terrain.version = version;
    terrain.dry = [](double x, double z) {
        // 6400 is a multiple of 64 and the neighbouring nodes lie beyond the 20-unit disc, so
        // exactly one node is dry there. The smaller island covers about 1700 nodes, well over the
        // 500 needed to join the network.
        return InDisc(x, z, -3000, 0, 2500) || InDisc(x, z, 3000, 0, 1500) || InDisc(x, z, 6400, 6400, 20);
    };
    return terrain;
}

TEST(RoadGridTest, ComponentsAndNetworkFlags) {
    for (int version : {1, 2}) {
        SyntheticTerrain terrain = Archipelago(version);
        RoadGrid grid(terrain);
        grid.LabelComponents();
        const int32_t big = grid.NodeIndexAt(GridAt(-3000, 0));
        const int32_t small = grid.NodeIndexAt(GridAt(3000, 0));
        const int32_t lone = grid.NodeIndexAt(GridAt(6400, 6400));
        EXPECT_GT(grid.ComponentLabel(big), 0);
        EXPECT_NE(grid.ComponentLabel(big), grid.ComponentLabel(small));
        EXPECT_NE(grid.ComponentLabel(lone), 0);
        EXPECT_NE(grid.ComponentLabel(lone), grid.ComponentLabel(small));
        EXPECT_EQ(grid.ComponentLabel(grid.NodeIndexAt(GridAt(0, 0))), 0);  // sea
        EXPECT_TRUE(grid.IsNetworkNode(big));
        // Only from version 2 do other components of more than 500 nodes join.
        EXPECT_EQ(grid.IsNetworkNode(small), version >= 2) << version;
        EXPECT_FALSE(grid.IsNetworkNode(lone));
    }
}

TEST(RoadGridTest, RoutesStayOnOneNetworkComponent) {
    SyntheticTerrain terrain = Archipelago(1);
    RoadGrid grid(terrain);
    grid.LabelComponents();
    EXPECT_TRUE(grid.FindRoute(GridAt(-3000, 0), GridAt(3000, 0)).empty());  // different islands
    EXPECT_TRUE(grid.FindRoute(GridAt(3000, 0), GridAt(3100, 0)).empty());   // not routable in version 1
    const auto route = grid.FindRoute(GridAt(-4000, 10), GridAt(-2000, -10));
    ASSERT_FALSE(route.empty());
    EXPECT_EQ(route.front(), GridAt(-4000, 10));
    EXPECT_EQ(route.back(), GridAt(-2000, -10));

    // Ends nearest to the same node give from, node, to.
    const auto shortRoute = grid.FindRoute(GridAt(-3010, 5), GridAt(-2995, -7));
    ASSERT_EQ(shortRoute.size(), 3u);
    // -3010 / 64 = -47.03 and -2995 / 64 = -46.8 both round to -47, which is x -3008.
    EXPECT_EQ(shortRoute[1], GridAt(-3008, 0));
}

TEST(RoadGridTest, RoutesAvoidCitySquaresAndClimbs) {
    SyntheticTerrain terrain;
    terrain.dry = [](double x, double z) { return InDisc(x, z, 0, 0, 1600); };
    // A steep ridge across the middle with a flat pass at its north end.
    terrain.height = [](double x, double z) { return (std::fabs(x) < 100 && z < 400) ? 300.0f : 0.0f; };
    RoadGrid grid(terrain);
    grid.LabelComponents();
    const auto route = grid.FindRoute(GridAt(-1000, 0), GridAt(1000, 0));
    ASSERT_FALSE(route.empty());
    double northmost = -1e9;
    for (const WorldPosition& p : route) northmost = std::max(northmost, p.WorldZ());
    EXPECT_GE(northmost, 400.0);  // the detour costs less than climbing 300 and back

    grid.SetCityPoints({GridAt(0, 0)});
    const auto around = grid.FindRoute(GridAt(-1000, 0), GridAt(1000, 0));
    ASSERT_FALSE(around.empty());
    // The first and last pieces, which join the given ends to the grid, are left out; those
    // between have to clear the square.
    for (size_t i = 1; i + 2 < around.size(); ++i) EXPECT_TRUE(grid.IsClearOfCities(around[i], around[i + 1]));
    // The city centre's own node is unreachable.
    EXPECT_TRUE(grid.FindRoute(GridAt(-1000, 0), GridAt(0, 0)).empty());
}

TEST(RoadGridTest, RepeatedSearchesGiveTheSameRoute) {
    SyntheticTerrain terrain;
    terrain.dry = [](double x, double z) { return InDisc(x, z, 0, 0, 2000); };
    terrain.height = [](double x, double z) {
        return static_cast<float>(std::sin(x / 300.0) * std::cos(z / 250.0) * 20.0);
    };
    RoadGrid grid(terrain);
    grid.LabelComponents();
    const auto a = grid.FindRoute(GridAt(-1200, -900), GridAt(1300, 1000));
    grid.FindRoute(GridAt(100, 100), GridAt(-900, 700));  // scratch arrays reused in between
    const auto b = grid.FindRoute(GridAt(-1200, -900), GridAt(1300, 1000));
    // A new grid has no earlier searches behind it, so an equal route shows that the reused arrays
    // carry nothing over.
    RoadGrid fresh(terrain);
    fresh.LabelComponents();
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, fresh.FindRoute(GridAt(-1200, -900), GridAt(1300, 1000)));
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

TEST(RoadGridTest, ThreadCountDoesNotChangeTheGrid) {
    testing::SyntheticTerrain terrain = Archipelago(2);
    RoadGrid one(terrain, 1);
    RoadGrid four(terrain, 4);
    one.LabelComponents();
    four.LabelComponents();
    // Labels are compared by value, so the numbering of the components has to agree too, not just
    // their shapes. ASSERT stops at the first differing node instead of reporting thousands.
    for (int32_t n = 0; n < RoadGrid::kNodeCount; ++n) {
        ASSERT_EQ(one.ComponentLabel(n), four.ComponentLabel(n)) << n;
        ASSERT_EQ(one.IsNetworkNode(n), four.IsNetworkNode(n)) << n;
    }
    const WorldPosition a = WorldPosition::FromWorldXZ(-4500, 300);
    const WorldPosition b = WorldPosition::FromWorldXZ(-1200, -800);
    EXPECT_EQ(one.FindRoute(a, b), four.FindRoute(a, b));
}

TEST(RoadGridTest, SurveyReportsProgressWhileTheGridIsBuilt) {
    SyntheticTerrain terrain;
    int gridReports = 0;
    bool surveyStarted = false;
    GenerationProgress progress;
    progress.callback = [&](const GenerationProgress& p) {
        if (p.stage == "Surveying connected road nodes") surveyStarted = true;
        if (!surveyStarted && p.stage == "Surveying civilisation sites") ++gridReports;
        // Throwing from the callback ends the generation once the road survey begins, so the rest
        // is not run. The exception has to pass out of the WorldSites constructor to be seen
        // below.
        if (surveyStarted) throw GenerationCancelled();
    };
    ProgressSinkScope scope(&progress);
    EXPECT_THROW(WorldSites(terrain, {}, 1), GenerationCancelled);
    EXPECT_GT(gridReports, 8);
}

}  // namespace
}  // namespace vantrel
