/*
 * These tests cover the two questions asked when people are placed: whether an outdoor point is
 * free to stand on, and which points inside a building are. The outdoor tests run tables of points
 * just inside and just outside each limit through IsClearStandingSpot. The indoor tests build the
 * same building's BuildingInterior and measure the spots from BuildingStandingSpots against its
 * rooms, doors, stairwell and arrival point.
 */
#include "sites/settlement/population/standing_spots.h"

#include <gtest/gtest.h>

#include <cmath>

#include "sites/building/building_interior_layout.h"
#include "tests/sites/building_fixtures.h"
#include "tests/sites/settlement_fixtures.h"

namespace vantrel {
namespace {

using testing::MakeBuilding;
using testing::MakeSettlement;
using testing::PlaceBuilding;

// The height is fixed at 0 although the plateaus used here lie elsewhere, up to 10. Points still
// count as clear, so the answer must not hinge on the spot's own height.
WorldPosition StandingAt(double x, double z) { return PositionAtWorld(x, z, 0.0f); }

TEST(IsClearStandingSpot, CoreFootprintsAndPlateau) {
    SettlementWorld world;
    // The cases refer to these settlements by position, and "index past the end" relies on there
    // being exactly four. Centres away from the origin also make sure that points are measured
    // from the settlement.
    world.settlements.push_back(MakeSettlement(kSiteCity, 1000.0, -500.0, 10.0f));
    world.settlements.push_back(MakeSettlement(kSiteVillage, -3000.0, 0.0, 10.0f));
    world.settlements.push_back(MakeSettlement(kSiteVillage, 3000.0, 0.0, 1.0f));  // too low inland
    Settlement lowShore = MakeSettlement(kSiteVillage, 3000.0, 3000.0, -1.0f);
    // Only the waterfront setting lets this plateau pass at -1, while the inland one above is
    // refused at 1.
    lowShore.waterfrontSide = 1;
    world.settlements.push_back(lowShore);
    // A house 8 wide and 10 deep turned 90: 10 along world x, 8 along z.
    SettlementBuilding house = MakeBuilding(kBuildingHouse, 0, 8.0f, 10.0f, 1);
    house.rotation = 90.0f;
    // The house is centred at x = -2980, so its sides lie 5 away along x and 4 along z. The cases
    // at 5.64 and 5.66, and at 4.64 and 4.66, bracket a margin of 0.65 around the footprint; using
    // the unturned size would swap the two sides.
    PlaceBuilding(world, 1, house, -3000.0 + 20.0, 0.0);

    struct Case {
        const char* name;
        int32_t settlement;
        double x, z;
        bool clear;
    } cases[] = {
        {"index -1", -1, 1000.0, -500.0, false},
        {"index past the end", 4, 1000.0, -500.0, false},
        {"city core edge", 0, 1000.0 + 82.8, -500.0, true},
        {"past the city core, no stable", 0, 1000.0 + 83.0, -500.0, false},
        {"village core", 1, -3000.0 + 64.9, 0.0, true},
        {"past the village core", 1, -3000.0 + 65.1, 0.0, false},
        {"0.64 beyond a house side", 1, -3000.0 + 20.0 + 5.64, 0.0, false},
        {"0.66 beyond a house side", 1, -3000.0 + 20.0 + 5.66, 0.0, true},
        {"0.66 beyond the turned house's z side", 1, -3000.0 + 20.0, 4.66, true},
        {"0.64 beyond the turned house's z side", 1, -3000.0 + 20.0, 4.64, false},
        {"inland plateau at 1", 2, 3000.0, 0.0, false},
        {"waterfront plateau at -1", 3, 3000.0, 3000.0, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsClearStandingSpot(world, c.settlement, StandingAt(c.x, c.z)), c.clear) << c.name;
    }
}

TEST(IsClearStandingSpot, StableApproachOutsideTheCityCore) {
    SettlementWorld world;
    world.settlements.push_back(MakeSettlement(kSiteCity, 0.0, 0.0, 10.0f));
    // A stable just outside the -z wall with its paddock to its +x.
    SettlementBuilding stable = MakeBuilding(kBuildingShop, 0, 10.0f, 8.0f, 1);
    stable.shopKind = kShopHorseStable;
    // The paddock covers x from 6 to 18 and z from -100 to -90. It reaches further out than the
    // stable on both axes, so it sets the far limits of the approach.
    stable.paddockCentre = PositionAtWorld(12.0, -95.0, 10.0f);
    stable.paddockWidth = 12.0f;
    stable.paddockDepth = 10.0f;
    // PlaceBuilding returns the building's index, and storing it here links the stable to the
    // city. Without the link, points beyond the core would be refused as in the test above.
    world.settlements[0].stableIndex = static_cast<int32_t>(PlaceBuilding(world, 0, stable, 0.0, -95.0));
    // Approach box: z from -80.85 down to -(95 + max(5, 4) + 5) = -105, x from
    // min(-5, 6) - 4 = -9 to max(5, 18) + 4 = 22; the stable itself is still a footprint.
    struct Case {
        const char* name;
        double x, z;
        bool clear;
    } cases[] = {
        {"on the approach", -7.0, -90.0, true},
        {"beside the paddock", 21.0, -90.0, true},
        {"past the approach's x reach", 23.0, -90.0, false},
        {"beyond the approach's far end", -7.0, -105.5, false},
        {"on the stable's footprint", 0.0, -95.0, false},
        {"wrong side of the city", -7.0, 90.0, false},
        {"core, short of the approach", -7.0, -80.0, true},
        {"outside the core on x", 83.5, -82.0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsClearStandingSpot(world, 0, StandingAt(c.x, c.z)), c.clear) << c.name;
    }
}

TEST(BuildingStandingSpots, KeepOffTheDoorLaneArrivalAndEachOther) {
    // Door offset 2: the door is drawn at interior x = -2; spots must keep off
    // that lane, and may stand where the stored offset (+2) would point.
    for (float doorOffset : {2.0f, -2.5f, 0.0f}) {
        SCOPED_TRACE(doorOffset);
        const SettlementBuilding inn = MakeBuilding(kBuildingInn, 1, 12.0f, 14.0f, 1, doorOffset);
        BuildingInterior interior;
        interior.Build(inn);
        const auto spots = BuildingStandingSpots(inn);
        // Guards against checks that pass on an empty list, and gives the pairwise distances
        // something to compare.
        ASSERT_GE(spots.size(), 3u);
        const InteriorRect& room = interior.rooms.front();
        for (size_t i = 0; i < spots.size(); ++i) {
            const WorldPosition& s = spots[i];
            // With offset 2 the door lane is centred on x = -2, so no spot may lie between -2.85
            // and -1.15.
            EXPECT_GE(std::fabs(s.localX - (-doorOffset)), 0.85f);
            EXPECT_GE(std::hypot(s.localX - interior.arrival.x, s.localZ - interior.arrival.z), 1.6f);
            EXPECT_TRUE(interior.ContainsSquare(s.localX, s.localZ, 0.6f));
            EXPECT_FALSE(interior.IsInStairwell(s.localX, s.localZ, 0.7f));
            // Spots stay 0.7 from this wall and 2.6 from the wall on the door's side. The 1e-4
            // absorbs float rounding for spots lying exactly on a limit.
            EXPECT_GE(s.localX, room.minX + 0.7f - 1e-4f);
            EXPECT_LE(s.localZ, room.maxZ - 2.6f + 1e-4f);
            // Looks only at earlier spots, so each pair is measured once and a spot is never
            // compared with itself.
            for (size_t j = 0; j < i; ++j) {
                EXPECT_GE(std::hypot(s.localX - spots[j].localX, s.localZ - spots[j].localZ), 1.35f);
            }
            for (const InteriorDoorSpot& d : interior.doors) {
                // Keeps an uneven box around each inner door free: 1.5 to either side, 0.8 towards
                // +z and 1.55 towards -z. A spot 1 in front of a door on the -z side would fail,
                // one 1 behind it would not.
                EXPECT_FALSE(s.localZ < d.centre.z + 0.8f && s.localZ > d.centre.z - 1.55f &&
                             std::fabs(s.localX - d.centre.x) < 1.5f);
            }
        }
        // Only this offset is checked for the mirrored lane. A spot at x = 1.5 would count; a
        // builder that avoided +2 instead of -2 would leave none there.
        if (doorOffset == 2.0f) {
            // The lane of the stored offset is free to stand in.
            bool nearMirror = false;
            for (const WorldPosition& s : spots) nearMirror |= std::fabs(s.localX - 2.0f) < 0.85f;
            EXPECT_TRUE(nearMirror);
        }
    }
}

// The limits match the wall margins of the previous test: 0.7 on both sides makes 1.4, and 0.7 +
// 2.6 makes 3.3. Each case shrinks one dimension and leaves the other ample, and the expected
// answer is an empty list rather than an exception.
TEST(BuildingStandingSpots, TooSmallRoomsHaveNone) {
    // Shrunk by 0.24 a side: 1.6 wide leaves 1.12 (< 1.4); 3.6 deep leaves 3.12 (< 3.3).
    EXPECT_TRUE(BuildingStandingSpots(MakeBuilding(kBuildingHouse, 0, 1.6f, 10.0f, 1)).empty());
    EXPECT_TRUE(BuildingStandingSpots(MakeBuilding(kBuildingHouse, 0, 8.0f, 3.6f, 1)).empty());
}

}  // namespace
}  // namespace vantrel
