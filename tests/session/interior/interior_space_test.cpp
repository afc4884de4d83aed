#include "session/interior/interior_space.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "actors/player/player_entity.h"
#include "session/game_session.h"
#include "sites/dungeon/dungeon_site.h"
#include "sites/interior/dungeon_doors.h"
#include "sites/settlement/portal_entity.h"
#include "tests/session/generated_world_fixture.h"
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

// Where the player's body can walk on the floors of a space: a flood fill
// over a 0.5 grid at the standing height of each seed's floor, from spots
// inside. Neighbouring free spots are 0.5 apart, less than the body's width
// and the thinnest wall together, so nothing solid stands between them.
// Returns the free spots reached outside the space (each stops the fill
// there), the first few named in `where`.
size_t WalkableSpotsOutside(const InteriorSpace& space, const std::vector<WorldPosition>& seeds, std::string& where) {
    constexpr float kStep = 0.5f;
    constexpr int32_t kFarthest = 800;  // 400 units: farther than any layout reaches
    std::set<std::tuple<int32_t, int32_t, int32_t>> seen;
    std::vector<std::tuple<int32_t, int32_t, int32_t>> open;
    std::map<int32_t, float> heights;
    for (const WorldPosition& seed : seeds) {
        const auto height = static_cast<int32_t>(std::lround(seed.localY * 100.0f));
        heights[height] = seed.localY;
        const auto key = std::make_tuple(static_cast<int32_t>(std::lround(seed.localX / kStep)),
                                         static_cast<int32_t>(std::lround(seed.localZ / kStep)), height);
        if (seen.insert(key).second) open.push_back(key);
    }
    size_t outside = 0;
    while (!open.empty()) {
        const auto [ix, iz, h] = open.back();
        open.pop_back();
        const WorldPosition p = At(static_cast<float>(ix) * kStep, heights[h], static_cast<float>(iz) * kStep);
        if (space.world.IsBlockedAt(space.playerId, p, false)) continue;
        if (!space.HoldsBody(p, kPlayerStandingHeight)) {
            if (++outside <= 4) {
                where += " (" + std::to_string(p.localX) + ", " + std::to_string(p.localY) + ", " +
                         std::to_string(p.localZ) + ")";
            }
            continue;
        }
        for (const auto& [dx, dz] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const auto next = std::make_tuple(ix + dx, iz + dz, h);
            if (std::abs(ix + dx) < kFarthest && std::abs(iz + dz) < kFarthest && seen.insert(next).second)
                open.push_back(next);
        }
    }
    return outside;
}

// The middle of every cell (constructed) or of every module's floor
// rectangles (prefab), at the standing height of its level.
std::vector<WorldPosition> DungeonSeeds(const DungeonLayout& layout) {
    constexpr float kEye = kPlayerStandingHeight + 0.01f;
    std::vector<WorldPosition> seeds;
    if (layout.version != 1) {
        const float c = layout.version == 2 ? 2.0f : 4.0f;
        for (const DungeonLayoutCell& cell : layout.cells) {
            seeds.push_back(At(static_cast<float>(cell.x) * c,
                               -kDungeonLevelSpacing * static_cast<float>(cell.level) + kEye,
                               static_cast<float>(cell.z) * c));
        }
        return seeds;
    }
    for (const DungeonModule& m : layout.modules) {
        for (const FloorRect& r : layout.ModuleFloorRects(m)) {
            float x = (r.minX + r.maxX) / 2.0f, y = 0.0f, z = (r.minZ + r.maxZ) / 2.0f;
            RotateQuarterTurns(x, y, z, m.rotation);
            seeds.push_back(At(m.x + x, m.y + kEye, m.z + z));
        }
    }
    return seeds;
}

// The middle of every wing on every storey, basement included, and of
// every room, at the standing height of its floor.
std::vector<WorldPosition> BuildingSeeds(const BuildingInterior& plan) {
    constexpr float kEye = kPlayerStandingHeight + 0.01f;
    std::vector<WorldPosition> seeds;
    for (int32_t n = -1; n < plan.storeys; ++n) {
        for (const InteriorRect& r : plan.floors) {
            seeds.push_back(At((r.minX + r.maxX) / 2.0f, kStoreyHeight * static_cast<float>(n) + kEye,
                               (r.minZ + r.maxZ) / 2.0f));
        }
    }
    for (const InteriorRect& r : plan.rooms)
        seeds.push_back(At((r.minX + r.maxX) / 2.0f, r.floorHeight + kEye, (r.minZ + r.maxZ) / 2.0f));
    return seeds;
}

// The exit door's portal, the way out by use (E).
const PortalEntity* ExitDoor(const InteriorSpace& space) {
    for (const auto& e : space.world.Entities()) {
        const auto* portal = dynamic_cast<const PortalEntity*>(e.get());
        if (portal != nullptr && !portal->retired && portal->spaceKind == PortalSpaceKind::Exterior &&
            portal->openingIndex < 0)
            return portal;
    }
    return nullptr;
}

