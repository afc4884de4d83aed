/*
 * Tests the player's timed and worn magic effects, the conditions of creatures, and breath under
 * water. Most tests write the remaining seconds straight into the session's records, advance them
 * with UpdateMagicEffects, and read back the timers, the derived values and the messages. An
 * effect channel counts as active while any of its sources runs, and its end timer then measures
 * how long ago it stopped. UpdateEffectReadyFlags must follow that counting before
 * CanStartTimedEffect gives the new answer. Worn items, death and broken concealment change the
 * same records outside the regular step.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "actors/creatures/creature_entity.h"
#include "actors/player/player_entity.h"
#include "session/game_session.h"
#include "session/records/refinement_state.h"
#include "session/records/saved_game.h"
#include "streaming/water/tile_water.h"
#include "tests/support/character_art_fixture.h"
#include "tests/support/session_fixture.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {
namespace {

using testing::MakeFlatSession;

// Two channels have two sources each: flight counts as levitation, and the ethereal state counts
// as invisibility. Code that asks for a kind therefore need not know which source is running.
TEST(SessionEffects, TimedEffectsHoldWhileTheirTimeRuns) {
    const struct {
        const char* name;
        int32_t kind;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*start)(GameSession&);
    } cases[] = {
        {"levitation", kEffectKindLevitation, [](GameSession& s) { s.levitationTimer = 1.0f; }},
        {"flight", kEffectKindLevitation, [](GameSession& s) { s.signPower.flightSeconds = 1.0f; }},
        {"slowfall", kEffectKindSlowfall, [](GameSession& s) { s.slowfallTimer = 1.0f; }},
        {"ward", kEffectKindWard, [](GameSession& s) { s.breathAndUtility.wardSeconds = 1.0f; }},
        {"invisibility", kEffectKindInvisibility,
         [](GameSession& s) { s.breathAndUtility.invisibilitySeconds = 1.0f; }},
        {"ethereal", kEffectKindInvisibility, [](GameSession& s) { s.signPower.etherealSeconds = 1.0f; }},
        {"feather", kEffectKindFeather, [](GameSession& s) { s.breathAndUtility.featherSeconds = 1.0f; }},
        {"water breathing", kEffectKindWaterBreathing,
         [](GameSession& s) { s.breathAndUtility.waterBreathingSeconds = 1.0f; }},
    };
    for (const auto& c : cases) {
        // A new session for each row, so that an effect started by one row cannot satisfy the
        // next.
        const auto session = MakeFlatSession();
        EXPECT_FALSE(session->IsEffectActive(c.kind)) << c.name;
        c.start(*session);
        EXPECT_TRUE(session->IsEffectActive(c.kind)) << c.name;
    }
    const auto session = MakeFlatSession();
    // Kinds without a running time, and numbers that name no timed effect, simply report inactive.
    for (int32_t kind : {0, kEffectKindFireball, kEffectKindSummon, 13}) EXPECT_FALSE(session->IsEffectActive(kind));
}

// Runs the effects in 0.05 s steps for `seconds`.
void RunEffects(GameSession& session, float seconds) {
    // Adding 0.5 rounds to the nearest step. 4.05 s gives 81.5, cut to 81 steps; without it, a
    // product just under 81 would lose a step.
    for (int i = 0; i < static_cast<int>(seconds * 20.0f + 0.5f); ++i) session.UpdateMagicEffects(0.05f, true);
}

// A bound creature of the default kind standing in the session's outdoor level.
CreatureEntity& AddCreature(GameSession& session, uint64_t key) {
    WorldPosition p;
    auto creature = std::make_unique<CreatureEntity>(p, p, key, 0.0f);
    // Taken before the move, since the pointer is empty afterwards. The creature itself stays
    // where it is on the heap, so the reference holds as long as the world keeps it.
    CreatureEntity& ref = *creature;
    session.world.AddEntity(std::move(creature));
    ref.Bind(session.world, 0, {}, SpawnProfile(), -1);
    return ref;
}

TEST(SessionEffects, WearingAConstantEffectRunsItsChannel) {
    const auto session = MakeFlatSession();
    std::string error;
    ASSERT_TRUE(session->GiveItem("ring_ward", 1, error)) << error;
    // A reference to the live record, not a copy, so the later checks see each change. Slot 0 of
    // the timers belongs to the ward.
    const EffectEndTimer& ward = session->refinement.effectTimers.timers[0];
    EXPECT_FALSE(ward.everActive);

    // Equipping updates the channel at once, with no step in between. The ring is the first item
    // given, so it lies in slot 0.
    ASSERT_TRUE(session->EquipFromSlot(0));
    EXPECT_TRUE(session->IsEffectActive(kEffectKindWard));
    EXPECT_TRUE(ward.everActive);
    EXPECT_TRUE(ward.wasActive);
    EXPECT_EQ(ward.secondsSinceActive, 0.0);
    // A channel that is already running cannot be started by a timed effect, even when a worn item
    // is what keeps it running.
    EXPECT_FALSE(session->CanStartTimedEffect(kEffectKindWard));

    ASSERT_TRUE(session->EquipFromSlot(0));  // taken off again
    EXPECT_FALSE(session->IsEffectActive(kEffectKindWard));
    // wasActive falls when the ring comes off, but everActive stays, which tells a channel that
    // has ended from one that never ran. The count since the end starts at 0.
    EXPECT_FALSE(ward.wasActive);
    EXPECT_TRUE(ward.everActive);
    EXPECT_EQ(ward.secondsSinceActive, 0.0);
    // The channel must rest for 2 s: 1.5 s is too short, and the further 0.5 s reaches the limit
    // exactly. The flags are refreshed after each tick, because ticking alone is not what this
    // test relies on.
    session->TickEffectEndTimers(1.5);
    session->UpdateEffectReadyFlags();
    EXPECT_FALSE(session->CanStartTimedEffect(kEffectKindWard));
    session->TickEffectEndTimers(0.5);
    session->UpdateEffectReadyFlags();
    EXPECT_TRUE(session->CanStartTimedEffect(kEffectKindWard));
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

using testing::MakeFlatSession;

TEST(SessionMagicEffects, AWornWardOutlastsTheTimedOne) {
    const auto session = MakeFlatSession();
    std::string error;
    ASSERT_TRUE(session->GiveItem("ring_ward", 1, error)) << error;
    ASSERT_TRUE(session->EquipFromSlot(0));
    const float worn = session->WardMagnitude();
    ASSERT_GT(worn, 0.0f);
    // The timed ward is made stronger than the worn one. The result is worn + 20 and not the sum
    // of both, so the stronger ward counts alone.
    session->breathAndUtility.wardMagnitude = worn + 20.0f;
    session->breathAndUtility.wardSeconds = 1.0f;
    EXPECT_EQ(session->WardMagnitude(), worn + 20.0f);

    // Twenty steps use up the one second. The timed magnitude is cleared with its time, and the
    // worn ward then shows through again.
    RunEffects(*session, 1.0f);
    EXPECT_EQ(session->breathAndUtility.wardSeconds, 0.0f);
    EXPECT_EQ(session->breathAndUtility.wardMagnitude, 0.0f);
    EXPECT_EQ(session->WardMagnitude(), worn);
    // The worn ward keeps the channel running: it never starts afresh.
    EXPECT_TRUE(session->IsEffectActive(kEffectKindWard));
    // The end timer stays at 0 because the channel as a whole never stopped. Counting from the end
    // of the timed part would start a rest that is not due.
    EXPECT_EQ(session->refinement.effectTimers.timers[0].secondsSinceActive, 0.0);
}

TEST(SessionMagicEffects, EffectsEndInTheStepTheirTimeRunsOut) {
    const auto session = MakeFlatSession();
    const float capacity = session->economy.carryCapacity;
    BreathUtilityRecord& timed = session->breathAndUtility;
    timed.featherMagnitude = 30.0f;
    timed.featherSeconds = 0.12f;
    // Writing the feather's fields does not change the carrying capacity by itself; it is a
    // derived value and has to be recomputed.
    session->RecomputeDerivedStats();
    EXPECT_EQ(session->economy.carryCapacity, capacity + 30.0f);
    timed.invisibilitySeconds = 0.12f;
    timed.waterBreathingSeconds = 0.12f;
    session->levitationTimer = 0.3f;

    // Two steps leave about 0.02 s of the 0.12 s, so the effects are still active. The third step
    // is longer than what is left and must end at 0, not below it.
    session->UpdateMagicEffects(0.05f, true);
    session->UpdateMagicEffects(0.05f, true);
    EXPECT_TRUE(session->IsEffectActive(kEffectKindFeather));
    session->UpdateMagicEffects(0.05f, true);  // all three end in this step
    for (int32_t kind : {kEffectKindFeather, kEffectKindInvisibility, kEffectKindWaterBreathing})
        EXPECT_FALSE(session->IsEffectActive(kind)) << kind;
    EXPECT_EQ(timed.featherMagnitude, 0.0f);
    // Nobody recomputes the capacity here, so the step that ends the feather has to do so itself.
    // Otherwise the bonus would outlive the effect.
    EXPECT_EQ(session->economy.carryCapacity, capacity);
    // Three steps of 0.05 s taken from 0.3 s leave 0.15 s.
    EXPECT_NEAR(session->levitationTimer, 0.15f, 1e-6f);  // levitation ends without a message

    // Non-finite and non-positive steps change nothing.
    for (float dt : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        // A NaN step must be turned away before any subtraction, because a timer that has become
        // NaN would never compare as finished.
        session->UpdateMagicEffects(dt, true);
        EXPECT_NEAR(session->levitationTimer, 0.15f, 1e-6f);
    }
}

TEST(SessionMagicEffects, AnEndTimerCountsOnlyThePartOfTheStepAfterTheEnd) {
    const auto session = MakeFlatSession();
    session->breathAndUtility.wardMagnitude = 30.0f;
    session->breathAndUtility.wardSeconds = 0.25f;
    // Leaves 0.05 s of the ward, so that the end falls inside the next step and not on its edge.
    session->UpdateMagicEffects(0.2f, true);
    const EffectEndTimer& ward = session->refinement.effectTimers.timers[0];
    EXPECT_TRUE(ward.wasActive);
    session->UpdateMagicEffects(1.0f, true);  // ends 0.05 s into the step
    EXPECT_FALSE(ward.wasActive);
    // The ward used 0.05 s of the 1.0 s step, so 0.95 s have passed since its end. Counting the
    // whole step would shorten the rest, and more so at longer steps.
    EXPECT_NEAR(ward.secondsSinceActive, 0.95, 1e-6);
    session->UpdateEffectReadyFlags();
    EXPECT_FALSE(session->CanStartTimedEffect(kEffectKindWard));
    session->UpdateMagicEffects(1.1f, true);
    // 0.95 + 1.1 would be 2.05, but the count stops at exactly 2.0, the length of the rest, which
    // is also enough to be ready.
    EXPECT_EQ(ward.secondsSinceActive, 2.0);
    session->UpdateEffectReadyFlags();
    EXPECT_TRUE(session->CanStartTimedEffect(kEffectKindWard));
}

TEST(SessionMagicEffects, ActingWhileInvisibleEndsItAtOnce) {
    const auto session = MakeFlatSession();
    session->breathAndUtility.invisibilitySeconds = 10.0f;
    session->signPower.etherealSeconds = 5.0f;
    // One step lets the end timer see the channel running before it is broken off.
    session->UpdateMagicEffects(0.05f, true);
    session->BreakConcealment();
    // Both sources must go. If only the invisibility ended, the ethereal time would keep the same
    // channel active.
    EXPECT_FALSE(session->IsEffectActive(kEffectKindInvisibility));
    EXPECT_EQ(session->signPower.etherealSeconds, 0.0f);
    // Slot 5 of the end timers belongs to invisibility. Breaking it off is recorded as an end,
    // just like running out of time.
    const EffectEndTimer& invisibility = session->refinement.effectTimers.timers[5];
    EXPECT_FALSE(invisibility.wasActive);
    EXPECT_TRUE(invisibility.everActive);
}

// Ending concealment sorts out the player and a hostile creature standing in
// each other only when the ethereal body could have walked into it; plain
// invisibility leaves both where they are.
TEST(SessionMagicEffects, OnlyTheEtherealBodyIsSeparatedFromWhatItEntered) {
    testing::LoadShippedCharacterArtOnce();
    for (const bool ethereal : {false, true}) {
        SCOPED_TRACE(ethereal ? "ethereal" : "invisible");
        const auto session = MakeFlatSession();
        session->playerId = CreatePlayerEntity(session->world);
        Entity& body = *session->world.FindEntity(session->playerId);
        body.SetPosition({0, 0, 0.0f, kPlayerStandingHeight, 0.0f});
        CreatureEntity& wolf = AddCreature(*session, 12);
        wolf.Configure(CreatureKind::Wolf, DefaultCreatureProfile(CreatureKind::Wolf), {});
        // Only 0.3 units away, so the two bodies overlap from the start. The checks that follow
        // make sure of this and of the wolf's hostility, since otherwise the test could pass
        // without separating anything.
        wolf.SetPosition({0, 0, 0.3f, 0.0f, 0.0f});
        ASSERT_TRUE(session->IsHostileActor(wolf.id));
        const WorldPosition bodyBefore = body.position;
        const WorldPosition wolfBefore = wolf.position;
        ASSERT_TRUE(session->world.IsBlockedAt(body.id, bodyBefore, false));
        if (ethereal) {
            session->signPower.etherealSeconds = 5.0f;
        } else {
            session->breathAndUtility.invisibilitySeconds = 5.0f;
        }
        session->BreakConcealment();
        EXPECT_FALSE(session->IsEffectActive(kEffectKindInvisibility));
        // Either body may be the one that moves, so a change in one of them is enough.
        const bool separated = body.position != bodyBefore || wolf.position != wolfBefore;
        EXPECT_EQ(separated, ethereal);
        // In the ethereal case the player must end up free, not merely somewhere else. In the
        // invisible case the overlap is left and the place stays blocked.
        EXPECT_EQ(session->world.IsBlockedAt(body.id, body.position, false), !ethereal);
    }
}

TEST(SessionMagicEffects, CreaturesBurnThreePointsASecondAndThaw) {
    const auto session = MakeFlatSession();
    CreatureEntity& creature = AddCreature(*session, 11);
    creature.burnSeconds = 4.0f;
    creature.slowTime = 6.0f;
    // 81 steps pass the end of the 4 s burn and take 4.05 s off the slowing, which leaves 1.95 s.
    // The next 41 steps, 2.05 s, end that as well.
    RunEffects(*session, 4.05f);
    EXPECT_EQ(creature.burnSeconds, 0.0f);
    // The remainder carries the part of the burn damage that does not yet make a whole point, so
    // it stays below 1.
    EXPECT_LT(creature.burnRemainder, 1.0f);
    EXPECT_NEAR(creature.slowTime, 1.95f, 1e-4f);
    RunEffects(*session, 2.05f);
    EXPECT_EQ(creature.slowTime, 0.0f);

    // Without creatures the step leaves them alone.
    creature.slowTime = 1.0f;
    // The second argument says whether creatures take part. With false their timers stand still.
    session->UpdateMagicEffects(0.5f, false);
    EXPECT_EQ(creature.slowTime, 1.0f);
}

TEST(SessionMagicEffects, ARememberedCreatureGetsItsConditionBack) {
    const auto session = MakeFlatSession();
    ActorCondition condition;
    condition.frostSeconds = 3.0f;
    condition.burnSeconds = 2.0f;
    condition.burnRemainder = 0.5f;
    condition.mana = 40.0f;
    // What is known about one creature is spread over three stores, all under the same key: its
    // condition, its remaining limited attacks and its state record. Restoring has to gather all
    // three.
    session->actorVitals[21] = condition;
    session->factionStanding.actorLimitedAttacks[21] = 5;
    CreatureStateRecord record;
    record.key = 21;
    record.strengthPercentage = 35.0f;
    session->creatureStates[21] = record;

    CreatureEntity& creature = AddCreature(*session, 21);
    session->RestoreCreatureState(creature);
    EXPECT_EQ(creature.itemRegistry, &session->itemRegistry);
    // Some values change their name on the way: frostSeconds becomes slowTime, the limited attacks
    // become arrowsLeft, and strengthPercentage becomes fatigue.
    EXPECT_EQ(creature.slowTime, 3.0f);
    EXPECT_EQ(creature.burnSeconds, 2.0f);
    EXPECT_EQ(creature.burnRemainder, 0.5f);
    EXPECT_EQ(creature.mana, 40.0f);
    EXPECT_EQ(creature.arrowsLeft, 5);
    EXPECT_EQ(creature.fatigue, 35.0f);
    // Taking a snapshot gives back the same condition, so saving and restoring again loses
    // nothing.
    EXPECT_EQ(SnapshotOf(creature).condition, condition);

    // A creature nobody remembers keeps its fresh state.
    CreatureEntity& fresh = AddCreature(*session, 22);
    // Key 22 is in none of the stores. A missing entry must leave the defaults alone and not be
    // read as zeros, or a new creature would start without arrows, mana or fatigue.
    session->RestoreCreatureState(fresh);
    EXPECT_EQ(fresh.arrowsLeft, kCreatureFullArrows);
    EXPECT_EQ(fresh.mana, 100.0f);
    EXPECT_EQ(fresh.fatigue, 100.0f);
}

TEST(SessionMagicEffects, DeathClearsThePowersWardAndBreath) {
    const auto session = MakeFlatSession();
    session->signPower.runSeconds = 10.0f;
    session->signPower.bonusPoints = 4;
    session->signPower.temporaryHealth = 30;
    session->signPower.flightSeconds = 3.0f;
    // Less than the 30 points of temporary health. Taking those away would give -10, so the result
    // is held at 1.
    session->vitals.health = 20;
    BreathUtilityRecord& timed = session->breathAndUtility;
    timed.breath = 0.2f;
    timed.drowningRemainder = 0.4f;
    timed.wardMagnitude = 12.0f;
    timed.wardSeconds = 5.0f;
    timed.featherMagnitude = 10.0f;
    timed.featherSeconds = 5.0f;
    timed.invisibilitySeconds = 4.0f;
    session->ClearEffectsOnDeath();
    EXPECT_EQ(session->vitals.health, 1);  // never below 1 while alive
    // Compared with an empty record as a whole, so a power added to the record later is covered by
    // this check too.
    EXPECT_EQ(session->signPower, (SignsRecord{}));
    EXPECT_EQ(timed.breath, 1.0f);
    EXPECT_EQ(timed.drowningRemainder, 0.0f);
    EXPECT_EQ(timed.wardSeconds, 0.0f);
    EXPECT_EQ(timed.wardMagnitude, 0.0f);
    EXPECT_EQ(timed.featherMagnitude, 0.0f);
    EXPECT_EQ(timed.featherSeconds, 0.0f);
    EXPECT_EQ(timed.invisibilitySeconds, 4.0f);  // the other times are left
    // What is left can be saved: the dead player's game is still captured.
    session->vitals.health = 0;
    SavedGame saved;
    session->CaptureSavedGame(saved);
    EXPECT_TRUE(RefinementState::IsValid(saved.refinement));
}

TEST(SessionMagicEffects, BreathRunsOutUnderWaterThenTheWaterDrowns) {
    auto session = MakeFlatSession();
    session->macroWorld = std::make_unique<MacroWorld>(0x5EED0F3A11CE5EEDull, 5, false);
    const MacroWorld& macro = *session->macroWorld;
    // The function keeps a reference to the session's own macro world, so that world must not be
    // replaced or destroyed while ground heights can still be asked for.
    session->world.groundHeight = [&macro](const WorldPosition& p) { return macro.GroundHeight(p, nullptr); };
    session->playerId = CreatePlayerEntity(session->world);
    Entity& body = *session->world.FindEntity(session->playerId);
    WorldPosition sea;
    // This tile lies under water in the world built from the seed above. The depth check below
    // stops the test if that ever ceases to be true.
    sea.tileX = -62;
    sea.tileZ = -62;
    const WaterProbeResult water = WaterProbe(macro, sea, macro.GroundHeight(sea, nullptr), false);
    ASSERT_GT(water.depth, 3.0f);
    // One unit below the surface, with more than two units of water beneath, so the body is in the
    // water and not on the bottom.
    sea.localY = water.surfaceHeight - 1.0f;
    body.SetPosition(sea);
    ASSERT_TRUE(session->IsInWater());

    // Swimming 5: 30 s of breath, then 5 health a second.
    session->UpdateMagicEffects(29.75f, true);
    EXPECT_NEAR(session->breathAndUtility.breath, 0.25f / 30.0f, 1e-6f);
    session->UpdateMagicEffects(0.25f, true);
    // The step that uses up the last breath does no harm yet; drowning begins with the time after
    // it. The four steps of 0.25 s then cost 5 health in all.
    EXPECT_EQ(session->vitals.health, 100);
    EXPECT_EQ(session->breathAndUtility.breath, 0.0f);
    for (int i = 0; i < 4; ++i) session->UpdateMagicEffects(0.25f, true);
    EXPECT_EQ(session->vitals.health, 95);

    // Water breathing holds the breath full; so does leaving the water.
    session->breathAndUtility.waterBreathingSeconds = 2.0f;
    // Water breathing refills the breath at once, even from empty, and stops the drowning, but it
    // gives back no health.
    session->UpdateMagicEffects(1.0f, true);
    EXPECT_EQ(session->breathAndUtility.breath, 1.0f);
    EXPECT_EQ(session->vitals.health, 95);
    session->breathAndUtility.waterBreathingSeconds = 0.0f;
    // Uses up part of the breath first, so that the refill on leaving the water can be seen. A
    // single step of 0.05 s above the surface is enough for it.
    session->UpdateMagicEffects(10.0f, true);
    EXPECT_LT(session->breathAndUtility.breath, 1.0f);
    sea.localY = water.surfaceHeight + 1.0f;
    body.SetPosition(sea);
    session->UpdateMagicEffects(0.05f, true);
    EXPECT_EQ(session->breathAndUtility.breath, 1.0f);

    // Swimming 100: 90 s.
    sea.localY = water.surfaceHeight - 1.0f;
    body.SetPosition(sea);
    ASSERT_TRUE(session->SetSkillLevel(kSkillSwimming, 100));
    // The breath is full at this point. 89 s stay within the 90 s, and the three further steps
    // pass the limit by 2 s, so health must have dropped.
    for (int i = 0; i < 89; ++i) session->UpdateMagicEffects(1.0f, true);
    EXPECT_EQ(session->vitals.health, 95);
    for (int i = 0; i < 3; ++i) session->UpdateMagicEffects(1.0f, true);
    EXPECT_LT(session->vitals.health, 95);
}

TEST(SessionMagicEffects, AnEndingEffectSaysSo) {
    const auto session = MakeFlatSession();
    // Both effects have the same 0.1 s and end in the same step. There is one message at a time,
    // so the later one replaces the other and the order of the checks decides what the player
    // reads.
    session->breathAndUtility.wardMagnitude = 30.0f;
    session->breathAndUtility.wardSeconds = 0.1f;
    session->breathAndUtility.featherSeconds = 0.1f;
    session->breathAndUtility.featherMagnitude = 10.0f;
    session->UpdateMagicEffects(0.2f, true);
    EXPECT_EQ(session->combatMessage, "Feather expired");  // the last of the two
    EXPECT_FLOAT_EQ(session->combatMessageTime, 2.0f);
    session->breathAndUtility.invisibilitySeconds = 5.0f;
    session->BreakConcealment();  // ended by an action: no message
    EXPECT_EQ(session->combatMessage, "Feather expired");
}

}  // namespace
}  // namespace vantrel
