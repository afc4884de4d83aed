/*
 * Verifies where PlaceStreetLamps puts lamps and which spots IsLampSpotClear refuses. Village
 * lamps stand beside building doors, while city lamps stand on street cells of the walk grid next
 * to yards; lamps keep at least 12 apart. Each test fills a world by hand, calls IndexTiles once
 * the buildings are in, and only then places lamps or asks about spots. Ground height and roads
 * come from FlatTerrain, whose two callbacks a test can replace one at a time to isolate a single
 * reason for refusal.
 */
#include "sites/settlement/generation/street_lamps.h"

#include <gtest/gtest.h>

#include <cmath>

#include "sites/settlement/generation/settlement_ground_shaping.h"
#include "tests/sites/building_fixtures.h"
#include "tests/sites/settlement_fixtures.h"

namespace vantrel {
namespace {

using testing::MakeBuilding;
using testing::MakeSettlement;
using testing::PlaceBuilding;

// The height is captured by value, so the callback stays valid after this function returns. Road
// kind 0 means no road anywhere.
SettlementTerrainQueries FlatTerrain(float height) {
    SettlementTerrainQueries terrain;
    terrain.groundHeight = [height](const WorldPosition&) { return height; };
    terrain.roadKindAt = [](const WorldPosition&, bool, float) { return 0; };
    return terrain;
}

// The lamp spot on side d (-1 or +1) of a building's door.
WorldPosition DoorLampSpot(const SettlementBuilding& b, double d) {
    // Degrees to radians. The spot is then 3.5 out from the door and 3.5 sideways, the sideways
    // step turning with the building.
    const double r = b.rotation * 0.017453292;
    const WorldPosition doorstep = b.DoorstepPoint(3.5f);
    return PositionAtWorld(doorstep.WorldX() + 3.5 * d * std::cos(r), doorstep.WorldZ() - 3.5 * d * std::sin(r), 0.0f);
}

// Height is ignored because DoorLampSpot returns 0 for it, whereas placed lamps carry the ground
// height.
bool SamePlace(const WorldPosition& a, const WorldPosition& b) { return WorldPosition::PlanarDistance(a, b) < 1e-3; }

TEST(StreetLamps, OneLampPerDoorAndTwelveApart) {
    SettlementWorld world;
    world.settlements.push_back(MakeSettlement(kSiteVillage, 0.0, 0.0, 5.0f));
    world.settlements.push_back(MakeSettlement(kSiteCastle, 1000.0, 0.0, 5.0f));  // castles get none
    const SettlementBuilding house = MakeBuilding(kBuildingHouse, 0, 6.0f, 6.0f, 1);
    // Two doors 10 apart on one row, doors facing -z.
    PlaceBuilding(world, 0, house, 30.0, 0.0);
    // At rotation 0 the left spots are at x 26.5 and 36.5, only 10 apart, and the second house's
    // right spot is at 43.5, 17 from the first lamp.
    PlaceBuilding(world, 0, house, 40.0, 0.0);
    PlaceBuilding(world, 1, house, 1030.0, 0.0);
    world.IndexTiles();
    PlaceStreetLamps(world, FlatTerrain(5.0f));

    ASSERT_EQ(world.streetLamps.size(), 2u);
    const SettlementBuilding& first = world.buildings[0];
    const SettlementBuilding& second = world.buildings[1];
    // The first door takes its left side and no other lamp; the second's left
    // side is 10 from that lamp, so it takes its right side, 17 away.
    EXPECT_TRUE(SamePlace(world.streetLamps[0], DoorLampSpot(first, -1.0)));
    EXPECT_TRUE(SamePlace(world.streetLamps[1], DoorLampSpot(second, 1.0)));
    EXPECT_EQ(world.streetLamps[0].localY, 5.0f);

    // Placing again rebuilds the same list.
    const auto lamps = world.streetLamps;
    // The old lamps must be dropped first; if they stayed, the list would grow or they would block
    // their own spots.
    PlaceStreetLamps(world, FlatTerrain(5.0f));
    EXPECT_EQ(world.streetLamps, lamps);
}

TEST(StreetLamps, NoLampOverWaterOnSlopesOrRoads) {
    SettlementWorld world;
    world.settlements.push_back(MakeSettlement(kSiteVillage, 0.0, 0.0, 5.0f));
    PlaceBuilding(world, 0, MakeBuilding(kBuildingHouse, 0, 6.0f, 6.0f, 1), 30.0, 0.0);
    world.IndexTiles();

    SettlementTerrainQueries water = FlatTerrain(-2.5f);
    // Ground at exactly -2.5 is already refused, while -2.4 at the end of this test is accepted.
    PlaceStreetLamps(world, water);
    EXPECT_TRUE(world.streetLamps.empty());

    SettlementTerrainQueries slope = FlatTerrain(0.0f);
    // Corners 0.5 away on x differ from the centre by 0.3.
    slope.groundHeight = [](const WorldPosition& p) { return static_cast<float>(p.WorldX() * 0.6); };
    PlaceStreetLamps(world, slope);
    EXPECT_TRUE(world.streetLamps.empty());

    SettlementTerrainQueries road = FlatTerrain(5.0f);
    road.roadKindAt = [](const WorldPosition&, bool, float) { return 1; };
    PlaceStreetLamps(world, road);
    EXPECT_TRUE(world.streetLamps.empty());

    // The same house gets its lamp once the terrain allows it, which shows that the empty results
    // above came from the terrain and not from the layout.
    PlaceStreetLamps(world, FlatTerrain(-2.4f));
    EXPECT_EQ(world.streetLamps.size(), 1u);
}

TEST(StreetLamps, LampSpotClearKeepsOffStreetsBuildingsAndDoorPaths) {
    SettlementWorld world;
    Settlement village = MakeSettlement(kSiteVillage, 0.0, 0.0, 5.0f);
    // Streets and fields have to be added before the push_back below, which stores a copy of the
    // village.
    village.streets.push_back({PositionAtWorld(0.0, 20.0, 5.0f), PositionAtWorld(60.0, 20.0, 5.0f), 4.0f});
    FarmField field;
    field.centre = PositionAtWorld(-40.0, -40.0, 0.0f);
    village.farmFields.push_back(field);
    world.settlements.push_back(village);
    TravelStop carriage;
    carriage.pad = PositionAtWorld(-40.0, 40.0, 5.0f);
    world.travelStops.push_back(carriage);
    // A house at (30, -20), door on -z: its door path runs from z -23 to -29.
    PlaceBuilding(world, 0, MakeBuilding(kBuildingHouse, 0, 6.0f, 6.0f, 1), 30.0, -20.0);
    world.IndexTiles();
    // Most cases come in pairs around a limit. The street's middle is at z = 20 with half width 2,
    // so 22.7 is 0.7 from its edge and refused, while 22.9 is 0.9 away and clear. The house
    // reaches x = 33, and a spot exactly 2.2 beyond it counts as clear.
    struct Case {
        const char* name;
        double x, z;
        bool clear;
    } cases[] = {
        {"open ground", 45.0, -40.0, true},
        {"central square", 13.0, 0.0, false},
        {"on a street", 30.0, 22.7, false},
        {"beside a street", 30.0, 22.9, true},
        {"in a farm field's margin", -40.0, -40.0 + 16.3, false},
        {"past a farm field's margin", -40.0, -40.0 + 16.5, true},
        {"on a carriage pad's margin", -40.0 + 8.3, 40.0, false},
        {"past a carriage pad's margin", -40.0 + 8.5, 40.0, true},
        {"within 2.2 of a building", 30.0 + 5.1, -20.0, false},
        {"2.19 beyond the half width", 30.0 + 3.0 + 2.19, -20.0, false},
        {"2.2 beyond the half width", 30.0 + 3.0 + 2.2, -20.0, true},
        {"1.99 from the door path", 30.0 + 1.99, -27.0, false},
        {"on the door path", 31.9, -27.0, false},
        {"beside the door path", 33.3, -27.0, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(world.IsLampSpotClear(0, PositionAtWorld(c.x, c.z, 0.0f)), c.clear) << c.name;
    }
    // There is no settlement 1. The answer is false even though the same spot is clear for
    // settlement 0.
    EXPECT_FALSE(world.IsLampSpotClear(1, PositionAtWorld(45.0, -40.0, 0.0f)));
}

TEST(StreetLamps, CityLampsStandOnStreetCellsBesideYards) {
    SettlementWorld world;
    Settlement city = MakeSettlement(kSiteCity, 0.0, 0.0, 5.0f);
    // Without buildings there are no doors, so lamps in this city can come only from the grid.
    city.walkGrid.assign(kWalkGridCells, kWalkStreet);
    world.settlements.push_back(city);
    world.IndexTiles();
    PlaceStreetLamps(world, FlatTerrain(5.0f));
    EXPECT_TRUE(world.streetLamps.empty());  // streets everywhere, but no yard

    // A 20 x 20 yard north-east of the square.
    Settlement& withYard = world.settlements[0];
    for (int r = 0; r < kWalkGridSide; ++r) {
        for (int c = 0; c < kWalkGridSide; ++c) {
            // Cells are 1 unit wide, stored row by row, with rows along z and columns along x.
            // Column 116 has its middle at 30.5 and column 135 at 49.5, which makes the yard 20
            // cells wide.
            const double x = c - 86 + 0.5, z = r - 86 + 0.5;
            if (x > 30 && x < 50 && z > 30 && z < 50) withYard.walkGrid[static_cast<size_t>(r * kWalkGridSide + c)] = kWalkYard;
        }
    }
    // Only the walk grid has changed since IndexTiles ran, and the new yard takes effect without
    // indexing again.
    PlaceStreetLamps(world, FlatTerrain(5.0f));
    ASSERT_FALSE(world.streetLamps.empty());
    for (size_t i = 0; i < world.streetLamps.size(); ++i) {
        const WorldPosition& lamp = world.streetLamps[i];
        EXPECT_EQ(withYard.WalkCellValue(lamp), kWalkStreet);
        const double x = lamp.WorldX(), z = lamp.WorldZ();
        // The street cells touching the yard have their middles at 29.5 and 50.5. The strict
        // bounds admit these but not the next ring, at 28.5 and 51.5.
        EXPECT_TRUE(x > 28.5 && x < 51.5 && z > 28.5 && z < 51.5) << x << " " << z;
        // Compares each pair once; a distance of exactly 12 is allowed.
        for (size_t j = 0; j < i; ++j) EXPECT_GE(WorldPosition::PlanarDistance(lamp, world.streetLamps[j]), 12.0);
    }
}

}  // namespace
}  // namespace vantrel
