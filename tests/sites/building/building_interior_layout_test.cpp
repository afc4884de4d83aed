#include "sites/building/building_interior_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <stdexcept>

#include "core/math/hash.h"
#include "tests/sites/building_fixtures.h"
#include "tests/sites/floor_plan.h"

namespace vantrel {
namespace {

using testing::DrawFloorPlan;
using testing::IsReached;
using testing::MakeBuilding;
using testing::MakeHouseWithSeedParity;
using testing::Reachable;

WorldPosition Local(float x, float y, float z) {
    WorldPosition p;
    p.localX = x;
    p.localY = y;
    p.localZ = z;
    return p;
}

int CountSlabsWithTop(const BuildingInterior& interior, float top) {
    return static_cast<int>(std::count_if(interior.boxes.begin(), interior.boxes.end(), [&](const InteriorBox& b) {
        return b.size.y == 0.24f && std::fabs(b.centre.y + 0.12f - top) < 1e-4f &&
               b.texture.find("floor") != std::string::npos;
    }));
}

bool HasRoomAt(const BuildingInterior& interior, float floorHeight) {
    return std::any_of(interior.rooms.begin(), interior.rooms.end(),
                       [&](const InteriorRect& r) { return r.floorHeight == floorHeight; });
}

// Prints a storey's plan when VANTREL_PRINT_PLANS is set (the notes show them).
void MaybePrint(const char* title, const testing::FloorPlan& plan) {
    if (std::getenv("VANTREL_PRINT_PLANS")) std::cout << title << "\n" << plan.Text() << "\n";
}

TEST(BuildingInterior, RefusesBuildingsWithoutInterior) {
    SettlementBuilding wall = MakeBuilding(kBuildingCastle, 0, 12.0f, 3.0f, 1);
    wall.noInterior = 1;
    SettlementBuilding unnamed = MakeBuilding(kBuildingHouse, 0, 8.0f, 10.0f, 1);
    unnamed.id = 0;
    for (const SettlementBuilding& b : {wall, unnamed}) {
        BuildingInterior interior;
        try {
            interior.Build(b);
            FAIL() << "built an interior";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Structure has no interior");
        }
        EXPECT_TRUE(interior.boxes.empty());
    }
}

TEST(BuildingInterior, SmallHouseWithEvenSeedHasOneRoomAndABasement) {
    const SettlementBuilding house = MakeHouseWithSeedParity(false, 8.0f, 10.0f);
    BuildingInterior interior;
    interior.Build(house);

    EXPECT_EQ(interior.storeys, 1);
    EXPECT_FALSE(interior.hasStairwell);
    EXPECT_TRUE(interior.doors.empty());
    ASSERT_EQ(interior.rooms.size(), 2u);
    const InteriorRect& room = interior.rooms[0];
    EXPECT_FLOAT_EQ(room.minX, -4.0f + 0.24f);
    EXPECT_FLOAT_EQ(room.maxX, 4.0f - 0.24f);
    EXPECT_FLOAT_EQ(room.minZ, -5.0f + 0.24f);
    EXPECT_FLOAT_EQ(room.maxZ, 5.0f - 0.24f);
    EXPECT_EQ(room.floorHeight, 0.0f);
    EXPECT_EQ(interior.rooms[1].floorHeight, -4.0f);
    // Slabs under the basement, the ground floor and the roof.
    EXPECT_EQ(CountSlabsWithTop(interior, -4.0f), 1);
    EXPECT_EQ(CountSlabsWithTop(interior, 0.0f), 1);
    EXPECT_EQ(CountSlabsWithTop(interior, 4.0f), 1);
    // Arrival in front of the street door; the door is at minus the door offset.
    EXPECT_FLOAT_EQ(interior.arrival.z, 5.0f - 0.24f - 1.25f);
    EXPECT_EQ(interior.arrival.y, 1.65f);
}

TEST(BuildingInterior, RoomCountFollowsWidthAndAllowance) {
    // Inn 5.38 wide: the shrunk main rectangle is 4.9 wide, room for one back room.
    const SettlementBuilding narrowInn = MakeBuilding(kBuildingInn, 0, 5.38f, 10.0f, 1);
    const SettlementBuilding wideInn = MakeBuilding(kBuildingInn, 0, 12.0f, 10.0f, 1);
    const SettlementBuilding oddHouse = MakeHouseWithSeedParity(true, 8.0f, 10.0f);
    const SettlementBuilding castle = MakeBuilding(kBuildingCastle, 3, 24.0f, 20.0f, 1);
    struct Case {
        const char* name;
        SettlementBuilding building;
        size_t backRooms;
    } cases[] = {{"narrow inn", narrowInn, 1}, {"wide inn", wideInn, 2}, {"odd house", oddHouse, 1}, {"castle", castle, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildingInterior interior;
        interior.Build(c.building);
        EXPECT_EQ(interior.doors.size(), c.backRooms + (c.building.kind == kBuildingCastle ? 1 : 0));
        const size_t groundRooms = std::count_if(interior.rooms.begin(), interior.rooms.end(),
                                                 [](const InteriorRect& r) { return r.floorHeight == 0.0f; });
        EXPECT_EQ(groundRooms, c.backRooms + 1);  // plus the hall in front
        for (size_t i = 0; i < c.backRooms; ++i) {
            const uint64_t key = HashMix64(HashMix64(i + TagValue("ROOMDOOR")) ^ c.building.id) | 1u;
            EXPECT_EQ(interior.doors[i].key, key);
        }
    }
}

TEST(BuildingInterior, CastleHasThreeStoreysAndAPrisonCellDoor) {
    const SettlementBuilding castle = MakeBuilding(kBuildingCastle, 3, 24.0f, 20.0f, 1);
    BuildingInterior interior;
    interior.Build(castle);
    EXPECT_EQ(interior.storeys, 3);
    ASSERT_FALSE(interior.doors.empty());
    const InteriorDoorSpot& cell = interior.doors.back();
    EXPECT_EQ(cell.key, HashMix64(castle.id ^ TagValue("PRISON")) | 1u);
    EXPECT_EQ(cell.centre.y, -2.5f);
    EXPECT_FLOAT_EQ(cell.centre.z, -10.0f + 0.3f * 20.0f);
    for (float y : {-4.0f, 4.0f, 8.0f}) EXPECT_TRUE(HasRoomAt(interior, y)) << y;
}

TEST(BuildingInterior, TwoStoreyStairwellIsAwayFromTheDoorWithHolesOnlyWhereFlightsArrive) {
    // Door on the +x half inside (building-local x = -2), so the stairs go to -x.
    const SettlementBuilding shop = MakeBuilding(kBuildingShop, 1, 10.0f, 12.0f, 1, -2.0f);
    BuildingInterior interior;
    interior.Build(shop);
    ASSERT_TRUE(interior.hasStairwell);
    EXPECT_FLOAT_EQ(interior.arrival.x, 2.0f);
    const InteriorStairwell& s = interior.stairwell;
    EXPECT_FLOAT_EQ(s.maxX - s.minX, 3.6f);
    EXPECT_FLOAT_EQ(s.maxZ - s.minZ, 5.4f);
    EXPECT_FLOAT_EQ(s.minX, -5.0f + 0.4f);
    // Holed slabs come in four pieces, each joined by the top step of the
    // flight that arrives there; the basement and roof slabs stay whole.
    EXPECT_EQ(CountSlabsWithTop(interior, -4.0f), 1);
    EXPECT_EQ(CountSlabsWithTop(interior, 0.0f), 4 + 1);
    EXPECT_EQ(CountSlabsWithTop(interior, 4.0f), 4 + 1);
    EXPECT_EQ(CountSlabsWithTop(interior, 8.0f), 1);
    // Two flights, from -4 and from 0: a landing and a first step each.
    EXPECT_EQ(CountSlabsWithTop(interior, -2.0f), 2);
    EXPECT_EQ(CountSlabsWithTop(interior, 2.0f), 2);
    EXPECT_EQ(CountSlabsWithTop(interior, 6.0f), 0);
}

TEST(BuildingInterior, FloorHeightAt) {
    const SettlementBuilding shop = MakeBuilding(kBuildingShop, 1, 10.0f, 12.0f, 1, -2.0f);
    BuildingInterior interior;
    interior.Build(shop);
    const InteriorStairwell& s = interior.stairwell;
    const float xm = (s.minX + s.maxX) / 2.0f;
    const float stepZ3 = s.minZ + 1.4f + 0.4f * 3.0f + 0.2f;
    struct Case {
        const char* name;
        float x, y, z;
        float expected;
    } cases[] = {
        {"upper room standing", 2.0f, 5.65f, -3.0f, 4.0f},
        {"just under the upper floor", 2.0f, 3.8f, -3.0f, 4.0f},
        {"too far under the upper floor", 2.0f, 3.7f, -3.0f, 0.0f},
        {"ground floor", 2.0f, 0.0f, 0.0f, 0.0f},
        {"basement", 2.0f, -3.0f, 0.0f, -4.0f},
        {"below everything", 2.0f, -9.0f, 0.0f, -4.0f},
        {"roof is no storey", 2.0f, 8.5f, 0.0f, 4.0f},
        {"upward flight, step 3", xm + 0.5f, 2.9f, stepZ3, 2.8f},
        {"downward flight, step 3", xm - 0.5f, 1.5f, stepZ3, 1.4f},
        {"landing from ground", xm + 0.5f, 2.0f, s.minZ + 0.5f, 2.0f},
        {"lower landing", xm + 0.5f, -1.0f, s.minZ + 0.5f, -2.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(interior.FloorHeightAt(Local(c.x, c.y, c.z)), c.expected, 1e-5f) << c.name;
    }
}

// Walks along z at fixed x from z0 to z1, following the floor; fails on a
// rise of more than 0.25 in one 0.1 step. Returns the final height.
float WalkAlong(const BuildingInterior& interior, float x, float y, float z0, float z1) {
    const float dir = z1 > z0 ? 0.1f : -0.1f;
    for (float z = z0; (z1 - z) * dir > 0.0f; z += dir) {
        const float next = interior.FloorHeightAt(Local(x, y, z));
        EXPECT_LE(next - y, 0.25f + 1e-4f) << "at z " << z;
        y = next;
    }
    return y;
}

TEST(BuildingInterior, StairsConnectEveryStorey) {
    const SettlementBuilding castle = MakeBuilding(kBuildingCastle, 3, 24.0f, 20.0f, 1, 3.0f);
    BuildingInterior interior;
    interior.Build(castle);
    const InteriorStairwell& s = interior.stairwell;
    const float xm = (s.minX + s.maxX) / 2.0f;
    const float down = (s.minX + xm) / 2.0f, up = (xm + s.maxX) / 2.0f;
    const float outside = s.maxZ + 0.5f;
    const float landing = s.minZ + 0.7f;
    for (int n = 0; n + 1 < interior.storeys; ++n) {
        SCOPED_TRACE(n);
        // From storey n's floor in front of the stairs, up the near flight to
        // the landing, across, and up the far flight to storey n + 1.
        float y = WalkAlong(interior, down, 4.0f * n, outside, landing);
        EXPECT_NEAR(y, 4.0f * n + 2.0f, 1e-4f);
        y = WalkAlong(interior, up, y, landing, outside);
        EXPECT_NEAR(y, 4.0f * (n + 1), 1e-4f);
    }
    // And from the ground floor down into the basement.
    float y = WalkAlong(interior, up, 0.0f, outside, landing);
    EXPECT_NEAR(y, -2.0f, 1e-4f);
    y = WalkAlong(interior, down, y, landing, outside);
    EXPECT_NEAR(y, -4.0f, 1e-4f);
}

TEST(BuildingInterior, WingsTileTheFootprintWithoutInnerWalls) {
    const SettlementBuilding inn = MakeBuilding(kBuildingInn, 1, 14.0f, 12.0f, 2, 1.0f);
    BuildingInterior interior;
    interior.Build(inn);
    ASSERT_EQ(interior.floors.size(), 2u);
    const InteriorRect& a = interior.floors[0];
    const InteriorRect& b = interior.floors[1];
    EXPECT_NEAR(std::min(a.minX, b.minX), -7.0f, 1e-5f);
    EXPECT_NEAR(std::max(a.maxX, b.maxX), 7.0f, 1e-5f);
    EXPECT_NEAR(a.maxX < b.maxX ? a.maxX : a.minX, a.maxX < b.maxX ? b.minX : b.maxX, 1e-5f);  // they abut
    // The plan: the side wing is reached from the hall without crossing a wall.
    const auto plan = DrawFloorPlan(interior, 0);
    const auto seen = Reachable(plan, interior.arrival.x, interior.arrival.z);
    EXPECT_TRUE(IsReached(plan, seen, (b.minX + b.maxX) / 2.0f, (b.minZ + b.maxZ) / 2.0f)) << plan.Text();
}


// Every room of every storey is reached on foot: ground-floor rooms from the
// street door's arrival point, the other storeys' rooms from the stairwell.
void ExpectPlansConnect(const char* title, const SettlementBuilding& building, bool printStreetDoor) {
    BuildingInterior interior;
    interior.Build(building);
    const int lowest = interior.hasStairwell ? -1 : 0;
    for (int n = lowest; n < interior.storeys; ++n) {
        SCOPED_TRACE(n);
        const auto plan = DrawFloorPlan(interior, n);
        MaybePrint((std::string(title) + ", storey " + std::to_string(n)).c_str(), DrawFloorPlan(interior, n, 0.5f));
        const InteriorStairwell& s = interior.stairwell;
        const float startX = n == 0 ? interior.arrival.x : (s.minX + s.maxX) / 2.0f;
        const float startZ = n == 0 ? interior.arrival.z : (s.minZ + s.maxZ) / 2.0f;
        const auto seen = Reachable(plan, startX, startZ);
        for (const InteriorRect& room : interior.rooms) {
            if (room.floorHeight != 4.0f * static_cast<float>(n)) continue;
            EXPECT_TRUE(IsReached(plan, seen, (room.minX + room.maxX) / 2.0f, (room.minZ + room.maxZ) / 2.0f))
                << plan.Text();
        }
        if (interior.hasStairwell) {
            EXPECT_TRUE(IsReached(plan, seen, (s.minX + s.maxX) / 2.0f, s.maxZ - 0.2f)) << plan.Text();
        }
        if (n == 0 && printStreetDoor) {
            // The street door is a gap in the street wall, right in front of the arrival.
            EXPECT_EQ(plan.At(interior.arrival.x, building.depth / 2.0f - 0.12f), 'D') << plan.Text();
            EXPECT_EQ(plan.At(interior.arrival.x + 1.0f, building.depth / 2.0f - 0.12f), '#') << plan.Text();
            EXPECT_TRUE(IsReached(plan, seen, interior.arrival.x, building.depth / 2.0f - 0.12f));
        }
        // The outer walls are closed: no reached floor cell borders the
        // outside; only the street door does.
        for (int r = 0; r < plan.rows; ++r) {
            for (int c = 0; c < plan.columns; ++c) {
                if (!seen[static_cast<size_t>(r)][static_cast<size_t>(c)]) continue;
                if (plan.lines[static_cast<size_t>(r)][static_cast<size_t>(c)] == 'D') continue;
                for (const auto& [dc, dr] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                    const char beyond = plan.lines[static_cast<size_t>(r + dr)][static_cast<size_t>(c + dc)];
                    EXPECT_NE(beyond, ' ') << "leak at row " << r << " column " << c << "\n" << plan.Text();
                }
            }
        }
    }
}

TEST(BuildingInterior, FloorPlansConnect) {
    ExpectPlansConnect("one-storey house", MakeHouseWithSeedParity(true, 8.0f, 10.0f), true);
    ExpectPlansConnect("two-storey inn", MakeBuilding(kBuildingInn, 1, 14.0f, 12.0f, 2, 1.5f), true);
    ExpectPlansConnect("castle", MakeBuilding(kBuildingCastle, 3, 24.0f, 20.0f, 1, 0.0f), true);
}

TEST(BuildingInterior, ContainsSquareAcceptsCornersInDifferentWings) {
    BuildingInterior interior;
    interior.floors = {{-4, -4, 0, 4, 0}, {0, -4, 4, 0, 0}};
    EXPECT_TRUE(interior.ContainsSquare(0.0f, -1.0f, 0.5f));   // straddles both
    EXPECT_TRUE(interior.ContainsSquare(-3.5f, 3.5f, 0.5f));   // bounds inclusive
    EXPECT_FALSE(interior.ContainsSquare(0.0f, 0.2f, 0.5f));   // a corner in the notch
    EXPECT_FALSE(interior.IsInStairwell(0.0f, 0.0f, 10.0f));   // no stairwell at all
}

}  // namespace
}  // namespace vantrel
