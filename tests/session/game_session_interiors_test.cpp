/*
 * Drives a GameSession into buildings and dungeons and out again, and checks which world is
 * current, where the player's body stands and what is carried across. The session keeps an outdoor
 * body in s.world and a second body in the interior's own world; CurrentWorld and
 * ActivePlayerEntityId switch between the two, so the helpers work on either side. EnterInterior
 * and ExitInterior take an opening: -1 for the door, otherwise an index into the building's
 * windows. Leaving empties currentInterior, so references taken into an interior are good only
 * until ExitInterior. Other tests cover refused entries, saved doors and items, stairs, basement
 * portals and dungeon lifts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "actors/creatures/creature_entity.h"
#include "actors/creatures/dungeon_creatures.h"
#include "actors/player/weapon_projectile.h"
#include "core/world/door_entity.h"
#include "core/world/world_item_entity.h"
#include "session/interior/interior_space.h"
#include "sites/building/building_windows.h"
#include "sites/dungeon/dungeon_site.h"
#include "sites/dungeon/prefab_generator.h"
#include "tests/session/interiors_fixture.h"
#include "tests/support/character_art_fixture.h"

namespace vantrel {
namespace {

using testing::DungeonSession;
using testing::VillageSession;

// Looks the player up in whichever world is current, so before an entry or after an exit it gives
// the outdoor body. The result is dereferenced unchecked: the active player entity must exist.
Entity& InteriorBody(GameSession& session) {
    return *session.CurrentWorld().FindEntity(session.ActivePlayerEntityId());
}

// The whole line must match, not just a part of it.
bool HasLine(const testing::LogLines& log, const std::string& line) {
    return std::find(log.lines.begin(), log.lines.end(), line) != log.lines.end();
}

// Retired entities may still be in the world's list, so they are left out of the count.
size_t CountOfType(const World& world, EntityType type) {
    return static_cast<size_t>(std::count_if(world.Entities().begin(), world.Entities().end(),
                                             [type](const auto& e) { return !e->retired && e->type == type; }));
}

TEST(GameSessionInteriors, HouseByTheDoorAndBack) {
    VillageSession v;
    GameSession& s = *v.session;
    const SettlementBuilding& house = v.Building(v.ids.house);
    ASSERT_TRUE(s.EnterInterior({kSpaceKindBuilding, house.id}, -1)) << s.statusMessage;
    ASSERT_TRUE(s.currentInterior);
    EXPECT_EQ(&s.CurrentWorld(), &s.currentInterior->world);
    EXPECT_EQ(s.ActivePlayerEntityId(), s.currentInterior->playerId);

    // Inside: standing on the ground floor by the door, the outdoor body
    // parked on the doorstep facing the street.
    WorldPosition eye = InteriorBody(s).position;
    // Body positions are at eye height, 1.65 above the floor stood on, so a ground floor at 0
    // gives 1.65. The same offset returns in the other height checks.
    EXPECT_NEAR(eye.localY, 1.65f, 0.01f);
    EXPECT_TRUE(s.currentInterior->SettleOnFloor(eye));
    const Entity& outdoor = *s.world.FindEntity(s.playerId);
    // Entering parks the outdoor body here and leaving by the door puts it here again, so one
    // point serves both checks.
    const WorldPosition doorstep = house.DoorstepPoint(1.25f);
    EXPECT_NEAR(WorldPosition::PlanarDistance(outdoor.position, doorstep), 0.0, 1e-3);
    EXPECT_FLOAT_EQ(outdoor.yaw, house.HeadingDegrees());
    EXPECT_NEAR(s.exteriorPosition.localY, 1.65f, 1e-4f);

    // The debug text and the log share this string; the log line only adds "Enter " in front.
    const std::string text = "INTERIOR | " + house.DisplayName() + " size 0 | ID " + std::to_string(house.id) +
                             " | seed " + std::to_string(house.InteriorSeed());
    EXPECT_EQ(s.InteriorDebugText(), text);
    EXPECT_TRUE(HasLine(v.log, "Enter " + text));

    // Leaving puts the body on the ground in front of the door.
    ASSERT_TRUE(s.ExitInterior(-1));
    EXPECT_FALSE(s.currentInterior);
    EXPECT_EQ(&s.CurrentWorld(), &s.world);
    const Entity& back = *s.world.FindEntity(s.playerId);
    EXPECT_NEAR(WorldPosition::PlanarDistance(back.position, doorstep), 0.0, 1e-3);
    EXPECT_NEAR(back.position.localY, 1.65f, 1e-4f);
    EXPECT_TRUE(HasLine(v.log, "Exit space " + std::to_string(house.id)));
    // With no interior left to leave, a second exit is refused.
    EXPECT_FALSE(s.ExitInterior(-1));
}

// Goes by the class of the entity rather than its type field, and skips retired projectiles, so
// one that was ended but not yet removed counts as gone.
size_t LiveProjectiles(const World& world) {
    return static_cast<size_t>(std::count_if(world.Entities().begin(), world.Entities().end(), [](const auto& e) {
        return !e->retired && dynamic_cast<const WeaponProjectile*>(e.get()) != nullptr;
    }));
}

// An arrow of the player's in flight in the current level.
void LooseArrow(GameSession& s) {
    // Both the level and the shooter's id come from the current world, so the same helper looses
    // an arrow outdoors or inside, depending on when it is called.
    World& level = s.CurrentWorld();
    const Entity& body = InteriorBody(s);
    level.AddEntity(std::make_unique<WeaponProjectile>(level, body.id, body.position, Vec3{0.0f, 0.0f, -1.0f}, 30.0f,
                                                       5, 10.0f, nullptr, nullptr));
}

// Steps of combat and of the current level, as the session step runs them.
void Steps(GameSession& s, int count) {
    for (int i = 0; i < count; ++i) {
        // Combat runs before the world, so a projectile launched by a cast in this step would
        // already be in the level when the level updates.
        s.UpdateCombatActions(0.05f);
        s.CurrentWorld().Update(0.05f);
    }
}

TEST(GameSessionInteriors, WhatThePlayerStartedStaysInTheLevelLeftBehind) {
    testing::LoadShippedCharacterArtOnce();
    VillageSession v;
    GameSession& s = *v.session;
    int silenced = 0;
    s.stopSoundsHook = [&] { ++silenced; };
    s.world.groundHeight = [](const WorldPosition&) { return 0.0f; };
    // Outdoors: a fireball being cast, an arrow in flight, the spirit ally.
    ASSERT_TRUE(s.SetSkillLevel(kSkillDestruction, 100));
    ASSERT_TRUE(s.SelectSpell(1));
    ASSERT_TRUE(s.BeginSpellCast());
    // The cast is still pending here and has launched nothing yet. That lets the later checks tell
    // a cancelled cast from one that was released in the wrong level.
    ASSERT_FALSE(s.combat.pendingSpellEffects.empty());
    ASSERT_TRUE(s.SummonAlliedWolf(1, 60.0f));
    // Kept now because entering clears s.ally, and the wolf's entity still has to be looked up
    // afterwards.
    const EntityID wolf = s.ally.id;
    LooseArrow(s);

    ASSERT_TRUE(s.EnterInterior({kSpaceKindBuilding, v.ids.inn}, -1)) << s.statusMessage;
    EXPECT_EQ(silenced, 1);
    EXPECT_FALSE(s.ally.Exists());
    // The wolf may be gone from the world or only marked retired; either counts as dismissed.
    EXPECT_TRUE(s.world.FindEntity(wolf) == nullptr || s.world.FindEntity(wolf)->retired);
    EXPECT_TRUE(s.combat.pendingSpellEffects.empty());
    // 15 steps of 0.05 s make 0.75 s of play.
    Steps(s, 15);  // just past the cast's release
    EXPECT_EQ(LiveProjectiles(s.CurrentWorld()), 0u) << "the fireball was launched inside";
    EXPECT_EQ(LiveProjectiles(s.world), 0u) << "the arrow waits outdoors";
    // The beds belong to the level entered: the inn fills the list and leaving empties it.
    const size_t innBeds = s.beds.size();
    EXPECT_GT(innBeds, 0u);

    // Out again: the arrow loosed inside stays there, and so do the beds.
    LooseArrow(s);
    ASSERT_TRUE(s.ExitInterior(-1));
    EXPECT_EQ(silenced, 2);
    // The second arrow was added to the inn's world, so the outdoor count must stay at the 0
    // reached on entry.
    EXPECT_EQ(LiveProjectiles(s.world), 0u);
    EXPECT_TRUE(s.beds.empty());
}

// An entry refused with "CANNOT GENERATE THIS INTERIOR" (a dungeon creature
// whose art is missing) changes nothing of what the player had going
// outdoors; the same door, once it works, ends it all as any entry does.
TEST(GameSessionInteriors, ARefusedEntryLeavesWhatThePlayerStartedGoing) {
    testing::LoadShippedCharacterArt();
    DungeonSession d(DungeonKind::Crypt, 3);
    GameSession& s = *d.session;
    s.civilisationActive = true;
    s.world.groundHeight = [](const WorldPosition&) { return 0.0f; };
    int silenced = 0;
    s.stopSoundsHook = [&] { ++silenced; };
    ASSERT_TRUE(s.SetSkillLevel(kSkillDestruction, 100));
    ASSERT_TRUE(s.SelectSpell(1));
    ASSERT_TRUE(s.BeginSpellCast());
    // The count is kept so that the refused entry can be shown to leave the pending effects
    // exactly as they were.
    const size_t casts = s.combat.pendingSpellEffects.size();
    ASSERT_GT(casts, 0u);
    ASSERT_TRUE(s.SummonAlliedWolf(1, 60.0f));
    const EntityID wolf = s.ally.id;
    LooseArrow(s);
    // A level and a damage set by hand are enough for Running() to hold, as the check after the
    // refusal shows.
    s.fireWave.level = &s.world;
    s.fireWave.damage = 12;

    // Generates the layout of the same site outside the session, to learn which creature the entry
    // will have to place.
    const DungeonLayout layout = GenerateDungeonLayout(*d.site, DungeonGenerationLimits{});
    const std::vector<CreatureSpawnRecord> listed = s.ListLevelEncounters(layout);
    ASSERT_FALSE(listed.empty());
    const CreatureKind kind = DungeonCreatureKindFor(layout, static_cast<uint32_t>(listed.front().slot));
    // Reloads the art without the appearance of the first listed creature. Kind and key come from
    // the same record the entry uses, so the missing art is sure to be needed.
    testing::LoadShippedCharacterArt(CreatureKindAppearance(kind, listed.front().key));
    EXPECT_FALSE(s.EnterInterior({kSpaceKindDungeon, d.site->id}, -1));
    EXPECT_EQ(s.statusMessage, "CANNOT GENERATE THIS INTERIOR");
    EXPECT_FALSE(s.currentInterior);
    // No call to the sound hook means the refusal came before anything outdoors was ended. Ending
    // things first and then failing would break this and the checks below.
    EXPECT_EQ(silenced, 0);
    EXPECT_TRUE(s.ally.Exists());
    EXPECT_EQ(s.ally.id, wolf);
    ASSERT_NE(s.world.FindEntity(wolf), nullptr);
    EXPECT_FALSE(s.world.FindEntity(wolf)->retired);
    EXPECT_EQ(s.combat.pendingSpellEffects.size(), casts);
    EXPECT_EQ(LiveProjectiles(s.world), 1u);
    EXPECT_TRUE(s.fireWave.Running());

    // Loads the full set again, both for the second attempt and for tests that run later and share
    // the loaded art.
    testing::LoadShippedCharacterArt();
    ASSERT_TRUE(s.EnterInterior({kSpaceKindDungeon, d.site->id}, -1)) << s.statusMessage;
    // One call over two attempts: only the entry that succeeded silenced the sounds.
    EXPECT_EQ(silenced, 1);
    EXPECT_FALSE(s.ally.Exists());
    EXPECT_TRUE(s.world.FindEntity(wolf) == nullptr || s.world.FindEntity(wolf)->retired);
    EXPECT_TRUE(s.combat.pendingSpellEffects.empty());
    EXPECT_EQ(LiveProjectiles(s.world), 0u);
    EXPECT_FALSE(s.fireWave.Running());
}

TEST(GameSessionInteriors, HouseByAWindowAndBack) {
    VillageSession v;
    GameSession& s = *v.session;
    const SettlementBuilding& house = v.Building(v.ids.house);
    const std::vector<WindowPlacement> windows = WindowPlacements(house);
    ASSERT_FALSE(windows.empty());
    // The same index goes to the entry and the exit, so both use one opening.
    const int32_t index = 0;
    const WindowPlacement& window = windows[index];
    // The heights below assume a ground floor window; an upper floor begins at 4.0, where the body
    // would not stand at 1.65.
    ASSERT_LT(window.y, 4.0f);

    ASSERT_TRUE(s.EnterInterior({kSpaceKindBuilding, house.id}, index)) << s.statusMessage;
    // The anchor is in the building's own coordinates, 1.2 from the window, and can be compared
    // with the interior body directly.
    const WorldPosition anchor = BuildingOpeningAnchor(window, 1.2f);
    const Entity& body = InteriorBody(s);
    EXPECT_NEAR(body.position.localX, anchor.localX, 1e-4f);
    EXPECT_NEAR(body.position.localZ, anchor.localZ, 1e-4f);
    EXPECT_NEAR(body.position.localY, 1.65f, 1e-4f);
    // Inside, the yaw is relative to the building, so it equals the window's side. Outdoors the
    // house's rotation is added, as the last check of this test shows.
    EXPECT_FLOAT_EQ(body.yaw, window.side);

    // Out through the same window: 1.8 below its outside point, plus the
    // body's height, with no ground test.
    ASSERT_TRUE(s.ExitInterior(index));
    const WorldPosition outside = BuildingLocalToWorld(house, window, 1.25f);
    const Entity& back = *s.world.FindEntity(s.playerId);
    EXPECT_NEAR(WorldPosition::PlanarDistance(back.position, outside), 0.0, 1e-3);
    // The two offsets leave the eye 0.15 below the outside point: a point at 2.0 gives 2.0 - 1.8 +
    // 1.65 = 1.85.
    EXPECT_NEAR(back.position.localY, outside.localY - 1.8f + 1.65f, 1e-4f);
    EXPECT_FLOAT_EQ(back.yaw, window.side + house.rotation);
}

// Walks the body forward along `yaw` in the session's own steps of 0.05 s
// (W held), until `done` holds (at most 400 steps); false when it never does.
template <typename Done>
bool WalkUntil(GameSession& s, float yaw, Done done) {
    Entity& body = InteriorBody(s);
    // The heading is set once, so the body keeps to a straight line, and sliding along a wall does
    // not turn it.
    body.SetYaw(yaw);
    for (int i = 0; i < 400; ++i) {
        // Tested before each step, so a condition that already holds moves nothing. The cap of 400
        // steps is 20 s of walking.
        if (done(body.position)) return true;
        s.Update(0.05f, 1.0f, 0.0f);
    }
    // The loop does not test the position reached by its last step, so it is tested here.
    return done(body.position);
}

TEST(GameSessionInteriors, InnUpperFloorByTheStairs) {
    VillageSession v;
    GameSession& s = *v.session;
    ASSERT_TRUE(s.EnterInterior({kSpaceKindBuilding, v.ids.inn}, -1)) << s.statusMessage;
    InteriorSpace& inn = *s.currentInterior;
    ASSERT_TRUE(inn.interior.hasStairwell);
    const InteriorStairwell& well = inn.interior.stairwell;
    // Splits the well into its two flights: the half toward minX climbs to the back, the half
    // toward maxX climbs to the front.
    const float xm = (well.minX + well.maxX) / 2.0f;
    World& level = inn.world;
    const EntityID body = inn.playerId;

    // In front of the ground floor's flight, on the half that rises toward
    // the back: up it, across the landing, and up the other half toward the
    // front to the upper floor.
    WorldPosition start;
    // The middle of the first flight. A well from x = 0 to 4 would give xm = 2 and a start at x =
    // 1.
    start.localX = (well.minX + xm) / 2.0f;
    // The extra 0.002 holds the body just clear of the floor for the blocked test below.
    start.localY = 1.65f + 0.002f;
    start.localZ = well.maxZ + 0.3f;
    level.FindEntity(body)->SetPosition(start);
    ASSERT_FALSE(level.IsBlockedAt(body, start, false));
    // Yaw 0 walks toward smaller z, 90 toward larger x and 180 toward larger z, so the three walks
    // trace a U through the well.
    ASSERT_TRUE(WalkUntil(s, 0.0f, [&](const WorldPosition& p) { return p.localZ < well.minZ + 0.7f; }));
    // The landing is half a storey up: 2.0 of the 4.0 between floors, plus eye height.
    EXPECT_NEAR(level.FindEntity(body)->position.localY, 2.0f + 1.65f, 0.01f);
    ASSERT_TRUE(WalkUntil(s, 90.0f, [&](const WorldPosition& p) { return p.localX > xm + 0.9f; }));
    ASSERT_TRUE(WalkUntil(s, 180.0f, [&](const WorldPosition& p) { return p.localZ > well.maxZ + 0.5f; }));
    WorldPosition upstairs = level.FindEntity(body)->position;
    EXPECT_NEAR(upstairs.localY, 4.0f + 1.65f, 0.01f);
    EXPECT_FLOAT_EQ(inn.FloorAt(upstairs), 4.0f);
    EXPECT_TRUE(inn.SettleOnFloor(upstairs));

    ASSERT_TRUE(s.ExitInterior(-1));
    // The door leads to the ground outside even when the body left from the upper floor; the
    // inside height is not carried over.
    EXPECT_NEAR(s.world.FindEntity(s.playerId)->position.localY, 1.65f, 1e-4f);
}

TEST(GameSessionInteriors, BasementPortalsOfASingleStoreyHouse) {
    VillageSession v;
    GameSession& s = *v.session;
    ASSERT_TRUE(s.EnterInterior({kSpaceKindBuilding, v.ids.house}, -1));
    std::vector<const BuildingLevelPortal*> portals;
    for (const auto& e : s.currentInterior->world.Entities())
        if (const auto* p = dynamic_cast<const BuildingLevelPortal*>(e.get())) portals.push_back(p);
    // Portals are told apart by their order in the entity list: the one leading up comes first,
    // the one leading down second. The target levels checked below confirm it.
    ASSERT_EQ(portals.size(), 2u);
    const BuildingLevelPortal& up = *portals[0];
    const BuildingLevelPortal& down = *portals[1];
    EXPECT_EQ(up.targetLevel, 0);
    EXPECT_EQ(down.targetLevel, -1);

    ASSERT_TRUE(s.UseBuildingLevelPortal(down));
    // The basement floor lies at -4.0, so the eye is at -4.0 + 1.65 = -2.35.
    EXPECT_NEAR(InteriorBody(s).position.localY, -2.35f, 1e-4f);
    ASSERT_TRUE(s.UseBuildingLevelPortal(up));
    EXPECT_NEAR(InteriorBody(s).position.localY, 1.65f, 1e-4f);

    // A landing in a wall refuses and leaves the body where it was.
    BuildingLevelPortal blocked;
    // A portal built by hand, not part of the level, whose landing lies far outside the house.
    blocked.destination = PositionAtWorld(1000.0, 0.0, 1.65f);
    const WorldPosition before = InteriorBody(s).position;
    EXPECT_FALSE(s.UseBuildingLevelPortal(blocked));
    EXPECT_EQ(s.statusMessage, "Stair landing is obstructed");
    EXPECT_EQ(InteriorBody(s).position, before);
}

TEST(GameSessionInteriors, RefusalsLeaveThePlayerOutside) {
    VillageSession v;
    GameSession& s = *v.session;
    s.horse.mounted = true;
    EXPECT_FALSE(s.EnterInterior({kSpaceKindBuilding, v.ids.house}, -1));
    EXPECT_EQ(s.statusMessage, "Dismount before entering a building or dungeon.");
    s.horse.mounted = false;
    EXPECT_FALSE(s.currentInterior);

    EXPECT_FALSE(s.EnterInterior({kSpaceKindBuilding, 987654321}, -1));
    EXPECT_EQ(s.statusMessage, "NO INTERIOR FOR THIS STRUCTURE");
    // The house's id is valid here; it is the kind 0 that does not name a building.
    EXPECT_FALSE(s.EnterInterior({0, v.ids.house}, -1));
    EXPECT_FALSE(s.EnterInterior({kSpaceKindBuilding, v.ids.house}, 10000));  // no such window
    EXPECT_FALSE(s.currentInterior);

    // Something standing on the doorstep outside keeps the door shut.
    auto post = std::make_unique<Entity>(EntityType::Scenery);
    // The post stands on the very point where entering would park the outdoor body, so the entry
    // has no free place to leave it.
    post->SetPosition(v.Building(v.ids.house).DoorstepPoint(1.25f));
    post->SetScale({1.0f, 4.0f, 1.0f});
    post->SetCollidable(true);
    post->solid = true;
    s.world.AddEntity(std::move(post));
    // Copied by value, so a body moved by the refused entry would show up in the comparison.
    const WorldPosition before = s.world.FindEntity(s.playerId)->position;
    EXPECT_FALSE(s.EnterInterior({kSpaceKindBuilding, v.ids.house}, -1));
    EXPECT_EQ(s.statusMessage, "EXTERIOR DOORWAY IS OBSTRUCTED");
    EXPECT_FALSE(s.currentInterior);
    EXPECT_EQ(s.world.FindEntity(s.playerId)->position, before);
}

TEST(GameSessionInteriors, OpenDoorsStayOpenBetweenVisits) {
    VillageSession v;
    GameSession& s = *v.session;
    ASSERT_TRUE(s.EnterInterior({kSpaceKindBuilding, v.ids.inn}, -1));
    ASSERT_FALSE(s.currentInterior->interior.doors.empty());
    // The key is copied out because the doors go away with the interior on leaving, while it is
    // needed for the second visit.
    const uint64_t key = s.currentInterior->interior.doors.front().key;
    // Door records live in the session and not in the interior's world, which is built anew on
    // each entry. Writing one here stands for the player having opened that door.
    s.doorStates[key] = DoorRecord{true, true};
    ASSERT_TRUE(s.ExitInterior(-1));
    ASSERT_TRUE(s.EnterInterior({kSpaceKindBuilding, v.ids.inn}, -1));
    for (const auto& e : s.currentInterior->world.Entities()) {
        if (const auto* door = dynamic_cast<const DoorEntity*>(e.get())) {
            // Only the recorded door may come back open; doors without a record start closed.
            EXPECT_EQ(door->State(), door->DoorKey() == key ? DoorState::Open : DoorState::Closed);
        }
    }
}

// A saved item that no longer fits its room is left out, and the rest of the
// entry still happens.
TEST(GameSessionInteriors, ABadSavedItemDoesNotStopTheEntry) {
    VillageSession v;
    GameSession& s = *v.session;
    std::string error;
    ASSERT_TRUE(s.GiveItem("iron_sword", 1, error)) << error;
    ASSERT_TRUE(s.GiveItem("dagger", 1, error)) << error;
    const uint64_t good = s.inventory.ItemAt(0)->id;
    const uint64_t bad = s.inventory.ItemAt(1)->id;
    const SettlementBuilding& house = v.Building(v.ids.house);
    const Vec3 arrival = {InteriorDoorX(house), 0.0f, 0.0f};
    // Both records lie at the same spot inside the door and differ in item and height: the sword
    // at 0.195 is accepted, the dagger at 0.7 is not.
    s.worldItems[good] = WorldItemRecord{good, {0, 0, arrival.x, 0.195f, 0.0f}, house.id};
    s.worldItems[bad] = WorldItemRecord{bad, {0, 0, arrival.x, 0.7f, 0.0f}, house.id};

    ASSERT_TRUE(s.EnterInterior({kSpaceKindBuilding, house.id}, -1)) << s.statusMessage;
    EXPECT_EQ(s.level.liveWorldItems.count(good), 1u);
    EXPECT_EQ(s.level.liveWorldItems.count(bad), 0u);
    // Only the live item is missing; its saved record stays, so the item is not lost from the
    // session.
    EXPECT_EQ(s.worldItems.count(bad), 1u);
    EXPECT_TRUE(std::any_of(v.log.lines.begin(), v.log.lines.end(), [](const std::string& line) {
        return line.find("Saved interior item is outside a room or level") != std::string::npos;
    }));
    EXPECT_TRUE(std::any_of(v.log.lines.begin(), v.log.lines.end(),
                            [](const std::string& line) { return line.rfind("Enter INTERIOR", 0) == 0; }));

    // The check itself still throws for it.
    EXPECT_THROW(s.ValidateSavedInteriorItem(s.worldItems[bad], *s.itemStore.Find(bad)), std::invalid_argument);
    // This holds for the item that entry did place as well, so a throw at this point does not by
    // itself mean an item was left out.
    EXPECT_THROW(s.ValidateSavedInteriorItem(s.worldItems[good], *s.itemStore.Find(good)), std::invalid_argument);
}

// One site to test: what kind of dungeon it is, and the site version, which affects the layout.
struct DungeonCase {
    DungeonKind kind;
    int32_t version;
};

class GameSessionDungeons : public ::testing::TestWithParam<DungeonCase> {};

TEST_P(GameSessionDungeons, EnterAndLeave) {
    const DungeonCase c = GetParam();
    DungeonSession d(c.kind, c.version);
    GameSession& s = *d.session;
    const DungeonSite& site = *d.site;
    s.clock.day = 4;
    ASSERT_TRUE(s.EnterInterior({kSpaceKindDungeon, site.id}, -1)) << s.statusMessage;
    InteriorSpace& space = *s.currentInterior;
    // Caves are built from prefab modules whatever the site's version.
    const float arrivalZ = c.version == 3 && c.kind != DungeonKind::Cave ? 12.5f : 5.5f;
    EXPECT_FLOAT_EQ(space.interior.arrival.z, arrivalZ);
    WorldPosition eye = InteriorBody(s).position;
    EXPECT_FLOAT_EQ(eye.localZ, arrivalZ);
    EXPECT_TRUE(space.SettleOnFloor(eye));

    const size_t doors = CountOfType(space.world, EntityType::Door);
    EXPECT_EQ(doors, space.interior.doors.size());
    if (c.kind == DungeonKind::Cave) {
        EXPECT_EQ(doors, 0u);
    } else if (c.version > 1) {
        // A version 1 layout may have no doors at all, so for it only the match with the
        // interior's own list is checked.
        EXPECT_GT(doors, 0u);
    }

    // Level and module are shown counting from 1, while depth starts at 0.
    const std::string text = std::string(DungeonKindName(static_cast<int32_t>(c.kind))) + " | ID " +
                             std::to_string(site.id) + " | LEVEL 1/" + std::to_string(space.layout->levelCount) +
                             " | MODULE 1/" + std::to_string(space.layout->modules.size()) + " | DEPTH 0";
    EXPECT_EQ(s.InteriorDebugText(), text);
    EXPECT_TRUE(HasLine(d.log, "Enter " + text));

    ASSERT_TRUE(s.ExitInterior(-1));
    const Entity& back = *s.world.FindEntity(s.playerId);
    EXPECT_NEAR(WorldPosition::PlanarDistance(back.position, site.EntranceFrontPoint(1.25f)), 0.0, 1e-3);
    EXPECT_FLOAT_EQ(back.yaw, site.HeadingDegrees());
    // The stamp is whole days in seconds plus the second of the day: day 4 gives 4 * 86400 =
    // 345600 plus clock.second.
    EXPECT_DOUBLE_EQ(s.refinement.dungeonVisits.at(site.id).time, 4.0 * 86400 + s.clock.second);

    // A second visit later stamps the later time.
    ASSERT_TRUE(s.EnterInterior({kSpaceKindDungeon, site.id}, -1));
    // The day changes while the player is inside, so the expected day 6 shows that the stamp is
    // taken on leaving, not on entering.
    s.clock.day = 6;
    ASSERT_TRUE(s.ExitInterior(-1));
    EXPECT_DOUBLE_EQ(s.refinement.dungeonVisits.at(site.id).time, 6.0 * 86400 + s.clock.second);
}

INSTANTIATE_TEST_SUITE_P(EveryKindAndVersion, GameSessionDungeons,
                         ::testing::Values(DungeonCase{DungeonKind::Cave, 1}, DungeonCase{DungeonKind::Cave, 3},
                                           DungeonCase{DungeonKind::Mine, 1}, DungeonCase{DungeonKind::Mine, 2},
                                           DungeonCase{DungeonKind::Mine, 3}, DungeonCase{DungeonKind::Crypt, 1},
                                           DungeonCase{DungeonKind::Crypt, 2}, DungeonCase{DungeonKind::Crypt, 3},
                                           DungeonCase{DungeonKind::AbandonedFort, 1},
                                           DungeonCase{DungeonKind::AbandonedFort, 2},
                                           DungeonCase{DungeonKind::AbandonedFort, 3}));

TEST(GameSessionDungeonLevels, LiftPortalTakesThePlayerToItsModule) {
    // Find a two-level crypt, walk up to its first lift portal and take it.
    DungeonSession d(DungeonKind::Crypt, 3);
    GameSession& s = *d.session;
    ASSERT_TRUE(s.EnterInterior({kSpaceKindDungeon, d.site->id}, -1));
    InteriorSpace& space = *s.currentInterior;
    const DungeonLevelPortal* lift = nullptr;
    for (const auto& e : space.world.Entities())
        if ((lift = dynamic_cast<const DungeonLevelPortal*>(e.get())) != nullptr) break;
    // Not every layout has a second level, and without a lift there is nothing to test.
    if (lift == nullptr) GTEST_SKIP() << "single-level layout";
    EXPECT_FALSE(s.TakeDungeonLevelPortal(lift->target)) << "not in front of it";

    // Stand 1.5 in front of the portal's face, looking at it.
    const DungeonModule& own = space.layout->modules[static_cast<size_t>(space.layout->ModuleIndexAt(lift->position))];
    const double liftX = lift->position.WorldX();
    const double liftZ = lift->position.WorldZ();
    // The direction from the module's centre to the lift. The portal faces the centre, so stepping
    // back along this line ends in front of it.
    double dx = liftX - own.x;
    double dz = liftZ - own.z;
    const double length = std::hypot(dx, dz);
    dx /= length;
    dz /= length;
    Entity& body = InteriorBody(s);
    body.SetPosition(PositionAtWorld(liftX - 1.5 * dx, liftZ - 1.5 * dz, own.y + 1.65f));
    // Yaw 0 looks toward smaller z and 90 toward larger x, hence atan2(dx, -dz): a lift due +x (1,
    // 0) gives 90, one due -z (0, -1) gives 0.
    body.SetYaw(static_cast<float>(std::atan2(dx, -dz) * 180.0 / 3.14159265358979));
    body.pitch = 0.0f;
    // The body now stands right, so these two refusals are about the target: it must be the one of
    // the lift in front. Targets count from 1, so 0 names no module.
    EXPECT_FALSE(s.TakeDungeonLevelPortal(lift->target + 1));
    EXPECT_FALSE(s.TakeDungeonLevelPortal(0));
    // An arrow loosed at the lift does not follow the player to the other
    // level.
    LooseArrow(s);
    ASSERT_TRUE(s.TakeDungeonLevelPortal(lift->target));
    // The target counts from 1 and module indices from 0.
    EXPECT_EQ(space.layout->ModuleIndexAt(InteriorBody(s).position), lift->target - 1);
    // Both levels share one world, so unlike leaving a building, the ride itself has to end the
    // arrow.
    EXPECT_EQ(LiveProjectiles(space.world), 0u);
}

}  // namespace
}  // namespace vantrel
