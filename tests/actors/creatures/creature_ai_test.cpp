#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <sstream>

#include "actors/creatures/creature_combat.h"
#include "actors/creatures/creature_entity.h"
#include "actors/creatures/ghost_bolt.h"
#include "core/world/static_box.h"
#include "rules/character/skills.h"
#include "tests/actors/creatures/creature_test_world.h"

namespace vantrel {
namespace {

using testing::At;
using testing::CreatureTestWorld;

// Runs the creature alone for `seconds` in slices of 0.05 s.
void RunFor(CreatureEntity& c, float seconds) {
    for (float t = 0.0f; t < seconds - 1e-4f; t += 0.05f) c.Update(0.05f);
}

TEST(CreatureAi, FramesAreCutIntoSlicesOfAtMostFiftyMilliseconds) {
    const std::vector<float> slices = CreatureSlices(0.12f);
    ASSERT_EQ(slices.size(), 3u);
    EXPECT_FLOAT_EQ(slices[0], 0.05f);
    EXPECT_FLOAT_EQ(slices[1], 0.05f);
    EXPECT_NEAR(slices[2], 0.02f, 1e-6f);
    EXPECT_EQ(CreatureSlices(0.05f).size(), 1u);
    EXPECT_EQ(CreatureSlices(0.1f).size(), 2u);
    EXPECT_TRUE(CreatureSlices(0.0f).empty());
    EXPECT_TRUE(CreatureSlices(-1.0f).empty());
    EXPECT_TRUE(CreatureSlices(std::numeric_limits<float>::quiet_NaN()).empty());
}

TEST(CreatureAi, SightByRangeFacingVisibilityAndWalls) {
    CreatureTestWorld t;
    PlayerEntity& player = t.AddPlayer(0, -13);
    CreatureEntity& wolf = t.AddCreature(CreatureKind::Wolf, 0, 0);  // faces -z, detection 14
    const auto sees = [&](float x, float z) {
        player.SetPosition(At(x, kPlayerStandingHeight, z));
        return IsTargetInStrikeReach(t.world, wolf, player, wolf.profile.detectionRange);
    };
    EXPECT_TRUE(sees(0, -13));
    EXPECT_FALSE(sees(0, -15));
    EXPECT_FALSE(sees(0, 5));    // behind
    EXPECT_TRUE(sees(0, 0.9f));  // behind but within 1
    EXPECT_FALSE(sees(5, 0));    // beside: the facing share must exceed 0.25
    player.visibility = 0.5f;    // sneaking: noticed in front only within 7
    EXPECT_TRUE(sees(0, -6.9f));
    EXPECT_FALSE(sees(0, -7.1f));
    player.visibility = 1.0f;
    player.invisible = true;
    EXPECT_FALSE(sees(0, -3));
    player.invisible = false;
    t.world.AddStaticBox(StaticBox{At(0.0f, 1.0f, -5.0f), Vec3{4.0f, 2.0f, 0.5f}, "stone"});
    EXPECT_FALSE(sees(0, -10));  // behind a wall
    EXPECT_TRUE(sees(0, -3));

    // A wolf 13 units from a visible player engages in its first slice.
    player.SetPosition(At(0, kPlayerStandingHeight, 13));
    CreatureEntity& other = t.AddCreature(CreatureKind::Wolf, 0, 0, 180.0f, 9);
    other.Update(0.05f);
    EXPECT_EQ(other.aiState, CreatureAiState::Pursue);
    EXPECT_EQ(other.targetId, player.id);
}

TEST(CreatureAi, PlayerOnALedgeIsNeverStruck) {
    CreatureTestWorld t;
    t.AddPlayer(0, -1.2f, 2.5f);
    CreatureEntity& wolf = t.AddCreature(CreatureKind::Wolf, 0, 0);
    for (int i = 0; i < 100; ++i) {
        wolf.Update(0.05f);
        EXPECT_NE(wolf.aiState, CreatureAiState::Attack);
        EXPECT_NE(wolf.aiState, CreatureAiState::Pursue);
    }
    EXPECT_TRUE(t.strikes.empty());
}

TEST(CreatureAi, MeleeWindsUpForThreeTenthsAndLastsTheMinimumTime) {
    CreatureTestWorld t;
    t.AddPlayer(0, -1.5f);
    CreatureEntity& wolf = t.AddCreature(CreatureKind::Wolf, 0, 0);
    wolf.Update(0.05f);
    ASSERT_EQ(wolf.aiState, CreatureAiState::Attack);
    EXPECT_FLOAT_EQ(wolf.strikeTime, 0.3f);
    EXPECT_FLOAT_EQ(wolf.attackDuration, 1.2f);
    EXPECT_FLOAT_EQ(wolf.meleeCooldown, 1.2f);
    EXPECT_EQ(wolf.visual.animationClip, kClipAttack);
    int slices = 0;
    while (t.strikes.empty() && slices < 40) {
        wolf.Update(0.05f);
        ++slices;
    }
    EXPECT_EQ(slices, 6);  // 0.3 s after the attack began
    ASSERT_EQ(t.strikes.size(), 1u);
    EXPECT_EQ(t.strikes[0], std::make_pair(8, uint64_t{7}));  // untiered: exactly the profile damage
    RunFor(wolf, 0.85f);
    EXPECT_EQ(wolf.aiState, CreatureAiState::Attack);  // still within its 1.2 s
    EXPECT_NEAR(wolf.attackClock, 1.15f, 1e-4f);
    EXPECT_FALSE(wolf.strikePending);
    RunFor(wolf, 0.1f);  // over, and the player is still in reach: the next one
    EXPECT_EQ(wolf.aiState, CreatureAiState::Attack);
    EXPECT_LT(wolf.attackClock, 0.1f);
    EXPECT_TRUE(wolf.strikePending);
}

TEST(CreatureAi, StrikeMissesATargetThatSlippedBehindOrAway) {
    for (int variant = 0; variant < 3; ++variant) {
        CreatureTestWorld t;
        PlayerEntity& player = t.AddPlayer(0, -1.5f);
        CreatureEntity& wolf = t.AddCreature(CreatureKind::Wolf, 0, 0);
        wolf.Update(0.05f);
        ASSERT_EQ(wolf.aiState, CreatureAiState::Attack);
        if (variant == 0) player.SetPosition(At(0, kPlayerStandingHeight, 1.5f));   // behind
        if (variant == 1) player.SetPosition(At(0, kPlayerStandingHeight, -3.0f));  // out of reach
        if (variant == 2) t.world.AddStaticBox(StaticBox{At(0.0f, 1.0f, -0.8f), Vec3{2.0f, 2.0f, 0.2f}, "stone"});
        RunFor(wolf, 1.2f);
        EXPECT_TRUE(t.strikes.empty()) << variant;
        EXPECT_EQ(wolf.attackClock >= 1.2f - 1e-4f, true) << variant;  // the attack ran to its end
    }
}

TEST(CreatureAi, ArcherWithoutArrowsOnlyFightsInMelee) {
    CreatureTestWorld t;
    t.AddPlayer(0, -10);
    CreatureEntity& archer = t.AddCreature(CreatureKind::BanditArcher, 0, 0);
    archer.arrowsLeft = 1;
    t.world.Update(0.05);
    ASSERT_EQ(archer.aiState, CreatureAiState::Cast);
    for (int i = 0; i < 10; ++i) t.world.Update(0.05);
    EXPECT_EQ(archer.arrowsLeft, 0);
    bool shotAgain = false;
    for (int i = 0; i < 200; ++i) {
        t.world.Update(0.05);
        shotAgain = shotAgain || archer.aiState == CreatureAiState::Cast;
    }
    EXPECT_FALSE(shotAgain);
    // The arrow hit for 9; then it walked up and struck in melee for 8.
    ASSERT_GE(t.strikes.size(), 2u);
    EXPECT_EQ(t.strikes.front().first, 9);
    EXPECT_EQ(t.strikes.back().first, 8);
}

TEST(CreatureAi, CasterPaysManaAndWaitsForIt) {
    CreatureTestWorld t;
    t.AddPlayer(0, -10);
    CreatureEntity& ghost = t.AddCreature(CreatureKind::Ghost, 0, 0);
    ghost.mana = 15.0f;
    ghost.Update(0.05f);
    EXPECT_EQ(ghost.aiState, CreatureAiState::Cast);
    EXPECT_FLOAT_EQ(ghost.mana, 5.0f);  // an untiered cast costs 10
    RunFor(ghost, 3.6f);
    EXPECT_NE(ghost.aiState, CreatureAiState::Cast);  // untiered: no regeneration, so no second cast
    EXPECT_FLOAT_EQ(ghost.mana, 5.0f);
}

TEST(CreatureAi, CasterManaCapGrowsWithTier) {
    CreatureTestWorld t;  // no player: nothing to cast at
    for (const auto& [tier, start, cap] : {std::tuple{1, 95.0f, 100.0f}, std::tuple{5, 690.0f, 700.0f}}) {
        CreatureEntity& mage = t.AddCreature(CreatureKind::VampireMage, 0, 0, 0.0f, 11 + tier);
        mage.tier = tier;
        mage.mana = start;
        RunFor(mage, 10.0f);
        EXPECT_FLOAT_EQ(mage.mana, cap) << tier;
    }
}

TEST(CreatureAi, TieredStrikesScaleAndSpendFatigue) {
    CreatureTestWorld t;
    CreatureEntity& wolf = t.AddCreature(CreatureKind::Wolf, 0, 0);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(wolf.DamageRoll(false), 8);
    EXPECT_EQ(wolf.fatigue, 100.0f);
    wolf.tier = 3;  // skill 41, bonus 30: (1 + 0.3 + 36/95) x 8 x 1.5 = 20.15
    EXPECT_EQ(wolf.DamageRoll(false), 20);
    EXPECT_FLOAT_EQ(wolf.fatigue, 100.0f - std::ceil(SkillEfficiencyFactor(41) * 10.0f));
}

TEST(CreatureAi, FleeingDeerCalmsAfterTwoSecondsBeyondSeventeen) {
    CreatureTestWorld t;
    PlayerEntity& player = t.AddPlayer(0, -5);
    CreatureEntity& deer = t.AddCreature(CreatureKind::Deer, 0, 0);
    deer.Update(0.05f);
    ASSERT_EQ(deer.aiState, CreatureAiState::Flee);
    player.SetPosition(At(0, kPlayerStandingHeight, -60));
    RunFor(deer, 1.9f);
    EXPECT_EQ(deer.aiState, CreatureAiState::Flee);
    RunFor(deer, 0.2f);
    EXPECT_NE(deer.aiState, CreatureAiState::Flee);
}

TEST(CreatureAi, GivingUpTheTargetLeadsBackToWanderingAroundHome) {
    // Beyond the leash the pursuit ends: Idle for one second.
    {
        CreatureTestWorld t;
        PlayerEntity& player = t.AddPlayer(0, -30);
        CreatureEntity& wolf = t.AddCreature(CreatureKind::Wolf, 0, 0);
        wolf.aiState = CreatureAiState::Pursue;
        wolf.engaged = true;
        wolf.targetId = player.id;
        wolf.Update(0.05f);
        EXPECT_FALSE(wolf.engaged);
        EXPECT_EQ(wolf.aiState, CreatureAiState::Idle);
        EXPECT_FLOAT_EQ(wolf.idleTimer, 0.95f);
    }
    // A player seen on a ledge it cannot reach: it wanders 12 units (a ghost
    // 4) from its home.
    for (const auto& [kind, radius] : {std::pair{CreatureKind::Wolf, 12.0}, {CreatureKind::Ghost, 4.0}}) {
        CreatureTestWorld t;
        t.AddPlayer(0, -5, 2.5f);
        CreatureEntity& c = t.AddCreature(kind, 0, 0, 0.0f, 21);
        c.idleTimer = 0.01f;
        c.Update(0.05f);
        EXPECT_EQ(c.aiState, CreatureAiState::Wander);
        EXPECT_NEAR(WorldPosition::PlanarDistance(c.home, c.wanderTarget), radius, 1e-3);
        EXPECT_GT(WorldPosition::PlanarDistance(c.home, c.position), 0.0);  // already on its way
    }
}

TEST(CreatureAi, FarUpdateCancelsTheStrike) {
    CreatureTestWorld t;
    t.AddPlayer(0, -1.5f);
    CreatureEntity& wolf = t.AddCreature(CreatureKind::Wolf, 0, 0);
    wolf.Update(0.05f);
    ASSERT_EQ(wolf.aiState, CreatureAiState::Attack);
    wolf.UpdateDistant(0.05f);
    EXPECT_EQ(wolf.aiState, CreatureAiState::Idle);
    EXPECT_FALSE(wolf.strikePending);
    EXPECT_EQ(wolf.visual.animationClip, kClipIdle);
}

TEST(CreatureAi, UnboundCreatureStrollsAroundItsHome) {
    CreatureEntity c(At(0, 0, 0), At(0, 0, 0), 3, 0.0f);
    double farthest = 0.0;
    for (int i = 0; i < 600; ++i) {
        c.Update(0.05f);
        farthest = std::max(farthest, WorldPosition::PlanarDistance(c.home, c.position));
    }
    EXPECT_GT(farthest, 1.0);
    EXPECT_LE(farthest, 6.01);
}

// Neighbours for the crowding rule come from the world's entity index; a
// scan over every entity must give the very same hunt.
TEST(CreatureAi, CrowdingThroughTheIndexEqualsAFullScan) {
    std::vector<WorldPosition> finals[2];
    for (int scan = 0; scan < 2; ++scan) {
        CreatureTestWorld t;
        t.world.UseEntityIndex(scan == 0);
        t.AddPlayer(0, 0);
        std::vector<CreatureEntity*> bears;
        for (int i = 0; i < 30; ++i) {
            const float a = static_cast<float>(i) * 0.7f;
            const float r = 3.0f + static_cast<float>(i % 7);
            const float x = std::cos(a) * r;
            const float z = std::sin(a) * r;
            bears.push_back(&t.AddCreature(CreatureKind::GrizzlyBear, x, z, std::atan2(-x, z) * 57.29578f, 100 + i));
        }
        for (int step = 0; step < 60; ++step) t.world.Update(0.05);
        for (CreatureEntity* bear : bears) finals[scan].push_back(bear->position);
    }
    EXPECT_EQ(finals[0], finals[1]);
}

// A wolf and a player body on flat ground, driven by the World for 10 s:
// the wolf notices the player, runs up and strikes 0.3 s into each attack.
TEST(CreatureAi, WolfHuntsAPlayerBodyOnFlatGround) {
    CreatureTestWorld t;
    t.AddPlayer(0, -10);
    CreatureEntity& wolf = t.AddCreature(CreatureKind::Wolf, 0, 0);
    std::ostringstream trace;
    std::vector<CreatureAiState> states{wolf.aiState};
    std::vector<float> strikeDelays;  // how far into its attack each strike came
    size_t strikesSeen = 0;
    for (int step = 1; step <= 200; ++step) {
        const float now = static_cast<float>(step) * 0.05f;
        t.world.Update(0.05);
        if (wolf.aiState != states.back()) {
            states.push_back(wolf.aiState);
            trace << now << "s " << wolf.StateLabel() << " (distance "
                  << WorldPosition::PlanarDistance(wolf.position, t.world.FindEntity(1)->position) << ")\n";
        }
        if (t.strikes.size() > strikesSeen) {
            strikesSeen = t.strikes.size();
            strikeDelays.push_back(wolf.attackClock);
            trace << now << "s strike " << t.strikes.back().first << "\n";
        }
    }
    std::cout << trace.str();
    ASSERT_GE(states.size(), 3u);
    EXPECT_EQ(states[0], CreatureAiState::Idle);
    EXPECT_EQ(states[1], CreatureAiState::Pursue);
    EXPECT_EQ(states[2], CreatureAiState::Attack);
    ASSERT_FALSE(strikeDelays.empty());
    for (float delay : strikeDelays) EXPECT_NEAR(delay, 0.3f, 1e-3f);
    // Once in reach, an attack every 1.25 s: the 1.2 s attack ends on the
    // slice after its clock of summed 0.05 s slices reaches 1.2.
    EXPECT_EQ(strikeDelays.size(), 6u);
    EXPECT_TRUE(t.Heard("creature.wolf.alert"));
    EXPECT_TRUE(t.Heard("creature.wolf.attack"));
    EXPECT_TRUE(t.Heard("creature.wolf.move"));
}

}  // namespace
}  // namespace vantrel
