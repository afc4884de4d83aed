/*
 * Feeds hand-made actor snapshots to GameSession::RecordActorState and checks which of the
 * session's stores each one reaches: creatureStates, creaturePlacements, actorVitals or
 * factionStanding.actorLimitedAttacks. These stores are keyed by the actor's key, and what gets
 * written depends on the kind of actor and on how far it differs from a fresh one. The snapshot
 * helpers all start from an unhurt wolf, so a test sets only the fields that should trigger a
 * record. One test instead lets the running step do the recording and then captures a save, and
 * the last looks live entities up by key.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "actors/people/human_entity.h"
#include "actors/player/player_entity.h"
#include "core/world/test_cube.h"
#include "session/game_session.h"
#include "tests/support/character_art_fixture.h"
#include "tests/support/session_fixture.h"

namespace vantrel {
namespace {

using testing::MakeFlatSession;

// Full health and standing at home, so nothing here counts as hurt. Tests rely on that and change
// single fields; the helpers below inherit the same health and position.
ActorSnapshot Wolf(uint64_t key) {
    ActorSnapshot wolf;
    wolf.key = key;
    wolf.kind = 1;
    wolf.health = 40;
    wolf.maxHealth = 40;
    wolf.home = {3, 4, 10.0f, 2.0f, -5.0f};
    wolf.position = wolf.home;
    return wolf;
}

// The person number 17 comes back as the record's slot, and building 555 as both its home building
// and its outdoor spaceId.
ActorSnapshot Townsperson(uint64_t key) {
    ActorSnapshot person = Wolf(key);
    person.kind = 3;
    person.human = true;
    person.personNumber = 17;
    person.homeBuilding = 555;
    return person;
}

// An encounter's record takes its slot from level.encounterNumbers, so a test that gets one
// recorded must first enter the key there.
ActorSnapshot Encounter(uint64_t key) {
    ActorSnapshot ghost = Wolf(key);
    ghost.kind = 2;
    ghost.encounter = true;
    return ghost;
}

TEST(ActorMemory, LimitedAttacksAreRememberedOnceUsed) {
    const auto session = MakeFlatSession();
    ActorSnapshot wolf = Wolf(21);
    session->RecordActorState(wolf);
    // The snapshot's default count means no limited attack was used, so no entry is made.
    EXPECT_TRUE(session->factionStanding.actorLimitedAttacks.empty());
    wolf.limitedAttacks = 11;
    session->RecordActorState(wolf);
    EXPECT_EQ(session->factionStanding.actorLimitedAttacks.at(21), 11u);
    // Never into the person reputations, and a fresh count later leaves the memory alone.
    EXPECT_TRUE(session->factionStanding.personReputation.empty());
    // The full count of 12 does not overwrite the stored 11, so an actor that comes back with a
    // fresh supply does not wipe what it had used.
    wolf.limitedAttacks = 12;
    session->RecordActorState(wolf);
    EXPECT_EQ(session->factionStanding.actorLimitedAttacks.at(21), 11u);
}

TEST(ActorMemory, LimitedAttackRuleKeepsTheStandingSaveable) {
    FactionStanding standing;
    // Key 0 is ignored, and counts are clamped to 0..12: -4 is stored as 0 and 40 as 12.
    RememberLimitedAttacks(standing, 0, 3);
    RememberLimitedAttacks(standing, 5, -4);
    RememberLimitedAttacks(standing, 6, 40);
    EXPECT_EQ(standing.actorLimitedAttacks, (std::map<uint64_t, uint32_t>{{5, 0}, {6, 12}}));
    // Fills the map up to its cap. Keys start at 100 to stay clear of 5 and 6, so each call adds
    // an entry; the loop ends only because the map grows.
    for (uint64_t key = 100; standing.actorLimitedAttacks.size() < FactionStanding::kMaxActorStates; ++key)
        RememberLimitedAttacks(standing, key, 1);
    // At the cap a new key is dropped, while key 5, already held, can still change from 0 to 2.
    // The size limit therefore never blocks an update.
    RememberLimitedAttacks(standing, 99999, 1);
    EXPECT_EQ(standing.actorLimitedAttacks.count(99999), 0u);
    RememberLimitedAttacks(standing, 5, 2);
    EXPECT_EQ(standing.actorLimitedAttacks.at(5), 2u);
    EXPECT_TRUE(standing.IsValid());
}

TEST(ActorMemory, ConditionIsKeptOnlyWhileItDiffersFromFresh) {
    const auto session = MakeFlatSession();
    ActorSnapshot deer = Wolf(8);
    deer.condition.frostSeconds = 4.0f;
    deer.condition.burnerId = 3;
    session->RecordActorState(deer);
    EXPECT_EQ(session->actorVitals.at(8), deer.condition);
    // A default condition equals a fresh one, so recording it erases the entry instead of storing
    // zeros.
    deer.condition = ActorCondition();
    session->RecordActorState(deer);
    EXPECT_EQ(session->actorVitals.count(8), 0u);
    // One differing field is enough to bring the entry back.
    deer.condition.mana = 60.0f;
    session->RecordActorState(deer);
    EXPECT_EQ(session->actorVitals.at(8).mana, 60.0f);
}

TEST(ActorMemory, TownspeopleAreRememberedOnceHurt) {
    const auto session = MakeFlatSession();
    ActorSnapshot person = Townsperson(31);
    session->RecordActorState(person);
    // Unlike a wild creature, an unhurt townsperson leaves no trace, not even a placement.
    EXPECT_TRUE(session->creatureStates.empty());
    EXPECT_TRUE(session->creaturePlacements.empty());

    // 25 of 40 health makes the person hurt. The yaw of -30 is stored as given here, whereas a
    // wild creature's placement folds it into a positive angle.
    person.health = 25;
    person.yaw = -30.0f;
    session->RecordActorState(person);
    const CreatureStateRecord& record = session->creatureStates.at(31);
    EXPECT_EQ(record.health, 25);
    EXPECT_EQ(record.kind, 3);
    EXPECT_EQ(record.slot, 17u);
    EXPECT_EQ(record.homeBuilding, 555u);
    EXPECT_EQ(record.spaceId, 555u);  // outdoors: the home building
    EXPECT_EQ(record.spaceKind, kSpaceOutdoors);
    EXPECT_EQ(record.yaw, -30.0f);
    EXPECT_EQ(record.strengthPercentage, 100.0f);

    // Healed, the record stays as it was last written.
    person.health = person.maxHealth;
    // Back at 40 of 40 the snapshot no longer qualifies for writing, and the existing record is
    // neither updated nor erased.
    session->RecordActorState(person);
    EXPECT_EQ(session->creatureStates.at(31).health, 25);
}

// A townsperson whose frost and burn run out while the game steps: the
// step's own recording forgets the condition, so a save holds none of it.
TEST(ActorMemory, ATownspersonWhoseFrostAndBurnEndedIsForgottenByTheStep) {
    testing::LoadShippedCharacterArtOnce();
    const auto session = MakeFlatSession();
    GameSession& s = *session;
    s.playerId = CreatePlayerEntity(s.world);
    HumanIdentity identity;
    identity.id = 41;
    identity.homeBuildingId = 555;
    auto made = std::make_unique<HumanEntity>(identity, WorldPosition{0, 0, 6.0f, 0.0f, -6.0f}, 0,
                                              HumanEntity::kDefaultHealth, s.world, s.playerId,
                                              [](const WorldPosition&) { return true; }, identity.outdoorSpot, 8.0f,
                                              s.populationConfig);
    // Only the owning pointer is moved into the world, not the object, so this reference stays
    // good for as long as the world keeps the entity.
    HumanEntity& person = *made;
    s.world.AddEntity(std::move(made));
    // Registering the person under its identity lets the step's recording find it; the entity must
    // already be in the world for its id to be used here.
    s.level.trackedHumans[identity.id] = person.id;
    person.slowTime = 0.3f;
    person.burnSeconds = 0.3f;
    s.RecordActorState(person);  // as a frost or fire bolt's hit records it
    ASSERT_EQ(s.actorVitals.count(identity.id), 1u);

    // 40 steps of 0.05 make 2 seconds, well past the 0.3 set on both timers.
    for (int step = 0; step < 40; ++step) s.Update(0.05f, 0.0f, 0.0f);
    // The timers have to stop at exactly 0, because a leftover fraction would still differ from a
    // fresh condition.
    ASSERT_EQ(person.slowTime, 0.0f);
    ASSERT_EQ(person.burnSeconds, 0.0f);
    EXPECT_EQ(s.actorVitals.count(identity.id), 0u);
    SavedGame saved;
    s.CaptureSavedGame(saved);
    EXPECT_EQ(saved.refinement.actorVitals.count(identity.id), 0u);
}

TEST(ActorMemory, WildCreaturesAreRecordedWhereTheyStand) {
    const auto session = MakeFlatSession();
    ActorSnapshot wolf = Wolf(44);
    // Moves the wolf from localX 10 to 40, away from home, so the check shows that the placement
    // holds where it stands and not its home.
    wolf.position.localX += 30.0f;
    wolf.yaw = -90.0f;
    session->RecordActorState(wolf);
    const CreaturePlacement& placement = session->creaturePlacements.at(44);
    EXPECT_EQ(placement.key, 44u);
    EXPECT_EQ(placement.position, wolf.position);
    // The yaw is brought into the positive range: -90 + 360 = 270.
    EXPECT_EQ(placement.yaw, 270.0f);
    EXPECT_TRUE(session->creatureStates.empty());
}

TEST(ActorMemory, PlacementsStayWithinWhatASaveHolds) {
    const auto session = MakeFlatSession();
    // 300 distinct wolves are offered but only 256 placements are kept. Key 1 is then recorded
    // again to show that a full store still updates a creature it knows.
    for (uint64_t key = 1; key <= 300; ++key) session->RecordActorState(Wolf(key));
    EXPECT_EQ(session->creaturePlacements.size(), 256u);
    ActorSnapshot known = Wolf(1);
    known.yaw = 45.0f;
    session->RecordActorState(known);
    EXPECT_EQ(session->creaturePlacements.at(1).yaw, 45.0f);
}

TEST(ActorMemory, EncountersAreRecordedWhenLevelledOrHurt) {
    const auto session = MakeFlatSession();
    // Gives key 61 the encounter number 3, which the record below must show as its slot.
    session->level.encounterNumbers[61] = 3;
    ActorSnapshot ghost = Encounter(61);
    session->RecordActorState(ghost);
    EXPECT_TRUE(session->creatureStates.empty());

    // Health is still 40 of 40, so it is the raised level and changed strength that earn the
    // record here, not an injury.
    ghost.level = 3;
    ghost.strengthPercentage = 80.0f;
    session->RecordActorState(ghost);
    const CreatureStateRecord& record = session->creatureStates.at(61);
    EXPECT_EQ(record.slot, 3u);
    EXPECT_EQ(record.kind, 2);
    EXPECT_EQ(record.level, 3);
    EXPECT_EQ(record.health, 40);
    EXPECT_EQ(record.strengthPercentage, 80.0f);
    EXPECT_EQ(record.dungeonId, 0u);
    EXPECT_TRUE(session->creaturePlacements.empty());

    // Key 62 has no encounter number. Being hurt, it needs a record, and the lookup of its number
    // throws instead of inventing a slot.
    ActorSnapshot stray = Encounter(62);
    stray.health = 10;
    try {
        session->RecordActorState(stray);
        // Reached only when nothing was thrown, which would otherwise pass unnoticed.
        ADD_FAILURE();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "invalid map<K, T> key");
    }
}

TEST(ActorMemory, KeyZeroIsNotRemembered) {
    const auto session = MakeFlatSession();
    // Sets the triggers for three stores at once: an injury, a used attack count and a burn. Key 0
    // must keep all of them out.
    ActorSnapshot nobody = Townsperson(0);
    nobody.health = 1;
    nobody.limitedAttacks = 2;
    nobody.condition.burnSeconds = 1.0f;
    session->RecordActorState(nobody);
    EXPECT_TRUE(session->creatureStates.empty());
    EXPECT_TRUE(session->actorVitals.empty());
    EXPECT_TRUE(session->factionStanding.actorLimitedAttacks.empty());
}

TEST(ActorMemory, LiveEntityForKeyChecksTheCurrentLevel) {
    const auto session = MakeFlatSession();
    World& world = session->world;
    world.AddEntity(std::make_unique<TestCube>(0.0f));
    world.AddEntity(std::make_unique<TestCube>(0.0f));
    // The two cubes have ids 1 and 2, in the order they were added. People are looked up in the
    // level's map, but outdoor creatures in the session's own, so key 9 finds nothing although
    // entity 2 is live.
    session->level.trackedHumans[7] = 1;
    session->trackedCreatures[8] = 2;
    session->level.trackedCreatures[9] = 2;  // an interior's map: not consulted outdoors
    EXPECT_EQ(session->LiveEntityForKey(7), 1u);
    EXPECT_EQ(session->LiveEntityForKey(8), 2u);
    EXPECT_EQ(session->LiveEntityForKey(9), 0u);
    EXPECT_EQ(session->LiveEntityForKey(10), 0u);
    // The map entry for key 7 stays behind; the lookup also checks the entity itself and answers 0
    // once it is retired.
    world.RetireEntity(1);
    EXPECT_EQ(session->LiveEntityForKey(7), 0u);
}

}  // namespace
}  // namespace vantrel