// A body leaves a building or a dungeon only by using a way out. On a
// generated world: no walk on any floor of the first few dungeons of each
// kind and buildings of each kind leads out of them; and in a fort, a crypt,
// a mine and a cave the session's steps push the player's body into the exit
// door with the forward axis (straight, at either edge of the door while
// sidestepping, jumping all the while, for longer than a climb's grab takes,
// and levitating up) without its ever leaving the dungeon; the door is still
// what the view finds, and a game saved in the doorway or beyond it (as
// older games could be) still loads, at the entrance, as one under the floor.
TEST(GeneratedWorldInteriors, NoWalkNorPushIntoTheExitDoorLeavesASpace) {
    testing::GeneratedWorld world(20261215);
    std::map<int32_t, int32_t> dungeonsOfKind;
    for (const DungeonSite& site : world.dungeons->Sites()) {
        if (++dungeonsOfKind[static_cast<int32_t>(site.kind)] > 3) continue;
        const auto space = InteriorSpace::CreateDungeon(site);
        std::string where;
        EXPECT_EQ(WalkableSpotsOutside(*space, DungeonSeeds(*space->layout), where), 0u)
            << "dungeon " << site.id << " kind " << static_cast<int>(site.kind) << ":" << where;
    }
    EXPECT_EQ(dungeonsOfKind.size(), 4u);
    std::map<int32_t, int32_t> buildingsOfKind;
    for (const SettlementBuilding& b : world.settlements->buildings) {
        if (!b.HasInterior() || ++buildingsOfKind[b.kind] > 3) continue;
        const auto space = InteriorSpace::CreateBuilding(b);
        std::string where;
        EXPECT_EQ(WalkableSpotsOutside(*space, BuildingSeeds(space->interior), where), 0u)
            << "building " << b.id << " kind " << b.kind << ":" << where;
    }

    GameSession& s = *world.session;
    for (const DungeonKind kind :
         {DungeonKind::AbandonedFort, DungeonKind::Crypt, DungeonKind::Mine, DungeonKind::Cave}) {
        const DungeonSite* site = nullptr;
        for (const DungeonSite& candidate : world.dungeons->Sites()) {
            if (candidate.kind == kind && site == nullptr) site = &candidate;
        }
        ASSERT_NE(site, nullptr) << static_cast<int>(kind);
        SCOPED_TRACE("dungeon " + std::to_string(site->id) + " kind " + std::to_string(static_cast<int>(kind)));
        ASSERT_TRUE(s.EnterInterior({kSpaceKindDungeon, site->id}, -1)) << s.statusMessage;
        InteriorSpace& space = *s.currentInterior;
        // Nothing of the dungeon's may end the pushes early.
        for (const auto& e : space.world.Entities()) {
            if (e->type == EntityType::Creature) space.world.RetireEntity(e->id);
        }
        const PortalEntity* door = ExitDoor(space);
        ASSERT_NE(door, nullptr);
        Entity& body = *space.world.FindEntity(space.playerId);
        const auto standBeforeTheDoor = [&](float across) {
            WorldPosition at = door->position;
            at.localX += across;
            at.localZ -= 1.2f;
            at.localY = space.FloorAt(at) + kPlayerStandingHeight;
            body.SetPosition(at);
            body.SetYaw(180.0f);  // facing +z, the door
            body.pitch = 0.0f;
        };
        struct Push {
            float across;  // from the door's middle
            float right;   // the sideways axis, held one way then the other
            bool jump;
            bool levitate;
        };
        for (const Push push : {Push{0.0f, 0.0f, false, false}, Push{-0.6f, -0.5f, true, false},
                                Push{0.6f, 0.5f, true, false}, Push{0.0f, 0.0f, false, true}}) {
            SCOPED_TRACE(push.across);
            standBeforeTheDoor(push.across);
            s.locomotion = PlayerLocomotion{};
            s.levitationTimer = push.levitate ? 30.0f : 0.0f;
            s.vitals.health = s.vitals.maxHealth;
            s.vitals.fatigue = s.vitals.maxFatigue;
            for (int step = 0; step < 160; ++step) {
                if (push.jump && step % 12 == 0) s.locomotion.jumpRequest = true;
                s.locomotion.ascendHeld = push.levitate && step < 80;
                s.Update(0.05f, 1.0f, step % 40 < 20 ? push.right : -push.right);
                ASSERT_TRUE(space.HoldsBody(body.position, body.scale.y))
                    << "step " << step << " at (" << body.position.localX << ", " << body.position.localY << ", "
                    << body.position.localZ << ")";
            }
            ASSERT_EQ(s.currentInterior.get(), &space);
        }
        s.levitationTimer = 0.0f;
        s.locomotion = PlayerLocomotion{};
        // A game saved standing in the doorway, as one could before the
        // opening was closed: the load stands the player just inside.
        standBeforeTheDoor(0.0f);
        WorldPosition inTheDoorway = door->position;
        inTheDoorway.localY = body.position.localY;
        body.SetPosition(inTheDoorway);
        SavedGame inDoorway;
        s.CaptureSavedGame(inDoorway);
        EXPECT_EQ(s.JudgeSavedPlayerSpot(inDoorway).kind, GameSession::SavedSpotVerdict::Moved);
        // And one saved after a walk out through the door: at the entrance.
        WorldPosition walkedOut = inTheDoorway;
        walkedOut.localZ += 3.0f;
        body.SetPosition(walkedOut);
        SavedGame outside;
        s.CaptureSavedGame(outside);
        EXPECT_EQ(s.JudgeSavedPlayerSpot(outside).kind, GameSession::SavedSpotVerdict::Moved);
        // Nor does a load keep a body under the floor.
        standBeforeTheDoor(0.0f);
        WorldPosition under = body.position;
        under.localY -= 3.0f;
        body.SetPosition(under);
        SavedGame belowTheFloor;
        s.CaptureSavedGame(belowTheFloor);
        EXPECT_EQ(s.JudgeSavedPlayerSpot(belowTheFloor).kind, GameSession::SavedSpotVerdict::Moved);
        standBeforeTheDoor(0.0f);
        RayHit hit;
        ASSERT_TRUE(space.world.FindInteractionTarget(body.id, hit, 3.0));
        EXPECT_EQ(hit.id, door->id);
        ASSERT_TRUE(s.ExitInterior(-1)) << s.statusMessage;
    }
}

}  // namespace
}  // namespace vantrel
