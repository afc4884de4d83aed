/*
 * Checks the walk grid of a city, whose one-unit cells are blocked, street or yard. Ground that
 * cannot be reached from the centre, or from the nearest open cell when the centre is covered,
 * counts as blocked, and yards may take street cells only where the remaining streets stay in one
 * piece. The grid is made from the buildings passed to BuildWalkGrid, so walls have to be added
 * before that call. Most layouts here are built by hand, and one test runs over whole generated
 * worlds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <vector>

#include "sites/settlement/generation/settlement_placement.h"
#include "tests/sites/settlement_fixture.h"

namespace vantrel {
namespace {

using testing::At;

// A bare city at (300, -300): no streets, only what a test adds.
SettlementWorld BareCity() {
    SettlementWorld world;
    Settlement city;
    city.seed = 4242;
    city.siteKind = kSiteCity;
    city.centre = At(300.0, -300.0);
    city.plateauHeight = 6.0f;
    city.radius = 130.10765f;
    city.falloffWidth = 79.19596f;
    city.squareRadius = 16.263456f;
    world.settlements.push_back(city);
    return world;
}

// The 300, -300 and 6 repeat the centre and plateau height in BareCity and have to change with
// them; dx and dz place the middle of the wall relative to that centre.
void AddWall(SettlementWorld& world, double dx, double dz, float width, float depth) {
    SettlementBuilding wall;
    wall.kind = kBuildingCastle;
    wall.noInterior = 1;
    wall.height = 7.0f;
    wall.roofHeight = 0.0f;
    wall.position = At(300.0 + dx, -300.0 + dz, 6.0f);
    wall.width = width;
    wall.depth = depth;
    SettlementWorld::InnWish inn;
    world.AddBuilding(0, wall, inn);
}

uint8_t ValueAt(const Settlement& s, double dx, double dz) {
    return s.WalkCellValue(At(s.centre.WorldX() + dx, s.centre.WorldZ() + dz));
}

TEST(WalkGrid, CellIndexing) {
    SettlementWorld world = BareCity();
    Settlement& city = world.settlements[0];
    // The grid spans 86 units each way from the centre, with the low edge included and the high
    // edge left out, so 172 one-unit cells fill a side.
    EXPECT_EQ(city.WalkCellIndex(At(300.0 - 86.0, -300.0 - 86.0)), 0);
    EXPECT_EQ(city.WalkCellIndex(At(300.0 - 86.01, -300.0)), -1);
    EXPECT_EQ(city.WalkCellIndex(At(300.0 + 85.99, -300.0 + 85.99)), kWalkGridCells - 1);
    EXPECT_EQ(city.WalkCellIndex(At(300.0 + 86.0, -300.0)), -1);
    // Cells run along x first: 5 + 172 * 7 = 1209 is column 5 of row 7, centred 5.5 and 7.5 in
    // from the low corner.
    const WorldPosition centre = city.WalkCellCentre(5 + 172 * 7);
    EXPECT_NEAR(centre.WorldX(), 300.0 - 86.0 + 5.5, 1e-4);
    EXPECT_NEAR(centre.WorldZ(), -300.0 - 86.0 + 7.5, 1e-4);
    // No grid yet: every value is 0, as for any settlement that is not a city.
    EXPECT_EQ(ValueAt(city, 0, 0), kWalkBlocked);
    city.BuildWalkGrid(world.buildings);
    EXPECT_EQ(ValueAt(city, 0, 0), kWalkStreet);
    EXPECT_EQ(ValueAt(city, -86.5, 0), kWalkBlocked);
}

TEST(WalkGrid, EnclosedGroundIsBlockedAndCoveredCentreMovesTheRoot) {
    SettlementWorld world = BareCity();
    // A closed courtyard of four walls around (40, 40), inner size about 12.
    AddWall(world, 40, 33, 18, 2);
    // The inside runs from 34 to 46 on both axes. The long walls reach from 31 to 49, past the
    // short walls' outer faces at 32 and 48, so no corner is left open.
    AddWall(world, 40, 47, 18, 2);
    AddWall(world, 33, 40, 2, 12);
    AddWall(world, 47, 40, 2, 12);
    AddWall(world, 0, 0, 6, 6);  // a tower on the centre
    Settlement& city = world.settlements[0];
    city.BuildWalkGrid(world.buildings);
    EXPECT_EQ(ValueAt(city, 40, 40), kWalkBlocked);  // nothing stands there, but nothing reaches it
    EXPECT_EQ(ValueAt(city, 0, 0), kWalkBlocked);    // under the tower
    EXPECT_EQ(ValueAt(city, 0, 5), kWalkStreet);     // reached from the nearest open cell
    EXPECT_EQ(ValueAt(city, 40, 20), kWalkStreet);
}

// Every street cell still reaches every other through street cells.
bool StreetsConnected(const Settlement& s) {
    // Floods the street cells from the first one found and compares the number reached with the
    // total; yard cells stop the flood just as blocked ones do.
    const auto& grid = s.walkGrid;
    int32_t first = -1, total = 0;
    for (int32_t i = 0; i < kWalkGridCells; ++i) {
        if (grid[static_cast<size_t>(i)] == kWalkStreet) {
            if (first < 0) first = i;
            ++total;
        }
    }
    std::vector<uint8_t> seen(kWalkGridCells, 0);
    std::deque<int32_t> queue{first};
    // A cell is marked when it is queued, so reached counts no cell twice.
    seen[static_cast<size_t>(first)] = 1;
    int32_t reached = 0;
    while (!queue.empty()) {
        const int32_t c = queue.front();
        queue.pop_front();
        ++reached;
        const int32_t col = c % kWalkGridSide;
        // The column checks stop a step from wrapping into another row: 172 - 1 = 171 would be the
        // far end of row 0. Steps between rows can only leave the index range, which is tested
        // below.
        for (int32_t n : {col > 0 ? c - 1 : -1, col < kWalkGridSide - 1 ? c + 1 : -1, c - kWalkGridSide,
                          c + kWalkGridSide}) {
            if (n < 0 || n >= kWalkGridCells || seen[static_cast<size_t>(n)]) continue;
            if (grid[static_cast<size_t>(n)] != kWalkStreet) continue;
            seen[static_cast<size_t>(n)] = 1;
            queue.push_back(n);
        }
    }
    return reached == total;
}

TEST(WalkGrid, YardsKeepClearOfStreetsDoorsAndEachOther) {
    for (uint64_t seed : {0x5EEDF00DULL, 7ULL, 123456789ULL}) {
        SettlementWorldInput input = testing::SmallWorld();
        input.seed = seed;
        const SettlementWorld world(input);
        const Settlement& city = world.settlements[0];
        ASSERT_FALSE(city.yards.empty());
        EXPECT_LE(city.yards.size(), 12u);
        EXPECT_TRUE(StreetsConnected(city)) << seed;
        const double cx = city.centre.WorldX();
        const double cz = city.centre.WorldZ();
        for (size_t y = 0; y < city.yards.size(); ++y) {
            const SettlementYard& yard = city.yards[y];
            const double hx = yard.width / 2.0;
            const double hz = yard.depth / 2.0;
            // Samples the middle of each cell: a yard 8 wide gives u = -3.5 to 3.5, eight columns.
            for (double u = -hx + 0.5; u < hx; u += 1.0) {
                for (double v = -hz + 0.5; v < hz; v += 1.0) {
                    const WorldPosition p = At(yard.centre.WorldX() + u, yard.centre.WorldZ() + v);
                    ASSERT_EQ(city.WalkCellValue(p), kWalkYard);
                    EXPECT_GE(std::hypot(p.WorldX() - cx, p.WorldZ() - cz), city.squareRadius + 2.0);
                    for (const StreetSegment& street : city.streets) {
                        EXPECT_GE(DistanceToSegment(p, street.a, street.b), street.width / 2.0 + 1.0);
                    }
                    for (uint64_t b : city.buildingIndices) {
                        const SettlementBuilding& building = world.buildings[b];
                        EXPECT_FALSE(std::fabs(p.WorldX() - building.position.WorldX()) < building.HalfExtentX() + 0.6 &&
                                     std::fabs(p.WorldZ() - building.position.WorldZ()) < building.HalfExtentZ() + 0.6);
                        if (building.HasInterior()) {
                            EXPECT_GE(WorldPosition::PlanarDistance(p, building.DoorstepPoint(1.5f)), 2.5);
                        }
                    }
                }
            }
            for (size_t o = 0; o < y; ++o) {
                const SettlementYard& other = city.yards[o];
                // A gap of 1 on one axis is enough: yards 8 and 10 wide need centres 10 apart in
                // x, unless z already separates them.
                const bool apart =
                    std::fabs(other.centre.WorldX() - yard.centre.WorldX()) >= (other.width + yard.width) / 2.0 + 1.0 ||
                    std::fabs(other.centre.WorldZ() - yard.centre.WorldZ()) >= (other.depth + yard.depth) / 2.0 + 1.0;
                EXPECT_TRUE(apart) << "yards " << o << " and " << y;
            }
        }
    }
}

// A passage 11 cells wide from the square to a dead end at the grid's edge:
// an 11-deep yard would cut the far end off, so only shallower yards go there.
TEST(WalkGrid, YardsNeverSplitTheStreets) {
    SettlementWorld world = BareCity();
    AddWall(world, 0, 46.25, 172, 79.5);   // north of z = 6.5
    AddWall(world, 0, -45.75, 172, 80.5);  // south of z = -5.5
    // With the west closed, the open ground runs from x = -20 to the grid's edge at 86, and its
    // far end is reached only along the passage.
    AddWall(world, -53, 0.5, 66, 12);      // west of x = -20
    Settlement& city = world.settlements[0];
    city.BuildWalkGrid(world.buildings);
    // Street cells are centred on z = -4.5 .. 5.5: eleven rows.
    EXPECT_EQ(ValueAt(city, 60, -4.5), kWalkStreet);
    EXPECT_EQ(ValueAt(city, 60, 5.5), kWalkStreet);
    EXPECT_EQ(ValueAt(city, 60, -5.5), kWalkBlocked);
    EXPECT_EQ(ValueAt(city, 60, 6.5), kWalkBlocked);
    EXPECT_TRUE(StreetsConnected(city));
    EXPECT_EQ(ValueAt(city, 85.5, 0.5), kWalkStreet);
    // Checked first, because the loop below would pass on an empty list.
    ASSERT_FALSE(city.yards.empty());
    for (const SettlementYard& yard : city.yards) EXPECT_LT(yard.depth, 11.0f);
}

}  // namespace
}  // namespace vantrel
