/*
 * Checks where a building's guest bed and windows go, and what is spawned into a world for those
 * windows. Placements are computed from the building record alone and compared with the interior
 * layout built from the same record, so the two must agree on rooms and walls. Spawning then turns
 * each placement into a pane that carries its index in the placement list, which is how the tests
 * match panes to windows. Outdoors the frames are entities parented to panes; indoors they are
 * static boxes held by the world.
 */
#include <gtest/gtest.h>
#include <algorithm>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/world/world.h"
#include "sites/building/building_interior_layout.h"
#include "sites/building/building_windows.h"
#include "sites/dungeon/seeded_spots.h"
#include "sites/settlement/portal_entity.h"
#include "tests/sites/building_fixtures.h"

namespace vantrel {
namespace {

using testing::MakeBuilding;
using testing::MakeHouseWithSeedParity;

TEST(GuestBedSpot, LiesInTheLastGroundFloorRoom) {
    const SettlementBuilding house = MakeHouseWithSeedParity(false, 8.0f, 10.0f);
    BuildingInterior interior;
    interior.Build(house);
    ASSERT_EQ(std::count_if(interior.rooms.begin(), interior.rooms.end(),
                            [](const InteriorRect& r) { return r.floorHeight == 0.0f; }),
              1);  // no partitions
    const GuestBedSpot bed = BuildingGuestBedSpot(house);
    EXPECT_EQ(bed.buildingId, house.id);
    // The low bit is set, so a bed key can never be zero.
    EXPECT_EQ(bed.bedKey & 1, 1u);
    EXPECT_EQ(bed, BuildingGuestBedSpot(house));
    EXPECT_FALSE(bed.rentable);
    // The bed is measured from the room's low corner, not its middle: with minX -3.76 and minZ
    // -4.76 it stands at x -2.76, z -3.36.
    EXPECT_FLOAT_EQ(bed.position.localX, interior.rooms[0].minX + 1.0f);
    EXPECT_FLOAT_EQ(bed.position.localZ, interior.rooms[0].minZ + 1.4f);
    EXPECT_FLOAT_EQ(interior.rooms[0].minX, -4.0f + 0.24f);  // main rectangle shrunk by 0.24
    EXPECT_EQ(bed.position.localY, 0.0f);

    const SettlementBuilding partitioned = MakeHouseWithSeedParity(true, 12.0f, 12.0f);
    interior.Build(partitioned);
    const InteriorRect* last = nullptr;
    // No early exit: the last match in list order is wanted, and the height test passes over rooms
    // on other storeys, such as the basement.
    for (const InteriorRect& r : interior.rooms)
        if (r.floorHeight == 0.0f) last = &r;
    ASSERT_NE(last, nullptr);
    EXPECT_FLOAT_EQ(BuildingGuestBedSpot(partitioned).position.localX, last->minX + 1.0f);

    EXPECT_TRUE(BuildingGuestBedSpot(MakeBuilding(kBuildingInn, 1, 12.0f, 14.0f, 1)).rentable);
    SettlementBuilding shed = house;
    shed.noInterior = 1;
    EXPECT_THROW(BuildingGuestBedSpot(shed), std::invalid_argument);
}

TEST(WindowPlacements, FollowTheWallRules) {
    const SettlementBuilding inn = MakeBuilding(kBuildingInn, 1, 12.0f, 14.0f, 2, 1.0f);
    const auto windows = WindowPlacements(inn);
    // Without this an empty list would pass the whole loop below unchecked.
    ASSERT_FALSE(windows.empty());
    EXPECT_EQ(windows, WindowPlacements(inn));
    bool upper = false;
    for (const WindowPlacement& w : windows) {
        // Window centres are at 1.8 and 5.8. Rounding finds the nearest storey and the next check
        // catches any drift: 2.5 would round to storey 0 and then fail against 1.8.
        const float storey = std::round((w.y - 1.8f) / 4.0f);
        EXPECT_FLOAT_EQ(w.y, 4.0f * storey + 1.8f);
        upper = upper || storey == 1.0f;
        EXPECT_NEAR(std::hypot(w.nx, w.nz), 1.0f, 1e-5f);
        EXPECT_EQ(w.ny, 0.0f);
        // The side angle fixes the outward normal: 0 gives (0, -1) in x and z, 90 gives (-1, 0),
        // 180 gives (0, 1) and 270 gives (1, 0).
        const float a = w.side * 3.1415927f / 180.0f;
        EXPECT_NEAR(w.nx, -std::sin(a), 1e-5f);
        EXPECT_NEAR(w.nz, -std::cos(a), 1e-5f);
        // Never beside the street door on the ground floor's front.
        if (storey == 0.0f && w.side == 0.0f && std::fabs(w.z + 7.0f) < 1e-3f) {
            // The front wall is at z -7, half the depth of 14. With the door at x 1, ground-floor
            // windows there must be at x -0.65 or less, or 2.65 or more.
            EXPECT_GE(std::fabs(w.x - inn.doorOffset), 1.65f);
        }
        // The room behind each window is floor.
        BuildingInterior interior;
        interior.Build(inn);
        const WorldPosition inside = BuildingOpeningAnchor(w, 1.2f);
        // A square is tested rather than a point, so there must be floor around the spot as well
        // as under it.
        EXPECT_TRUE(interior.ContainsSquare(inside.localX, inside.localZ, 0.42f));
        EXPECT_FALSE(interior.IsInStairwell(inside.localX, inside.localZ, 0.5f));
    }
    EXPECT_TRUE(upper) << "a two-storey inn has upper windows";

    SettlementBuilding none = inn;
    none.noInterior = 1;
    EXPECT_TRUE(WindowPlacements(none).empty());
    // Start again from the inn, so that the zero id is the only reason for an empty result.
    none = inn;
    none.id = 0;
    EXPECT_TRUE(WindowPlacements(none).empty());
}

TEST(WindowPlacements, WallLengthSetsTheCount) {
    // A single-wing house 10.2 wide: its back wall holds at most two windows,
    // 2.1 either side of the middle; 4.5 and 4.6 walls hold one, centred.
    const SettlementBuilding house = MakeBuilding(kBuildingHouse, 0, 10.2f, 4.6f, 1);
    int back = 0, sides = 0;
    for (const WindowPlacement& w : WindowPlacements(house)) {
        back += w.side == 180.0f;
        sides += w.side == 90.0f || w.side == 270.0f;
        if (w.side == 180.0f) {
            EXPECT_NEAR(std::fabs(w.x), 2.1f, 1e-4f);
        }
        if (w.side == 90.0f || w.side == 270.0f) {
            EXPECT_NEAR(w.z, 0.0f, 1e-4f);
        }
    }
    // A range, because the wall's length sets only the upper limit; the positions are checked
    // exactly in the loop.
    EXPECT_GE(back, 1);
    EXPECT_LE(back, 2);
    EXPECT_GE(sides, 1);
    // One centred window at most on each of the two side walls.
    EXPECT_LE(sides, 2);
}

TEST(BuildingOpenings, OutdoorPanesAndGroundFrames) {
    SettlementBuilding inn = MakeBuilding(kBuildingInn, 1, 12.0f, 14.0f, 1);
    inn.position = WorldPosition::FromWorldXZ(300.0, -200.0);
    inn.rotation = 90.0f;
    const auto windows = WindowPlacements(inn);
    World world;
    auto shell = std::make_unique<Entity>(EntityType::Scenery);
    // Taken before the move, since the world owns the entity afterwards and its id is still needed
    // as the panes' parent.
    Entity* parent = shell.get();
    world.AddEntity(std::move(shell));
    SpawnBuildingOpenings(world, inn, false, parent->id);

    size_t panes = 0, frames = 0, groundWindows = 0;
    for (const auto& e : world.Entities()) {
        if (auto* pane = dynamic_cast<const PortalEntity*>(e.get())) {
            const WindowPlacement& w = windows[static_cast<size_t>(pane->openingIndex)];
            ++panes;
            // Storeys are 4 high, so a centre at 1.8 counts as ground floor and one at 5.8 does
            // not.
            groundWindows += w.y <= 4.0f;
            EXPECT_EQ(pane->definitionId, "world_window");
            EXPECT_EQ(pane->targetId, inn.id);
            EXPECT_EQ(pane->spaceKind, PortalSpaceKind::Building);
            EXPECT_EQ(pane->parentId, parent->id);
            EXPECT_EQ(pane->scale, (Vec3{1.18f, 1.18f, 0.06f}));
            // The building's own rotation of 90 is added to the wall's angle.
            EXPECT_FLOAT_EQ(pane->yaw, w.side + 90.0f);
            EXPECT_FALSE(pane->solid);
            const WorldPosition expected = BuildingLocalToWorld(inn, w, 0.08f);
            EXPECT_EQ(pane->position, expected);
        } else if (e->definitionId == "world_window_frame") {
            ++frames;
            EXPECT_EQ(e->visual.material, "pack/windows_oak_frame_material");
            // Frame pieces hang from their pane, and the pane from the shell, so the parent is
            // looked up by id.
            const Entity* owner = world.FindEntity(e->parentId);
            ASSERT_NE(owner, nullptr);
            EXPECT_EQ(owner->definitionId, "world_window");
        }
    }
    EXPECT_EQ(panes, windows.size());
    // Four pieces surround each ground-floor window.
    EXPECT_EQ(frames, 4 * groundWindows);
    EXPECT_LT(groundWindows, panes) << "upper windows have no outdoor frames";
}

TEST(BuildingOpenings, InteriorPanesLeadOutWithFrameBoxes) {
    const SettlementBuilding temple = MakeBuilding(kBuildingTemple, 1, 12.0f, 16.0f, 1);
    const auto windows = WindowPlacements(temple);
    ASSERT_FALSE(windows.empty());
    World world;
    SpawnBuildingOpenings(world, temple, true, 0);
    // Panes are the only entities indoors, so entity i belongs to window i.
    ASSERT_EQ(world.Entities().size(), windows.size());
    EXPECT_EQ(world.StaticBoxes().size(), 4 * windows.size());
    for (const StaticBox& box : world.StaticBoxes()) EXPECT_EQ(box.material, "pack/windows_limestone_frame_material");
    for (size_t i = 0; i < windows.size(); ++i) {
        const auto* pane = dynamic_cast<const PortalEntity*>(world.Entities()[i].get());
        ASSERT_NE(pane, nullptr);
        EXPECT_EQ(pane->spaceKind, PortalSpaceKind::Exterior);
        EXPECT_EQ(pane->openingIndex, static_cast<int32_t>(i));
        EXPECT_EQ(pane->parentId, 0u);
        EXPECT_FLOAT_EQ(pane->yaw, windows[i].side + 180.0f);
        // The interior is laid out half a turn from the building's local axes, so x and z change
        // sign and the outward normal points into the room. A window at z -8 with nz -1 gets its
        // pane at 7.71, 0.29 inside the wall.
        EXPECT_FLOAT_EQ(pane->position.localX, 0.29f * windows[i].nx - windows[i].x);
        EXPECT_FLOAT_EQ(pane->position.localZ, 0.29f * windows[i].nz - windows[i].z);
        // A side window's jambs lie along z.
        const StaticBox& jamb = world.StaticBoxes()[4 * i];
        const bool sideWall = windows[i].side == 90.0f || windows[i].side == 270.0f;
        EXPECT_EQ(jamb.size.x, sideWall ? 0.12f : 0.1f);
    }
}


TEST(BuildingOpenings, InteriorFrameBoxesAreInTheBoxGrid) {
    const SettlementBuilding temple = MakeBuilding(kBuildingTemple, 1, 12.0f, 16.0f, 1);
    World world;
    SpawnBuildingOpenings(world, temple, true, 0);
    ASSERT_FALSE(world.StaticBoxes().empty());
    const StaticBox& first = world.StaticBoxes().front();
    // The result holds indices into the static boxes, so a tiny query at the first box's centre
    // must return 0.
    const std::vector<uint32_t> near = world.BoxesOverlapping(first.centre, {0.01f, 0.01f, 0.01f});
    EXPECT_NE(std::find(near.begin(), near.end(), 0u), near.end());
    EXPECT_LT(near.size(), world.StaticBoxes().size()) << "found by the grid, not by scanning every box";
}

}  // namespace
}  // namespace vantrel
