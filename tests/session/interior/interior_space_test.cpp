#include "session/interior/interior_space.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "sites/dungeon/dungeon_site.h"
#include "sites/interior/dungeon_doors.h"
#include "tests/sites/building_fixtures.h"
#include "tests/sites/dungeon_fixtures.h"

namespace vantrel {
namespace {

using testing::MakeBuilding;
using testing_fixtures::MakeSite;

WorldPosition At(float x, float y, float z) {
    WorldPosition p;
    p.localX = x;
    p.localY = y;
    p.localZ = z;
    return p;
}

SettlementBuilding House() {
    return MakeBuilding(kBuildingHouse, 0, 8.0f, 10.0f, 1);
}

TEST(InteriorSpace, SettleOnFloorSnapsOnlyTheLastTenthBelowTheEye) {
    const auto space = InteriorSpace::CreateBuilding(House());
    const Vec3 a = space->interior.arrival;
    struct Case {
        float y;
        bool accepted;
        float after;
    };
    for (const Case c : {Case{1.58f, true, 1.65f}, Case{1.5f, false, 1.5f}, Case{1.65f, true, 1.65f},
                         Case{1.7f, true, 1.7f}, Case{31.0f, false, 31.0f}}) {
        WorldPosition p = At(a.x, c.y, a.z);
        EXPECT_EQ(space->SettleOnFloor(p), c.accepted) << c.y;
        EXPECT_FLOAT_EQ(p.localY, c.after) << c.y;
    }
    // The basement's floor works the same, 4 lower.
    const InteriorRect& main = space->interior.floors.front();
    WorldPosition basement = At(main.minX + 2.4f, -4.0f + 1.58f, main.maxZ - 2.0f);
    EXPECT_TRUE(space->SettleOnFloor(basement));
    EXPECT_FLOAT_EQ(basement.localY, -4.0f + 1.65f);

    WorldPosition elsewhere = At(a.x, 1.65f, a.z);
    elsewhere.tileX = 1;
    EXPECT_FALSE(space->SettleOnFloor(elsewhere));
    WorldPosition broken = At(std::numeric_limits<float>::quiet_NaN(), 1.65f, a.z);
    EXPECT_FALSE(space->SettleOnFloor(broken));
    WorldPosition outside = At(a.x, 1.65f, a.z + 20.0f);
    EXPECT_FALSE(space->SettleOnFloor(outside));
}

TEST(InteriorSpace, ArrivalSpotStepsSidewaysThenDeeper) {
    auto space = InteriorSpace::CreateBuilding(House());
    const Vec3 a = space->interior.arrival;
    WorldPosition out;
    ASSERT_TRUE(space->FindArrivalSpot(out, 1.65f));
    EXPECT_EQ(out, At(a.x, 1.652f, a.z));

    // A post on the arrival point: the spot half a unit to +x is taken.
    space->world.AddStaticBox({At(a.x, 1.0f, a.z), {0.3f, 2.0f, 0.3f}, "post"});
    ASSERT_TRUE(space->FindArrivalSpot(out, 1.65f));
    EXPECT_EQ(out, At(a.x + 0.5f, 1.652f, a.z));
    // Widened over +0.5 too: -0.5 comes next.
    space->world.AddStaticBox({At(a.x + 0.25f, 1.0f, a.z), {0.6f, 2.0f, 0.3f}, "post"});
    ASSERT_TRUE(space->FindArrivalSpot(out, 1.65f));
    EXPECT_EQ(out, At(a.x - 0.5f, 1.652f, a.z));
    // A wall across the whole first row: the next row, 0.5 deeper, from its middle.
    space->world.AddStaticBox({At(a.x, 1.0f, a.z), {40.0f, 2.0f, 0.3f}, "wall"});
    ASSERT_TRUE(space->FindArrivalSpot(out, 1.65f));
    EXPECT_EQ(out, At(a.x, 1.652f, a.z - 0.5f));

    const auto dungeon = InteriorSpace::CreateDungeon(MakeSite(DungeonKind::Crypt, 3, 1, 8, 12));
    EXPECT_FALSE(dungeon->FindArrivalSpot(out, 1.65f));
}

TEST(InteriorSpace, SameBuildingSameSpace) {
    const SettlementBuilding inn = MakeBuilding(kBuildingInn, 1, 12.0f, 14.0f, 1);
    const auto first = InteriorSpace::CreateBuilding(inn);
    const auto second = InteriorSpace::CreateBuilding(inn);
    ASSERT_EQ(first->world.StaticBoxes().size(), second->world.StaticBoxes().size());
    for (size_t i = 0; i < first->world.StaticBoxes().size(); ++i) {
        EXPECT_EQ(first->world.StaticBoxes()[i].centre, second->world.StaticBoxes()[i].centre);
        EXPECT_EQ(first->world.StaticBoxes()[i].size, second->world.StaticBoxes()[i].size);
    }
    ASSERT_EQ(first->world.Entities().size(), second->world.Entities().size());
    for (size_t i = 0; i < first->world.Entities().size(); ++i) {
        const Entity& a = *first->world.Entities()[i];
        const Entity& b = *second->world.Entities()[i];
        EXPECT_EQ(a.type, b.type);
        EXPECT_EQ(a.position, b.position);
        if (const auto* door = dynamic_cast<const DoorEntity*>(&a)) {
            EXPECT_EQ(door->DoorKey(), dynamic_cast<const DoorEntity&>(b).DoorKey());
        }
    }
    // Two storeys reach the basement by the stairs: no basement portals.
    for (const auto& e : first->world.Entities()) EXPECT_EQ(dynamic_cast<const BuildingLevelPortal*>(e.get()), nullptr);
    EXPECT_TRUE(first->world.groundFollow);

    // A building without an interior gives none.
    SettlementBuilding shed = House();
    shed.noInterior = 1;
    EXPECT_THROW(InteriorSpace::CreateBuilding(shed), std::invalid_argument);
}

TEST(InteriorSpace, DoorsStartClosedAndFollowTheBoundMap) {
    auto space = InteriorSpace::CreateBuilding(MakeBuilding(kBuildingInn, 1, 12.0f, 14.0f, 1));
    ASSERT_FALSE(space->interior.doors.empty());
    const uint64_t key = space->interior.doors.front().key;
    DoorStateMap persistent;
    persistent[key] = {true, true};
    int doors = 0;
    for (const auto& e : space->world.Entities()) {
        if (const auto* door = dynamic_cast<const DoorEntity*>(e.get())) {
            EXPECT_EQ(door->State(), DoorState::Closed);
            ++doors;
        }
    }
    EXPECT_EQ(doors, static_cast<int>(space->interior.doors.size()));
    space->BindDoorStates(&persistent);
    for (const auto& e : space->world.Entities()) {
        if (const auto* door = dynamic_cast<const DoorEntity*>(e.get())) {
            EXPECT_EQ(door->State(), door->DoorKey() == key ? DoorState::Open : DoorState::Closed);
        }
    }
}

TEST(InteriorSpace, DungeonArrivalPortalsAndDoors) {
    for (int32_t version : {1, 2, 3}) {
        for (DungeonKind kind :
             {DungeonKind::Cave, DungeonKind::Mine, DungeonKind::Crypt, DungeonKind::AbandonedFort}) {
            const DungeonSite site = MakeSite(kind, version, 2, 10, 18, 3);
            const auto space = InteriorSpace::CreateDungeon(site);
            const DungeonLayout& layout = *space->layout;
            const float z = layout.version == 3 ? 12.5f : 5.5f;
            EXPECT_EQ(space->interior.arrival, (Vec3{0.0f, 1.65f, z}));
            EXPECT_EQ(space->Key(), (SpaceKey{kSpaceKindDungeon, site.id}));
            EXPECT_FALSE(space->world.groundFollow);

            std::set<uint64_t> keys;
            for (const InteriorDoorSpot& door : space->interior.doors) {
                EXPECT_EQ(door.key & 1u, 1u);
                EXPECT_TRUE(keys.insert(door.key).second);
            }
            if (kind == DungeonKind::Cave) {
                EXPECT_TRUE(space->interior.doors.empty());
            }

            // Lift portals stand on the far side of their module, in its own
            // frame: -z for a lift going down.
            for (const DungeonLiftPortalSpot& spot : PlanDungeonLiftPortals(layout)) {
                const DungeonModule& m = layout.modules[static_cast<size_t>(layout.ModuleIndexAt(spot.centre))];
                float x = static_cast<float>(spot.centre.WorldX()) - m.x;
                float y = 0.0f;
                float zz = static_cast<float>(spot.centre.WorldZ()) - m.z;
                RotateQuarterTurns(x, y, zz, 4 - m.rotation);
                EXPECT_NEAR(x, 0.0f, 1e-3f);
                EXPECT_EQ(zz < 0.0f, spot.descending);
                EXPECT_EQ(spot.descending, m.kind == DungeonModuleKind::DescendingLift);
            }
        }
    }
}

TEST(InteriorSpace, ConstructedLayoutsHangDoorsBetweenRoomsAndCorridors) {
    const DungeonSite site = MakeSite(DungeonKind::AbandonedFort, 3, 1, 10, 18, 5);
    const auto space = InteriorSpace::CreateDungeon(site);
    const DungeonLayout& layout = *space->layout;
    size_t mixed = 0;
    for (const DungeonModule& m : layout.modules) {
        for (const DungeonSocket& socket : m.sockets) {
            if (socket.connector == DungeonConnector::Passage && socket.target >= m.id &&
                m.room != layout.modules[static_cast<size_t>(socket.target)].room)
                ++mixed;
        }
    }
    EXPECT_EQ(space->interior.doors.size(), mixed);
    EXPECT_GT(mixed, 0u);
}

}  // namespace
}  // namespace vantrel
