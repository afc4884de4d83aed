// The Lab's destinations and staged teleports on a flat session holding a
// hand-made village: a house and an inn.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "devlab/lab_destinations.h"
#include "devlab/lab_state.h"
#include "devlab/lab_teleport.h"
#include "session/interior/interior_space.h"
#include "tests/session/interiors_fixture.h"

namespace vantrel {
namespace {

using testing::VillageSession;

// These numbers index the list that DestinationCategoryName returns: 5 is the "Tavern / Inn"
// checked at names[5]. A change in that list's order has to be followed here, or the tests ask for
// the wrong category.
constexpr int32_t kInnCategory = 5;
constexpr int32_t kTempleCategory = 4;
constexpr int32_t kCityCategory = 8;
constexpr int32_t kVillageCategory = 9;

// Looks the player up anew on each call, through whichever world is current, so the tests call it
// again after a teleport instead of keeping a reference across one. The result is dereferenced
// unchecked: the active player must exist in that world.
Entity& Body(GameSession& s) { return *s.CurrentWorld().FindEntity(s.ActivePlayerEntityId()); }

TEST(LabDestinations, CategoriesAndLists) {
    const auto& names = Lab::DestinationCategoryName();
    // Fatal on a mismatch, because the checks below index the list as far as 10.
    ASSERT_EQ(names.size(), 11u);
    EXPECT_EQ(names[0], "Cave");
    EXPECT_EQ(names[1], "Crypt");
    EXPECT_EQ(names[2], "Mine");
    EXPECT_EQ(names[3], "Abandoned Fort");
    EXPECT_EQ(names[5], "Tavern / Inn");
    EXPECT_EQ(names[10], "Castle");

    VillageSession v;
    GameSession& s = *v.session;
    const auto inns = Lab::DestinationList(s, kInnCategory);
    ASSERT_EQ(inns.size(), 1u);
    const SettlementBuilding& inn = v.Building(v.ids.inn);
    EXPECT_EQ(inns[0].name, inn.DisplayName() + " / " + SettlementWorldOf(*s.macroWorld)->settlements[0].name);
    EXPECT_EQ(inns[0].spaceKind, 1);
    EXPECT_EQ(inns[0].spaceId, v.ids.inn);
    // The arrival spot is the inn's own doorstep point, and the facing is its heading plus a half
    // turn. The sum is compared unwrapped: a heading of 270 would have to give 450.
    EXPECT_EQ(inns[0].position, inn.DoorstepPoint(2.0f));
    EXPECT_FLOAT_EQ(inns[0].facing, inn.HeadingDegrees() + 180.0f);
    EXPECT_EQ(Lab::DestinationList(s, kVillageCategory).size(), 1u);
    // The village has no temple, so a valid category can be empty as well. The numbers -1 and 11
    // lie just outside 0 to 10 and must give an empty list, not an access out of range.
    EXPECT_TRUE(Lab::DestinationList(s, kTempleCategory).empty());
    EXPECT_TRUE(Lab::DestinationList(s, -1).empty());
    EXPECT_TRUE(Lab::DestinationList(s, 11).empty());

    LabState lab;
    lab.destinationCategory = kCityCategory;
    EXPECT_FALSE(Lab::GoToDestination(lab, s, false, true));
    EXPECT_EQ(lab.message, "No matching destination exists in this world.");
    lab.destinationCategory = kVillageCategory;
    // The village category does hold one destination, so the refusal comes from the third
    // argument, which asks to go inside, and not from an empty list.
    EXPECT_FALSE(Lab::GoToDestination(lab, s, true, false));
    EXPECT_EQ(lab.message, "This category has no interior. Use Go to Entrance.");
    // Neither refusal may record a return point, or a later return would lead to a place the
    // player never left.
    EXPECT_FALSE(lab.hasReturnPoint);
}

TEST(LabDestinations, GoInsideAndBackTwice) {
    VillageSession v;
    GameSession& s = *v.session;
    LabState lab;
    Body(s).SetYaw(33.0f);
    const WorldPosition start = Body(s).position;

    lab.destinationCategory = kInnCategory;
    ASSERT_TRUE(Lab::GoToDestination(lab, s, true, true)) << lab.message;
    const std::string innName = Lab::DestinationList(s, kInnCategory)[0].name;
    EXPECT_EQ(lab.message, "At " + innName + ". Temporary teleport; no save written.");
    ASSERT_TRUE(s.currentInterior);
    EXPECT_EQ(s.CurrentSpaceKey(), (SpaceKey{kSpaceKindBuilding, v.ids.inn}));
    ASSERT_TRUE(lab.hasReturnPoint);
    // A default SpaceKey stands for the outdoor world, where the player stood before the first
    // teleport.
    EXPECT_EQ(lab.returnPoint.space, SpaceKey{});

    // A second teleport, to the entrance: the return point is now inside.
    const WorldPosition inside = Body(s).position;
    // Going to the entrance from inside the inn has to leave the interior and also overwrite the
    // return point, which can hold just one place.
    ASSERT_TRUE(Lab::GoToDestination(lab, s, false, true)) << lab.message;
    EXPECT_FALSE(s.currentInterior);
    EXPECT_EQ(lab.returnPoint.space, (SpaceKey{kSpaceKindBuilding, v.ids.inn}));

    ASSERT_TRUE(Lab::ReturnToPreviousLocation(lab, s)) << lab.message;
    EXPECT_EQ(lab.message, "Returned to previous location and facing.");
    ASSERT_TRUE(s.currentInterior);
    EXPECT_EQ(Body(s).position, inside);
    // A return uses up the return point and does not store the spot just left, so a second call in
    // a row finds none and refuses.
    EXPECT_FALSE(Lab::ReturnToPreviousLocation(lab, s));
    EXPECT_EQ(lab.message, "No previous Lab location.");
    (void)start;
}

TEST(LabTeleport, RefusalsLeaveThePlayerWhereTheyStood) {
    VillageSession v;
    GameSession& s = *v.session;
    Body(s).SetYaw(33.0f);
    const WorldPosition start = Body(s).position;
    std::string message;
    const WorldPosition door = v.Building(v.ids.inn).DoorstepPoint(2.0f);

    s.horse.mounted = true;
    EXPECT_FALSE(Lab::Teleport(s, {}, door, {}, false, message));
    EXPECT_EQ(message, "Dismount before using a Lab teleport.");
    // Cleared again so that the cases below can reach their own refusals instead of this one.
    s.horse.mounted = false;

    // The middle component of the rotation is the yaw. A NaN there is refused although the
    // position itself is good.
    EXPECT_FALSE(Lab::Teleport(s, {}, door, {0.0f, std::numeric_limits<float>::quiet_NaN(), 0.0f}, false, message));
    EXPECT_EQ(message, "Invalid destination.");
    // Kind and id have to match together: first an unknown building id, then the inn's real id
    // under the dungeon kind, then a kind of 7.
    EXPECT_FALSE(Lab::Teleport(s, {kSpaceKindBuilding, 12345}, door, {}, false, message));
    EXPECT_EQ(message, "Destination does not exist in this world.");
    EXPECT_FALSE(Lab::Teleport(s, {kSpaceKindDungeon, v.ids.inn}, door, {}, false, message));
    EXPECT_EQ(message, "Destination does not exist in this world.");
    EXPECT_FALSE(Lab::Teleport(s, {7, 0}, door, {}, false, message));
    EXPECT_EQ(message, "Destination does not exist in this world.");

    // An interior arrival that the floor does not take: restored outside.
    WorldPosition inWall;
    // The building exists, so this request passes the destination check and fails only at the
    // arrival, 50 units below the local origin. By then the space may have changed, so the
    // interior, the position and the yaw are each checked for being put back.
    inWall.localY = -50.0f;
    EXPECT_FALSE(Lab::Teleport(s, {kSpaceKindBuilding, v.ids.inn}, inWall, {}, true, message));
    EXPECT_EQ(message, "Cannot validate exact interior arrival; restoring prior location.");
    EXPECT_FALSE(s.currentInterior);
    EXPECT_EQ(Body(s).position, start);
    EXPECT_FLOAT_EQ(Body(s).yaw, 33.0f);
}

TEST(LabTeleport, YawWrapsAndABlockedArrivalMovesToTheRings) {
    VillageSession v;
    GameSession& s = *v.session;
    const WorldPosition door = v.Building(v.ids.inn).DoorstepPoint(2.0f);
    std::string message;
    ASSERT_TRUE(Lab::Teleport(s, {}, door, {0.0f, -90.0f, 0.0f}, false, message)) << message;
    EXPECT_TRUE(message.empty());
    // A yaw of -90 is stored as -90 + 360 = 270.
    EXPECT_FLOAT_EQ(Body(s).yaw, 270.0f);
    // Only the distance in the ground plane is compared, which leaves the arrival height free to
    // differ from the height asked for.
    EXPECT_NEAR(WorldPosition::PlanarDistance(Body(s).position, door), 0.0, 1e-4);

    // A post on the spot: the first free ring point (1.5 along +x).
    WorldPosition at = door;
    at.localY = 0.0f;
    testing::AddSolidBlock(s.world, at, {1.0f, 4.0f, 1.0f});
    WorldPosition away = door;
    away.localX += 10.0f;
    // The first teleport left the player on the very spot the post now fills, so they are moved 10
    // units aside before the blocked arrival is tried.
    ASSERT_TRUE(Lab::Teleport(s, {}, away, {}, false, message)) << message;
    ASSERT_TRUE(Lab::Teleport(s, {}, door, {}, false, message)) << message;
    Vec3 offset;
    ASSERT_TRUE(door.DeltaTo(Body(s).position, offset));
    EXPECT_NEAR(offset.x, 1.5f, 1e-3);
    EXPECT_NEAR(offset.z, 0.0f, 1e-3);
}

TEST(LabTeleport, AnArrivalMovedAcrossATileEdgeHasItsOwnTilesLoaded) {
    VillageSession v;
    GameSession& s = *v.session;
    // The streamer gets a bare pointer to the session's macro world, which it needs here to load
    // tiles; the last line of the test takes it away again before the session is destroyed.
    s.streamer.SetMacroWorld(s.macroWorld.get());
    // A post half a unit inside the tile's east edge: the first free ring
    // point (1.5 along +x) lies in the next tile.
    const WorldPosition spot{3, 0, 63.5f, 1.65f, 0.0f};
    testing::AddSolidBlock(s.world, WorldPosition{3, 0, 63.5f, 0.0f, 0.0f}, {1.0f, 4.0f, 1.0f});
    std::string message;
    ASSERT_TRUE(Lab::Teleport(s, {}, spot, {}, false, message)) << message;
    // 63.5 + 1.5 = 65 lies past the edge at 64, so the tile's x goes from 3 to 4.
    ASSERT_EQ(Body(s).position.Tile(), (TileCoord{4, 0}));
    std::vector<TileCoord> wanted;
    // The wanted tiles are worked out from where the player ended up, not from the spot asked for,
    // whose neighbourhood is a different one.
    ASSERT_TRUE(s.streamer.ComputeWantedTiles(Body(s).position, wanted));
    for (const TileCoord tile : wanted) EXPECT_NE(s.streamer.FindResidentTile(tile), nullptr) << tile.x << "," << tile.z;
    // With every wanted tile found resident, equal counts mean that no tile is left over from the
    // neighbourhood of the spot first asked for.
    EXPECT_EQ(s.streamer.ResidentTiles().size(), wanted.size());
    s.streamer.SetMacroWorld(nullptr);
}

}  // namespace
}  // namespace vantrel
