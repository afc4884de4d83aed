/*
 * Drives a HumanEntity through its daily schedule, hits, greetings, flight, walked routes, doors
 * and guard combat. Each test builds a PeopleWorld, puts one or more people made by Person into
 * it, feeds them an event such as SetScheduleTarget or TakeDamage, and then steps them by hand.
 * Update is the full step for someone near the player, and UpdateDistant the coarse one that moves
 * straight along a route. Both report arrival through the done flag, which the tests poll. The
 * player id and config are handed over when a person is added, so a test sets them first.
 */
#include "actors/people/human_entity.h"

#include <gtest/gtest.h>

#include <optional>

#include <cmath>
#include <limits>

#include "tests/actors/creatures/creature_test_world.h"

namespace vantrel {
namespace {

using testing::At;
using testing::CreatureTestWorld;

// Gives everyone the same four spots, which later checks rely on: outdoors at the origin, the
// doorstep 20 units along +z, the indoor spot at (1, 1) and the inside of the door at z = -3. Only
// a guard or guild member gets its own role key; a shopkeeper, for instance, falls through to
// "civilian".
HumanIdentity Person(uint64_t id, uint32_t post, uint32_t role = kRoleCivilian) {
    HumanIdentity p;
    p.id = id;
    p.postKind = post;
    p.role = role;
    p.roleKey = role == kRoleGuard ? "city_guard" : (role == kRoleGuildMember ? "mages_guild_member" : "civilian");
    p.fullName = "Edda Vale";
    p.female = 1;
    p.outdoorSpot = At(0.0f, 0.0f, 0.0f);
    p.doorstep = At(0.0f, 0.0f, 20.0f);
    p.indoorSpot = At(1.0f, 0.0f, 1.0f);
    p.insideDoorSpot = At(0.0f, 0.0f, -3.0f);
    return p;
}

// A creature world that can also build people. player stays 0, meaning no player body, unless a
// test stores the id from AddPlayer before calling Add.
struct PeopleWorld : CreatureTestWorld {
    EntityID player = 0;
    PopulationConfig config;

