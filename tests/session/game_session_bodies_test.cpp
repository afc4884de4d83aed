/*
 * Checks the bodies a session puts into its world: where the player starts, how a training dummy
 * takes damage, and how tracked creatures are copied into the session's stores. The last works
 * from live entities, which RecordTrackedActorStates finds through the trackedCreatures map.
 */
#include <gtest/gtest.h>

#include "actors/creatures/creature_entity.h"
#include "actors/creatures/test_dummy_entity.h"
#include "actors/player/player_entity.h"
#include "session/game_session.h"
#include "tests/support/character_art_fixture.h"
#include "tests/support/session_fixture.h"

namespace vantrel {
namespace {

using testing::MakeFlatSession;

// Leaves the tile at its default, so positions can be compared whole.
WorldPosition Local(float x, float y, float z) {
    WorldPosition p;
    p.localX = x;
    p.localY = y;
    p.localZ = z;
    return p;
}

TEST(GameSessionBodies, PlayerBodyStartsInFrontOfTheOrigin) {
    auto session = MakeFlatSession();
    session->playerId = CreatePlayerEntity(session->world);
    const auto* body = dynamic_cast<const PlayerEntity*>(session->world.FindEntity(session->playerId));
    ASSERT_NE(body, nullptr);
    // The height of 1.65 is part of the body's position, which therefore lies above the ground and
    // not at the feet.
    EXPECT_EQ(body->position, Local(0.0f, 1.65f, -2.7f));
    EXPECT_EQ(body->yaw, 0.0f);
    EXPECT_EQ(session->ActivePlayerEntityId(), session->playerId);
    EXPECT_EQ(session->world.PlayerBodyIds(), std::vector<EntityID>{session->playerId});
}

TEST(GameSessionBodies, TestDummyTakesEveryHitAndLeavesNoCorpse) {
    testing::LoadShippedCharacterArt();
    auto session = MakeFlatSession();
    const EntityID id = SpawnTestDummy(session->world, Local(1.5f, 0.0f, -3.2f));
    auto* dummy = dynamic_cast<TestDummyEntity*>(session->world.FindEntity(id));
    ASSERT_NE(dummy, nullptr);
    EXPECT_EQ(dummy->DisplayName(), "Test Dummy");
    EXPECT_EQ(dummy->health, 100);
    EXPECT_FLOAT_EQ(dummy->yaw, 180.0f);
    // With the tier raised, a hit of 40 must still take the full 40: 100 - 40 = 60, and the next
    // hit of 60 brings it to 0.
    dummy->tier = 5;  // armour would take a share of any other creature's hit
    EXPECT_TRUE(dummy->TakeDamage(40));
    EXPECT_EQ(dummy->health, 60);
    EXPECT_TRUE(dummy->TakeDamage(60));
    // At zero health it can't be interacted with and its loot key is 0, so there is nothing to
    // search.
    EXPECT_FALSE(dummy->IsInteractable());
    EXPECT_EQ(dummy->LootKey(), 0u);
    session->world.Update(0.05);  // stands still, alive or not
    EXPECT_EQ(dummy->position, Local(1.5f, 0.0f, -3.2f));
}

TEST(GameSessionBodies, TrackedCreaturesAreRecordedEachStep) {
    testing::LoadShippedCharacterArt();
    auto session = MakeFlatSession();
    auto owned = std::make_unique<CreatureEntity>(Local(5, 0, 5), Local(4, 0, 4), 77, 30.0f);
    // Taken before the pointer is moved; the world then owns the creature and the reference stays
    // usable.
    CreatureEntity& archer = *owned;
    session->world.AddEntity(std::move(owned));
    archer.Bind(session->world, 0, {}, SpawnProfile(), -1);
    archer.Configure(CreatureKind::BanditArcher, DefaultCreatureProfile(CreatureKind::BanditArcher), {});
    archer.arrowsLeft = 11;
    archer.slowTime = 2.0f;
    // Recording walks this map, so the creature is entered by hand under the same key 77 it was
    // built with.
    session->trackedCreatures[77] = archer.id;
    session->trackedCreatures[78] = 999;  // no longer live: skipped

    // The live fields are translated on the way: arrowsLeft becomes the limited attack count and
    // slowTime becomes frostSeconds. The placement takes the creature's position (5, 0, 5), not
    // the second point (4, 0, 4).
    session->RecordTrackedActorStates();
    ASSERT_EQ(session->creaturePlacements.count(77), 1u);
    EXPECT_EQ(session->creaturePlacements.at(77).position, archer.position);
    EXPECT_FLOAT_EQ(session->creaturePlacements.at(77).yaw, 30.0f);
    EXPECT_EQ(session->creaturePlacements.count(78), 0u);
    EXPECT_EQ(session->factionStanding.actorLimitedAttacks.at(77), 11u);
    EXPECT_FLOAT_EQ(session->actorVitals.at(77).frostSeconds, 2.0f);

    // With the frost over, the condition is fresh again and its entry is erased, while the arrow
    // count is kept and updated.
    archer.slowTime = 0.0f;
    archer.arrowsLeft = -4;  // never stored below 0
    session->RecordTrackedActorStates();
    EXPECT_EQ(session->actorVitals.count(77), 0u);
    EXPECT_EQ(session->factionStanding.actorLimitedAttacks.at(77), 0u);
}

}  // namespace
}  // namespace vantrel
