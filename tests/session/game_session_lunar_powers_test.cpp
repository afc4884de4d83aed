/*
 * Checks the lunar powers through a game session: their status texts, manual use, the powers that
 * fire by themselves when a hit leaves health low, and the fire wave. LunarArena builds the
 * sessions and AddLunarWolf puts hostiles into them. The automatic tests set health by hand, call
 * TriggerPowerOnHit and then pass seconds to ExpireLunarPowers, which ends running effects and
 * drives the wave. Readiness is a point on the game clock in seconds, whereas run times are used
 * up by the seconds passed in.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "actors/creatures/creature_entity.h"
#include "actors/player/player_entity.h"
#include "core/world/static_box.h"
#include "rules/character/identity_choices.h"
#include "rules/magic/spells.h"
#include "session/game_session.h"
#include "session/player/fire_wave.h"
#include "tests/support/character_art_fixture.h"
#include "tests/support/session_fixture.h"

namespace vantrel {
namespace {

constexpr uint16_t kSanctuary = 1;
constexpr uint16_t kMoonstep = 3;
constexpr uint16_t kLunarWrath = 6;

// The level is derived from earned growth, so growth is raised from zero one by one until the
// level is reached. A profile that already stands at or above the level without growth keeps a
// growth of zero.
void SetLevel(CharacterProfile& profile, int32_t level) {
    profile.earnedGrowth = 0;
    while (profile.Level() < level) ++profile.earnedGrowth;
}

// A flat session on level ground; the player's body stands at the origin
// facing -z.
std::unique_ptr<GameSession> LunarArena(uint16_t power, int32_t level) {
    testing::LoadShippedCharacterArt();
    auto session = testing::MakeFlatSession();
    session->world.groundHeight = [](const WorldPosition&) { return 0.0f; };
    session->playerId = CreatePlayerEntity(session->world);
    WorldPosition eye;
    eye.localY = kPlayerStandingHeight;
    session->world.FindEntity(session->playerId)->SetPosition(eye);
    session->profile.power = power;
    SetLevel(session->profile, level);
    // Power and level must be set before this, and health is filled after it, because the maximum
    // it is filled to is one of the derived values.
    session->RecomputeDerivedStats();
    session->vitals.health = session->vitals.maxHealth;
    return session;
}

// The world owns the wolf. The reference is taken before the pointer is moved away and stays
// usable as long as the world keeps the entity.
CreatureEntity& AddLunarWolf(GameSession& session, float x, float z, uint64_t key) {
    WorldPosition p;
    p.localX = x;
    p.localZ = z;
    auto wolf = std::make_unique<CreatureEntity>(p, p, key, 0.0f);
    CreatureEntity& ref = *wolf;
    session.world.AddEntity(std::move(wolf));
    ref.Bind(session.world, 0, {}, SpawnProfile{}, -1);
    ref.Configure(CreatureKind::Wolf, DefaultCreatureProfile(CreatureKind::Wolf), {});
    // Set last, so this figure holds whatever Configure chose. It is large enough to survive a
    // strike, and damage can be read as the difference from 1000.
    ref.health = 1000;
    return ref;
}

TEST(LunarPowerStatus, TextsOfEachPowerAndItsReadiness) {
    auto session = LunarArena(2, 1);
    EXPECT_EQ(session->PowerStatusText(), "Passive: noise x0.5");
    session->profile.power = kPowerAbsorption;
    EXPECT_EQ(session->PowerStatusText(), "Passive: awake hunger x0.5");

    struct Case {
        int32_t level;
        const char* through;
    };
    // Levels 3 and 4 lie on both sides of a step, and 14 shows that the scale stops at Very Hard.
    for (const Case c : {Case{1, "Easy"}, Case{3, "Easy"}, Case{4, "Medium"}, Case{7, "Hard"}, Case{10, "Very Hard"},
                         Case{14, "Very Hard"}}) {
        auto open = LunarArena(kPowerOpen, c.level);
        EXPECT_EQ(open->PowerStatusText(), std::string("Through ") + c.through + ". Ready") << c.level;
    }

    auto sanctuary = LunarArena(kSanctuary, 1);
    // Game time in seconds since day zero, the same scale as readyTime.
    const double now = static_cast<double>(sanctuary->clock.day) * 86400.0 + sanctuary->clock.second;
    sanctuary->signPower.readyTime = now + 86400.0;
    EXPECT_EQ(sanctuary->PowerStatusText(), "Ready in 24h 0m game time");
    // The wait is rounded up to whole minutes: 61 seconds read as 2 minutes, not 1.
    sanctuary->signPower.readyTime = now + 61.0;
    EXPECT_EQ(sanctuary->PowerStatusText(), "Ready in 0h 2m game time");
    // A ready time equal to the present already counts as ready.
    sanctuary->signPower.readyTime = now;
    EXPECT_EQ(sanctuary->PowerStatusText(), "Ready");
}

TEST(LunarPowerManual, RefusalsSpendNothingAndSecondLifeCallsTheAlly) {
    auto passive = LunarArena(kSanctuary, 1);
    EXPECT_FALSE(passive->UseLunarPower());
    EXPECT_EQ(passive->combatMessage, "No manual lunar power");

    auto open = LunarArena(kPowerOpen, 4);
    EXPECT_FALSE(open->UseLunarPower());
    EXPECT_EQ(open->combatMessage, "Aim at a locked normal door or chest");
    // The refusal came before any waiting time was set, so the power can be tried again at once.
    EXPECT_EQ(open->signPower.readyTime, 0.0);

    auto life = LunarArena(kPowerSecondLife, 3);
    ASSERT_TRUE(life->SelectSpell(static_cast<uint32_t>(kSecondLifePowerSpellId)));
    ASSERT_TRUE(life->BeginSpellCast());  // the cast key hands the power over
    EXPECT_TRUE(life->ally.Exists());
    // Six per player level plus six: level 3 gives 24.
    EXPECT_EQ(life->ally.level, 6 * 3 + 6);
    EXPECT_EQ(life->ally.seconds, 40.0f);
    const double now = static_cast<double>(life->clock.day) * 86400.0 + life->clock.second;
    EXPECT_EQ(life->signPower.readyTime, now + 86400.0);
    EXPECT_EQ(life->combatMessage, "Lunar power used. Ally 40s. Ready in 24h 0m game time");
    EXPECT_FLOAT_EQ(life->combat.busyTime, 0.4f);

    // Not ready: the status is the refusal, and nothing else changes.
    life->combat.busyTime = 0.0f;
    // Kept so that a second ally taking the place of the first would show up as a changed id.
    const EntityID wolf = life->ally.id;
    EXPECT_FALSE(life->UseLunarPower());
    EXPECT_EQ(life->combatMessage, "Ally 40s. Ready in 24h 0m game time");
    EXPECT_EQ(life->ally.id, wolf);
}

TEST(LunarPowerAutomatic, SanctuaryRageGoldensAndItsEnd) {
    auto session = LunarArena(kSanctuary, 2);
    const int32_t max = session->vitals.maxHealth;
    // Exactly a fifth left does not fire.
    ASSERT_EQ(max % 5, 0);
    // The check above makes this division exact. With a maximum of 100, for instance, 20 would not
    // fire and 19 would.
    session->vitals.health = max / 5;
    session->TriggerPowerOnHit();
    EXPECT_FALSE(session->signPower.Running());

    session->vitals.health = max / 5 - 1;
    session->TriggerPowerOnHit();
    ASSERT_TRUE(session->signPower.Running());
    EXPECT_EQ(session->signPower.runSeconds, 10.0f);
    // Two points per level plus eight, so 12 at level 2. The buffer is ten per level plus forty,
    // so 60.
    EXPECT_EQ(session->signPower.bonusPoints, 2 * 2 + 8);
    EXPECT_EQ(session->signPower.temporaryHealth, 10 * 2 + 40);
    // Each bonus point is worth five maximum health. The 12 points give the same 60 as the buffer,
    // and current health rises by that amount too.
    EXPECT_EQ(session->vitals.maxHealth, max + 5 * 12);
    EXPECT_EQ(session->vitals.health, max / 5 - 1 + 60);
    EXPECT_EQ(session->combatMessage, "Sanctuary: Rage 10s; buffer 60. Ready in 24h 0m game time");
    const double now = static_cast<double>(session->clock.day) * 86400.0 + session->clock.second;
    EXPECT_EQ(session->signPower.readyTime, now + 86400.0);

    // Once a day: a second heavy blow the same day fires nothing.
    const SignsRecord running = session->signPower;
    session->vitals.health = 1;
    session->TriggerPowerOnHit();
    EXPECT_EQ(session->signPower, running);

    // 199 steps of 0.05 make 9.95 seconds, just short of the ten. The step after health is set to
    // 50 ends Rage.
    for (int i = 0; i < 199; ++i) session->ExpireLunarPowers(0.05f);
    ASSERT_TRUE(session->signPower.Running());
    session->vitals.health = 50;
    session->ExpireLunarPowers(0.05f);
    EXPECT_FALSE(session->signPower.Running());
    EXPECT_EQ(session->vitals.health, 1);  // 50 - 60, but a living player stays alive
    EXPECT_EQ(session->signPower.bonusPoints, 0);
    EXPECT_EQ(session->signPower.temporaryHealth, 0);
    EXPECT_EQ(session->vitals.maxHealth, max);
    EXPECT_EQ(session->combatMessage, "Rage ended");
}

TEST(LunarPowerAutomatic, RageAtLevelFiveAndAnEndThatFindsThePlayerDead) {
    auto session = LunarArena(kSanctuary, 5);
    session->vitals.health = 1;
    session->TriggerPowerOnHit();
    // At level 5 this is 2 * 5 + 8 = 18 points and 10 * 5 + 40 = 90 buffer.
    EXPECT_EQ(session->signPower.bonusPoints, 18);
    EXPECT_EQ(session->signPower.temporaryHealth, 90);
    // Whoever died while Rage ran is not brought back by its end.
    session->vitals.health = 0;
    // One step as long as the whole run ends it just as many small ones do. The floor of 1 health
    // applies to the living, so 0 stays 0.
    session->ExpireLunarPowers(10.0f);
    EXPECT_FALSE(session->signPower.Running());
    EXPECT_EQ(session->vitals.health, 0);
}

TEST(LunarPowerAutomatic, MoonstepLetsTheBodyPassHostilesUntilEtherealEnds) {
    auto session = LunarArena(kMoonstep, 1);
    // At 0.3 units the wolf overlaps the player's body, which the check below confirms before the
    // power fires.
    CreatureEntity& wolf = AddLunarWolf(*session, 0.3f, 0.0f, 77);
    Entity& body = *session->world.FindEntity(session->playerId);
    ASSERT_TRUE(session->world.IsBlockedAt(body.id, body.position, false));

    session->vitals.health = 1;
    session->TriggerPowerOnHit();
    EXPECT_EQ(session->signPower.etherealSeconds, 10.0f);
    EXPECT_EQ(session->signPower.flightSeconds, 10.0f);
    EXPECT_TRUE(session->IsEffectActive(kEffectKindInvisibility));
    EXPECT_TRUE(session->IsEffectActive(kEffectKindLevitation));
    EXPECT_FALSE(session->world.IsBlockedAt(body.id, body.position, false));  // the wolf is passable

    session->ExpireLunarPowers(10.0f);
    EXPECT_EQ(session->combatMessage, "Ethereal invisibility ended");
    // Freed: the body no longer stands inside the wolf, which stayed put.
    EXPECT_FALSE(session->world.IsBlockedAt(body.id, body.position, false));
    // The wolf has not moved, so the place became free because the player's body was shifted.
    EXPECT_EQ(wolf.position.localX, 0.3f);
    EXPECT_FALSE(session->IsEffectActive(kEffectKindInvisibility));
}

TEST(LunarFireWave, TheFrontMeetsAStillActorAtItsDistance) {
    // 3 units away, front at 2.4 + 0.45 growing to 2.8 + 0.45.
    EXPECT_NEAR(FireWaveContactTime({3, 0, 0}, {3, 0, 0}, 2.4f, 2.8f), 0.375f, 1e-5f);
    // The front ends at 2.4 + 0.45 = 2.85, short of 3. A negative result means no contact in this
    // step.
    EXPECT_LT(FireWaveContactTime({3, 0, 0}, {3, 0, 0}, 2.0f, 2.4f), 0.0f);
    // The actor is about 0.36 away, already within 0.45 at the start, so contact is at time zero.
    EXPECT_EQ(FireWaveContactTime({0.3f, 0, 0.2f}, {0.3f, 0, 0.2f}, 0.0f, 0.4f), 0.0f);
    // Running into the front.
    EXPECT_NEAR(FireWaveContactTime({3, 0, 0}, {2, 0, 0}, 2.0f, 2.0f), 0.55f, 1e-5f);
}

TEST(LunarFireWave, StrikesEachHostileOnceAndNotThroughAWall) {
    auto session = LunarArena(kLunarWrath, 3);
    CreatureEntity& open = AddLunarWolf(*session, 3.0f, 0.0f, 81);
    CreatureEntity& hidden = AddLunarWolf(*session, -3.0f, 0.0f, 82);
    StaticBox wall;
    // Halfway between the player and the wolf at x -3, so it covers that wolf and leaves the other
    // in the open.
    wall.centre = WorldPosition{0, 0, -1.5f, 1.5f, 0.0f};
    wall.size = {0.2f, 3.0f, 4.0f};
    session->world.AddStaticBox(wall);

    session->vitals.health = 1;
    session->TriggerPowerOnHit();
    ASSERT_TRUE(session->fireWave.Running());
    EXPECT_EQ(session->fireWave.damage, 10 * 3 + 15);
    int struckAtStep = 0;
    for (int step = 1; step <= 20; ++step) {
        session->ExpireLunarPowers(0.05f);
        if (struckAtStep == 0 && open.health < 1000) struckAtStep = step;
    }
    // Step 7 covers 0.30 to 0.35 seconds. The 2.55 units are the wolf's distance of 3 less 0.45.
    EXPECT_EQ(struckAtStep, 7);  // the front reaches 2.55 units at 0.32 s
    // All 20 steps have run, so losing exactly 45 shows that the front struck once.
    EXPECT_EQ(open.health, 1000 - 45);
    EXPECT_EQ(hidden.health, 1000);
    EXPECT_FALSE(session->fireWave.Running());
}

}  // namespace
}  // namespace vantrel