    // place 0 puts the person outdoors and 1 indoors, and a health of 0 builds a corpse. The
    // ground callback accepts every position, so terrain never stops a walk here.
    HumanEntity& Add(const HumanIdentity& person, float x = 0.0f, float z = 0.0f, uint8_t place = 0,
                     int32_t health = 30) {
        auto body = std::make_unique<HumanEntity>(person, At(x, 0.0f, z), place, health, world, player,
                                                  [](const WorldPosition&) { return true; }, person.outdoorSpot,
                                                  16.0f, config);
        // The reference is taken before the move because body is empty afterwards. The entity
        // itself stays where it is on the heap, now owned by the world.
        HumanEntity& ref = *body;
        world.AddEntity(std::move(body));
        return ref;
    }
};

TEST(HumanEntity, BuildsAsAHumanCreatureWithItsScheduleState) {
    PeopleWorld w;
    HumanEntity& outside = w.Add(Person(11, kPostResident));
    EXPECT_EQ(outside.kind, CreatureKind::Human);
    EXPECT_TRUE(outside.outFlag);
    EXPECT_EQ(outside.HumanState(), kHumanIdle);
    EXPECT_FLOAT_EQ(outside.scale.y, HumanEntity::kBodyHeight);
    // rfind with start 0 can only match at the very beginning, so this is a prefix test that
    // leaves the rest of the sprite set name open.
    EXPECT_EQ(outside.visual.spriteSet.rfind("civilian/civilian_female", 0), 0u) << outside.visual.spriteSet;
    EXPECT_EQ(outside.SoundKey(), "human.female");
    EXPECT_EQ(outside.TuningType(), "npc.civilian");

    HumanEntity& inside = w.Add(Person(12, kPostResident), 0.0f, 0.0f, 1);
    EXPECT_FALSE(inside.outFlag);
    EXPECT_EQ(inside.StateLabel(), "INDOOR");
    HumanEntity& staff = w.Add(Person(13, kPostStaff, kRoleShopkeeper), 0.0f, 0.0f, 1);
    EXPECT_EQ(staff.HumanState(), kHumanAtWork);
    // Zero health at construction must give the finished corpse at once: dead state, dead clip,
    // and a loot key so that it can be searched, with no TakeDamage call involved.
    HumanEntity& corpse = w.Add(Person(14, kPostResident), 0.0f, 0.0f, 0, 0);
    EXPECT_EQ(corpse.HumanState(), kHumanDead);
    EXPECT_EQ(corpse.visual.animationClip, kClipDead);
    EXPECT_TRUE(corpse.IsInteractable());
    EXPECT_NE(corpse.LootKey(), 0u);
}

TEST(HumanEntity, ScheduleTargets) {
    PeopleWorld w;
    HumanEntity& member = w.Add(Person(21, kPostStaff, kRoleGuildMember), 0.0f, 0.0f, 1);
    EXPECT_EQ(member.wanderCentre, member.identity.indoorSpot);
    EXPECT_FLOAT_EQ(member.wanderRadius, 4.0f);
    // A guild member on a staff post ignores the schedule, so even the opposite of its current
    // flag must leave it unchanged.
    const bool before = member.outFlag;
    member.SetScheduleTarget(!before);
    EXPECT_EQ(member.outFlag, before);

    HumanIdentity reserve = Person(22, kPostGuard, kRoleGuard);
    reserve.reserve = 1;
    HumanEntity& guard = w.Add(reserve);
    guard.SetScheduleTarget(true);  // day: a reserve guard goes in
    EXPECT_FALSE(guard.outFlag);
    EXPECT_EQ(guard.HumanState(), kHumanReturningHome);

    HumanEntity& resident = w.Add(Person(23, kPostResident));
    // done is set by hand as a marker. A repeated target must leave it alone, while a real change
    // clears it so that the new walk can report its own arrival.
    resident.done = true;
    resident.SetScheduleTarget(true);  // unchanged: nothing happens
    EXPECT_TRUE(resident.done);
    resident.SetScheduleTarget(false);
    EXPECT_FALSE(resident.done);
    EXPECT_EQ(resident.HumanState(), kHumanReturningHome);
}

TEST(HumanEntity, UpdateIgnoresBadStepsAndCapsLongOnes) {
    PeopleWorld w;
    HumanEntity& staff = w.Add(Person(31, kPostGuard, kRoleGuard));
    staff.SetScheduleTarget(false);  // a patrol guard's shift ends: to the keep's door
    ASSERT_EQ(staff.HumanState(), kHumanReturningHome);
    const WorldPosition start = staff.position;
    // NaN compares false with everything, so a plain dt <= 0 test would let it through and spoil
    // position and timer for good.
    for (float dt : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        staff.Update(dt);
        EXPECT_EQ(staff.position, start);
        EXPECT_EQ(staff.transitionTimer, 0.0f);
    }
    staff.Update(3.0f);  // one second, in twenty slices
    EXPECT_NEAR(staff.transitionTimer, 1.0f, 1e-4f);
    EXPECT_GT(staff.position.localZ, start.localZ);
}

TEST(HumanEntity, CivilianHits) {
    PeopleWorld w;
    HumanEntity& person = w.Add(Person(41, kPostResident));
    // Zero and negative damage are refused, so a negative amount cannot heal. The accepted hits
    // then run 30 - 5 = 25 and 25 - 25 = 0, which is exactly the lethal edge.
    EXPECT_FALSE(person.TakeDamage(0));
    EXPECT_FALSE(person.TakeDamage(-4));
    EXPECT_EQ(person.health, 30);
    EXPECT_TRUE(person.TakeDamage(5));
    EXPECT_EQ(person.HumanState(), kHumanFlee);
    EXPECT_EQ(person.visual.animationClip, kClipGotHit);
    EXPECT_TRUE(w.Heard("human.female.hurt"));
    EXPECT_TRUE(person.TakeDamage(25));
    EXPECT_EQ(person.health, 0);
    EXPECT_EQ(person.HumanState(), kHumanDead);
    EXPECT_EQ(person.visual.animationClip, kClipDead);
    EXPECT_FALSE(person.bodyBlocks);
    EXPECT_TRUE(w.Heard("human.female.death"));
}

TEST(HumanEntity, GreetingStartsNearAndHoldsUntilBeyondReach) {
    PeopleWorld w;
    PlayerEntity& body = w.AddPlayer(0.0f, -2.9f);
    w.player = body.id;
    HumanEntity& person = w.Add(Person(51, kPostResident));  // faces -z, toward the player
    // The order of the steps matters, since the same distance of 4.0 gives no greeting on the way
    // in but keeps one that began at 2.9. Only at 4.3 does it end. The gap stops a greeting from
    // flickering when the player stands near the limit.
    const struct {
        float z;
        bool greeting;
    } steps[] = {{-4.0f, false}, {-2.9f, true}, {-4.0f, true}, {-4.3f, false}};
    for (const auto& step : steps) {
        body.SetPosition(At(0.0f, kPlayerStandingHeight, step.z));
        person.Update(0.05f);
        EXPECT_EQ(person.greeting, step.greeting) << "player at " << -step.z;
    }
}

TEST(HumanEntity, ThreatenedCivilianFleesAndCannotBeTalkedTo) {
    PeopleWorld w;
    PlayerEntity& body = w.AddPlayer(0.0f, -6.0f);
    w.player = body.id;
    HumanEntity& person = w.Add(Person(61, kPostResident));
    person.threatTest = [] { return true; };
    EXPECT_FALSE(person.IsInteractable());
    person.Update(0.5f);
    EXPECT_EQ(person.HumanState(), kHumanFlee);
    EXPECT_EQ(person.visual.animationClip, kClipRun);
    // The player stands 6 units away at the start, so passing 10 shows that the person ran away
    // from the player and not merely somewhere.
    for (int i = 0; i < 8; ++i) person.Update(1.0f);  // turning away at creature pace, then running
    EXPECT_GT(WorldPosition::PlanarDistance(person.position, body.position), 10.0);

    // Someone indoors has to come out through the door before running, so the threat first yields
    // the leaving state, with fleeOutside recording why.
    HumanEntity& inside = w.Add(Person(62, kPostResident), 0.0f, -3.0f, 1);
    inside.threatTest = [] { return true; };
    inside.Update(0.05f);
    EXPECT_TRUE(inside.fleeOutside);
    EXPECT_EQ(inside.HumanState(), kHumanLeavingHome);
}

TEST(HumanEntity, ResidentWalksItsPlannedPathHome) {
    PeopleWorld w;
    HumanEntity& person = w.Add(Person(71, kPostResident));
    int plans = 0;
    person.pathPlanner = [&plans](const WorldPosition&,
                                  const WorldPosition& to) -> std::optional<std::vector<WorldPosition>> {
        // An empty optional means "ask again later", unlike a returned path. The second call gives
        // a detour by x = 4, about 4 + 20 + 4 = 28 units instead of the straight 20.
        if (++plans == 1) return std::nullopt;  // no time left in this step
        return std::vector<WorldPosition>{At(4.0f, 0.0f, 0.0f), At(4.0f, 0.0f, 20.0f), to};
    };
    person.SetScheduleTarget(false);
    const WorldPosition start = person.position;
    person.Update(1.0f / 60.0f);  // waits for the planner rather than setting off straight for the door
    EXPECT_EQ(person.position, start);
    EXPECT_EQ(plans, 1);
    // The count of 60 only bounds the loop, so a walk that never arrives fails the next check
    // instead of hanging. plans must then still be 2, as a planned path is kept and not asked for
    // again.
    for (int i = 0; i < 60 && !person.done; ++i) person.Update(1.0f);
    EXPECT_TRUE(person.done);
    EXPECT_EQ(plans, 2);
    EXPECT_LT(WorldPosition::PlanarDistance(person.position, person.identity.doorstep), 0.71);
    const WorldPosition there = person.position;
    person.Update(1.0f);  // done: stands until the session acts
    EXPECT_EQ(person.position, there);
}

TEST(HumanEntity, DispatchedRouteNearAndFar) {
    PeopleWorld w;
    HumanEntity& near = w.Add(Person(81, kPostGuard, kRoleGuard));
    near.SetRoute({At(0.0f, 0.0f, 3.0f), At(3.0f, 0.0f, 3.0f)});
    EXPECT_TRUE(near.routeWalker);
    for (int i = 0; i < 20 && !near.done; ++i) near.Update(0.5f);
    EXPECT_TRUE(near.done);
    EXPECT_LT(WorldPosition::PlanarDistance(near.position, At(3.0f, 0.0f, 3.0f)), 0.71);

    HumanEntity& far = w.Add(Person(82, kPostGuard, kRoleGuard), 20.0f, 0.0f);
    far.SetRoute({At(20.0f, 0.0f, 2.0f), At(24.0f, 0.0f, 2.0f)});
    // The first leg is 2 units long, so 3.5 units end 1.5 into the second leg and routeIndex is 1.
    // Another 3.5 would overshoot the remaining 2.5, and the walker must stop on the last point, x
    // = 24.
    far.UpdateDistant(1.0f);  // 3.5 units of the 6
    EXPECT_FALSE(far.done);
    EXPECT_EQ(far.routeIndex, 1u);
    far.UpdateDistant(1.0f);
    EXPECT_TRUE(far.done);
    EXPECT_FLOAT_EQ(far.position.localX, 24.0f);
}

TEST(HumanEntity, GuardsTakeTheDoorAfterTheDelayThenFinish) {
    PeopleWorld w;
    w.config.doorDelay = 1.0f;
    HumanEntity& far = w.Add(Person(91, kPostGuard, kRoleGuard), 0.0f, 0.0f, 1);
    far.SetScheduleTarget(true);  // off duty indoors, the shift begins
    ASSERT_EQ(far.HumanState(), kHumanLeavingHome);
    // One distant step as long as the door delay does everything: it waits, places the guard at
    // the door spot z = -3 and finishes.
    far.UpdateDistant(1.0f);
    EXPECT_TRUE(far.done);
    EXPECT_EQ(far.position.localZ, -3.0f);

    HumanEntity& near = w.Add(Person(92, kPostGuard, kRoleGuard), 5.0f, 5.0f, 1);
    near.SetScheduleTarget(true);
    // A near guard needs two steps. The first uses up the delay and only moves it onto the door,
    // and done follows on the next update, so code that waits for done must not expect it together
    // with the snap.
    near.Update(1.0f);  // the delay passes: snapped onto the door
    EXPECT_TRUE(near.doorSnapped);
    EXPECT_FALSE(near.done);
    EXPECT_EQ(near.position.localZ, -3.0f);
    near.Update(0.05f);
    EXPECT_TRUE(near.done);
}

TEST(HumanEntity, GuardsFightAHostilePlayerAndApproachOnDemand) {
    PeopleWorld w;
    PlayerEntity& body = w.AddPlayer(0.0f, -6.0f);
    w.player = body.id;
    HumanEntity& guard = w.Add(Person(101, kPostGuard, kRoleGuard));
    bool hostile = true;
    // The test captures hostile by reference, so flipping the variable further down changes the
    // guard's mind without calling EnableCombat again.
    guard.EnableCombat([&hostile] { return hostile; }, w.Recorder());
    EXPECT_FLOAT_EQ(guard.profile.detectionRange, 28.0f);
    EXPECT_TRUE(guard.IsHostile());
    EXPECT_FALSE(guard.IsInteractable());
    // Four seconds in short steps, enough to notice the player 6 units away, close in and strike
    // at least once.
    for (int i = 0; i < 40; ++i) guard.Update(0.1f);
    EXPECT_TRUE(guard.engaged);
    EXPECT_FALSE(w.strikes.empty());  // it reached the player and struck
    EXPECT_EQ(w.strikes.front().second, 101u);

    // No longer hostile, and asked to walk up to the player.
    hostile = false;
    body.SetPosition(At(0.0f, kPlayerStandingHeight, -12.0f));
    // Sets a known heading, so the approach does not depend on which way the fight left the guard
    // facing.
    guard.SetYaw(0.0f);
    guard.approachTest = [] { return true; };
    // Eight seconds is more than the walk needs, so the distance of 2.0 shows where the guard
    // stops by itself and not where time ran out.
    for (int i = 0; i < 80; ++i) guard.Update(0.1f);
    const double d = WorldPosition::PlanarDistance(guard.position, body.position);
    EXPECT_NEAR(d, 2.0, 0.1);
}

}  // namespace
}  // namespace vantrel
