/*
 * Checks what CaptureSavedGame writes into a SavedGame from a running session, and that capturing
 * leaves the session as it was. PlayedSession builds a flat session holding the player's body,
 * some items and one wolf; each test captures it, usually after altering live state, and compares
 * the record with the session or with another capture. Two tests also build a second session from
 * the record, where PlaceBody has to set the player before the next capture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "actors/creatures/creature_entity.h"
#include "rules/magic/spell_effects.h"
#include "session/game_session.h"
#include "tests/rules/item_test_support.h"
#include "tests/session/saved_game_round_trip.h"
#include "tests/support/character_art_fixture.h"
#include "tests/support/session_fixture.h"

namespace vantrel {
namespace {

using testing::MakeFlatSession;

// One key ties the wolf together across trackedCreatures, creaturePlacements, creatureStates and
// the maps in the saved record.
constexpr uint64_t kWolfKey = 0x5157;

// The player's body where the record says, as a built session has it.
Entity& PlaceBody(GameSession& session, const SavedGame& saved) {
    // A body is created only when playerId finds none, so this works on a session that already has
    // a player, and the dereference below has something to find.
    if (session.world.FindEntity(session.playerId) == nullptr) session.playerId = CreatePlayerEntity(session.world);
    Entity& body = *session.world.FindEntity(session.playerId);
    body.SetPosition(saved.playerPosition);
    body.SetYaw(saved.playerYaw);
    body.pitch = saved.playerPitch;
    return body;
}

// A live wild wolf the session tracks outdoors, with its placement record.
CreatureEntity& AddWolf(GameSession& session, const WorldPosition& at, float yaw) {
    auto owned = std::make_unique<CreatureEntity>(at, at, kWolfKey, yaw);
    // The reference is taken before the pointer is moved away; the world then owns the wolf, and
    // the reference holds until the wolf is purged.
    CreatureEntity& wolf = *owned;
    session.world.AddEntity(std::move(owned));
    wolf.Bind(session.world, 0, {}, SpawnProfile{}, -1);
    wolf.Configure(CreatureKind::Wolf, DefaultCreatureProfile(CreatureKind::Wolf), {});
    session.trackedCreatures[kWolfKey] = wolf.id;
    // The placement record is written with yaw 0 while the live wolf gets `yaw`, so a capture
    // shows which of the two it read.
    session.creaturePlacements[kWolfKey] = CreaturePlacement{kWolfKey, at, 0.0f};
    return wolf;
}

// A game some way in: items carried, worn and lying about, a wolf about,
// time gone by, the player turned away from the start.
std::unique_ptr<GameSession> PlayedSession() {
    testing::LoadShippedCharacterArt();
    auto session = MakeFlatSession();
    SavedGame start;
    start.playerPosition = {0, 0, 3.0f, 1.65f, -4.0f};
    start.playerYaw = 30.0f;
    start.playerPitch = -5.0f;
    PlaceBody(*session, start);
    std::string error;
    // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros return without a value and
    // cannot be used in a function that returns one.
    EXPECT_TRUE(session->GiveItem("iron_sword", 1, error)) << error;
    EXPECT_TRUE(session->GiveItem("gold", 120, error)) << error;
    EXPECT_TRUE(session->EquipFromSlot(0));
    WorldPosition lying{0, 0, 1.0f, 0.195f, 2.0f};
    // The dagger exists only in the item store and in worldItems, never in the inventory, so it is
    // the one item lying about. An id of 0 means Create failed, with the reason in `error`.
    const uint64_t dagger = session->itemStore.Create(session->itemRegistry, "dagger", 1, error);
    EXPECT_NE(dagger, 0u) << error;
    session->worldItems[dagger] = WorldItemRecord{dagger, lying, 0};
    AddWolf(*session, {0, 0, 10.0f, 0.0f, 10.0f}, 45.0f);
    session->clock.AdvanceSeconds(5000);
    session->worldState[77] = WorldStateOverride{2, true};
    return session;
}

TEST(SessionCapture, TwiceGivesEqualRecordsAndAValidOne) {
    auto session = PlayedSession();
    // Makes sure the set is not empty, so the discovery comparison below cannot pass on two empty
    // sets.
    session->discoveredDestinations.insert(99);
    SavedGame first;
    SavedGame second;
    session->CaptureSavedGame(first);
    session->CaptureSavedGame(second);
    EXPECT_EQ(first, second);

    std::string message;
    EXPECT_TRUE(first.Validate(message, testing::GameItems())) << message;
    // The flat session's clock reads 28800, eight hours in seconds, and PlayedSession advanced it
    // by 5000, which gives 33800.
    EXPECT_EQ(first.clockSecond, 28800u + 5000u);
    EXPECT_EQ(first.playerYaw, 30.0f);
    EXPECT_EQ(first.playerPitch, -5.0f);
    EXPECT_TRUE(first.hasCharacter);
    // Compared with the live purse and not with 120, so the check holds whatever gold the session
    // began with.
    EXPECT_EQ(first.economy.gold, session->economy.gold);
    EXPECT_EQ(first.equipment.size(), 1u);
    EXPECT_EQ(first.worldItems.size(), 1u);
    EXPECT_EQ(first.refinement.discovery.discovered, session->discoveredDestinations);
    EXPECT_EQ(first.refinement.discovery.seed, session->seed);
}

TEST(SessionCapture, ARecordBuildsASessionThatCapturesTheSame) {
    auto session = PlayedSession();
    SavedGame captured;
    session->CaptureSavedGame(captured);

    auto rebuilt = MakeFlatSession(captured);
    // Position, yaw and pitch are captured from the body, so it must stand where the record says
    // before the second capture.
    PlaceBody(*rebuilt, captured);
    SavedGame again;
    rebuilt->CaptureSavedGame(again);
    EXPECT_EQ(again, captured);
}

TEST(SessionCapture, ASkillGrownInPlayIsSavedAtItsPeakAndLoadsTheSame) {
    auto session = PlayedSession();
    ASSERT_FALSE(session->profile.skills.empty());
    const SkillId skill = session->profile.skills.begin()->first;
    const int32_t level = session->profile.SkillLevel(skill, 0);
    session->RestoreSavedAlly();  // the peaks as a built game has them
    // Stops at the first change of level, so the peak is exactly one above the start; the limit of
    // 10000 ends the loop if practice never raises the skill.
    for (int i = 0; i < 10000 && session->profile.SkillLevel(skill, 0) == level; ++i) {
        session->PracticeSkill(skill, 1.0f, false);
    }
    ASSERT_EQ(session->profile.SkillLevel(skill, 0), level + 1);

    SavedGame captured;
    session->CaptureSavedGame(captured);
    EXPECT_EQ(captured.refinement.values.jail.peakSkillLevels.at(skill), level + 1);
    auto rebuilt = MakeFlatSession(testing::RoundTrip(captured));
    PlaceBody(*rebuilt, captured);
    SavedGame again;
    rebuilt->CaptureSavedGame(again);
    // Compared ahead of the whole record so that a failure shows whether the difference lies in
    // the refinement part.
    EXPECT_EQ(again.refinement, captured.refinement);
    EXPECT_EQ(again, captured);
}

TEST(SessionCapture, LiveCreaturesAreSavedWhereTheyStandNow) {
    auto session = PlayedSession();
    CreatureEntity& wolf = *dynamic_cast<CreatureEntity*>(session->world.FindEntity(session->trackedCreatures[kWolfKey]));
    wolf.SetPosition({0, 0, 20.0f, 0.0f, 10.0f});
    wolf.SetYaw(-90.0f);
    wolf.slowTime = 3.0f;
    wolf.arrowsLeft = 11;
    CreatureStateRecord hurt;
    hurt.key = kWolfKey;
    // The stored record says 5 while the live wolf gets 9 below, so the saved health tells which
    // source was used.
    hurt.health = 5;
    session->creatureStates[kWolfKey] = hurt;
    wolf.health = 9;

    SavedGame saved;
    session->CaptureSavedGame(saved);
    ASSERT_EQ(saved.creaturePlacements.size(), 1u);
    EXPECT_EQ(saved.creaturePlacements[0].position.localX, 20.0f);
    // Placements hold the yaw wrapped to a positive angle: -90 + 360 = 270.
    EXPECT_EQ(saved.creaturePlacements[0].yaw, 270.0f);
    ASSERT_EQ(saved.creatureStates.size(), 1u);
    EXPECT_EQ(saved.creatureStates[0].yaw, -90.0f);  // states keep the yaw as it is
    EXPECT_EQ(saved.creatureStates[0].health, 9);
    // The live slowTime comes out as frostSeconds, and arrowsLeft as the count of limited attacks.
    EXPECT_EQ(saved.refinement.actorVitals.at(kWolfKey).frostSeconds, 3.0f);
    EXPECT_EQ(saved.refinement.standing.actorLimitedAttacks.at(kWolfKey), 11u);
    // Capturing wrote nothing back.
    EXPECT_EQ(session->actorVitals.count(kWolfKey), 0u);
    EXPECT_EQ(session->factionStanding.actorLimitedAttacks.count(kWolfKey), 0u);

    // A creature no longer live keeps what its records say.
    session->world.RetireEntity(wolf.id);
    // A retired entity can stay in the world's list until it is purged, so both calls are needed
    // to take the wolf out.
    session->world.PurgeRetired();
    session->CaptureSavedGame(saved);
    // `saved` still held the first capture, so these values also show that it is overwritten: x
    // goes from 20 back to the placement's 10, and health from 9 to the record's 5.
    EXPECT_EQ(saved.creaturePlacements[0].position.localX, 10.0f);
    EXPECT_EQ(saved.creatureStates[0].health, 5);
}

TEST(SessionCapture, EffectsAreSavedAsTheyHoldNow) {
    auto session = PlayedSession();
    // The ally is gone though the refinement still names one.
    session->refinement.allySeconds = 30.0f;
    session->refinement.allyStrength = 4;
    session->levitationTimer = 5.0f;
    // Ward ended since the last tick noticed it.
    session->TickEffectEndTimers(0.0);
    // Written after the tick so that the capture finds just these values: a timer still marked as
    // running although no ward is.
    session->refinement.effectTimers.timers[0].everActive = true;
    session->refinement.effectTimers.timers[0].wasActive = true;
    session->refinement.effectTimers.timers[0].secondsSinceActive = 1.5;

    SavedGame saved;
    session->CaptureSavedGame(saved);
    EXPECT_EQ(saved.refinement.values.allySeconds, 0.0f);
    EXPECT_EQ(saved.refinement.values.allyStrength, 0);
    const auto& timers = saved.refinement.values.effectTimers.timers;
    const EffectEndTimer levitation = timers[*EffectEndTimers::IndexOf(kEffectKindLevitation)];
    EXPECT_TRUE(levitation.everActive && levitation.wasActive);
    EXPECT_EQ(levitation.secondsSinceActive, 0.0);
    EXPECT_TRUE(timers[0].everActive);
    EXPECT_FALSE(timers[0].wasActive);
    // The 1.5 seconds are dropped, because the end is counted from the moment the capture notices
    // it.
    EXPECT_EQ(timers[0].secondsSinceActive, 0.0);
    EXPECT_EQ(saved.refinement.levitationTimer, 5.0f);
}

TEST(SessionCapture, ARiderSavesTheHorseUnderHimOnTheGround) {
    auto session = PlayedSession();
    session->world.groundHeight = [](const WorldPosition&) { return 2.0f; };
    session->horse.id = 5;
    session->horse.mounted = true;
    Entity& body = *session->world.FindEntity(session->playerId);
    // The mounted body is one unit taller than the eye height to be saved: 2.65 - 1.0 = 1.65.
    body.SetScale({body.scale.x, 2.65f, body.scale.z});
    SavedGame saved;
    session->CaptureSavedGame(saved);
    EXPECT_EQ(saved.refinement.horse.position.localX, body.position.localX);
    EXPECT_EQ(saved.refinement.horse.position.localZ, body.position.localZ);
    // The horse was given no position, so x and z must come from the rider, and the height from
    // the ground at 2.0 and not from the body.
    EXPECT_EQ(saved.refinement.horse.position.localY, 2.0f);
    EXPECT_EQ(saved.refinement.stance.eyeHeight, 1.65f);
    EXPECT_TRUE(saved.refinement.horse.mounted);
}

}  // namespace
}  // namespace vantrel
