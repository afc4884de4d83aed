/*
 * Tests how health, mana and fatigue refill over time and how skill level lowers effort. Pools
 * hold whole points, so RegenerateVitals keeps the fractions in a VitalsAccumulators that must be
 * passed to each step of the same player. Most tests go through a helper that starts with empty
 * accumulators; those about carried or cleared fractions hold their own.
 */
#include "rules/character/player_vitals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/tuning/tuning_registry.h"

namespace vantrel {
namespace {

PlayerVitals Drained() {
    PlayerVitals v;
    v.health = 50;
    v.mana = 50;
    v.fatigue = 50;
    return v;
}

// Runs `steps` steps of dt with the default attributes (10) unless given.
PlayerVitals Regenerate(PlayerVitals v, int steps, float dt, bool fatigueOn = true, int32_t willpower = 10,
                        float fatigueFactor = 1.0f, int32_t speed = 10, int32_t healthCap = -1) {
    // Fresh for each call but shared by its steps. A new one inside the loop would lose each
    // step's fraction, and short steps would never add up to a point.
    VitalsAccumulators acc;
    for (int i = 0; i < steps; ++i) RegenerateVitals(acc, v, dt, fatigueOn, willpower, fatigueFactor, speed, healthCap);
    return v;
}

TEST(RegenerateVitals, DefaultCharacterRegainsOneTwoAndFourPointsPerSecond) {
    const PlayerVitals v = Regenerate(Drained(), 20, 0.05f);
    EXPECT_EQ(v.health, 51);
    EXPECT_EQ(v.mana, 52);
    EXPECT_EQ(v.fatigue, 54);
    // Climbing halves the fatigue rate.
    EXPECT_EQ(Regenerate(Drained(), 20, 0.05f, true, 10, 0.5f).fatigue, 52);
}

TEST(RegenerateVitals, CarriesTheFractionWithoutLosingOrOvershooting) {
    PlayerVitals v = Drained();
    VitalsAccumulators acc;
    for (int i = 0; i < 19; ++i) RegenerateVitals(acc, v, 0.05f, true, 10, 1.0f, 10, -1);
    EXPECT_EQ(v.health, 50);
    // 19 x 0.05 = 0.95, not yet a whole point; the next step completes it.
    EXPECT_NEAR(acc.health, 0.95, 1e-6);
    RegenerateVitals(acc, v, 0.05f, true, 10, 1.0f, 10, -1);
    EXPECT_EQ(v.health, 51);
    EXPECT_NEAR(acc.health, 0.0, 1e-6);

    // Near the cap the accumulator is held to what is missing.
    v.health = 99;
    acc = {};
    // Five seconds are worth five points, but only one is missing. The other four must not wait in
    // the accumulator and heal later damage at once.
    RegenerateVitals(acc, v, 5.0f, true, 10, 1.0f, 10, -1);
    EXPECT_EQ(v.health, 100);
    EXPECT_EQ(acc.health, 0.0);
    EXPECT_EQ(Regenerate(Drained(), 1, 1000.0f).mana, 100);
}

TEST(RegenerateVitals, RatesFollowTheAttributesWithAFloor) {
    PlayerVitals weak = Drained();
    weak.strength = -25;  // 1 + 0.03 x -35 is below the floor
    // 9.99 seconds give nothing and 10 give one point, so the floor is 0.1 points per second.
    EXPECT_EQ(Regenerate(weak, 1, 9.99f).health, 50);
    EXPECT_EQ(Regenerate(weak, 1, 10.0f).health, 51);

    PlayerVitals strong = Drained();
    strong.strength = 20;  // 1.3 points per second
    EXPECT_EQ(Regenerate(strong, 1, 10.0f).health, 63);
    // Willpower 20 gives 2 x 1.3 x 10 = 26 mana. Speed 0 in the next line gives 4 x 0.7 x 5 = 14
    // fatigue.
    EXPECT_EQ(Regenerate(Drained(), 1, 10.0f, true, 20).mana, 76);
    EXPECT_EQ(Regenerate(Drained(), 1, 5.0f, true, 10, 1.0f, 0).fatigue, 64);
}

TEST(RegenerateVitals, HealthCapArgument) {
    EXPECT_EQ(Regenerate(Drained(), 1, 100.0f, true, 10, 1.0f, 10, 60).health, 60);
    PlayerVitals above = Drained();
    above.health = 70;
    // The cap only stops regeneration; health already above it isn't pulled down.
    EXPECT_EQ(Regenerate(above, 1, 100.0f, true, 10, 1.0f, 10, 60).health, 70);
}

TEST(RegenerateVitals, DeadPlayerRegainsNoHealthButOtherPoolsRun) {
    PlayerVitals v = Drained();
    v.health = 0;
    VitalsAccumulators acc;
    // Without the dead check, 0.9 + 1 would give a point and bring the player back to life. The
    // stored fraction is dropped too.
    acc.health = 0.9;
    RegenerateVitals(acc, v, 1.0f, true, 10, 1.0f, 10, -1);
    EXPECT_EQ(v.health, 0);
    EXPECT_EQ(acc.health, 0.0);
    EXPECT_EQ(v.mana, 52);
    EXPECT_EQ(v.fatigue, 54);
}

TEST(RegenerateVitals, FatigueOffAndBadStepsChangeNothing) {
    PlayerVitals v = Drained();
    VitalsAccumulators acc;
    acc.fatigue = 0.5;
    RegenerateVitals(acc, v, 1.0f, false, 10, 1.0f, 10, -1);
    EXPECT_EQ(v.fatigue, 50);
    // Turning fatigue off discards the stored fraction, so it can't pay out when regeneration
    // resumes.
    EXPECT_EQ(acc.fatigue, 0.0);
    for (float dt : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        EXPECT_EQ(Regenerate(Drained(), 1, dt), Drained()) << dt;
    }
}

TEST(SkillEfficiencyFactor, FullCostUpToLevelFiveAndTheTunedCutAtOneHundred) {
    // Read from the tuning, so the expectations follow a changed value.
    const float cut = GameplayTuning(tuning_keys::kSkillEfficiency);
    EXPECT_EQ(SkillEfficiencyFactor(1), 1.0f);
    EXPECT_EQ(SkillEfficiencyFactor(5), 1.0f);
    // 52.5 lies halfway between 5 and 100, hence half the cut.
    EXPECT_FLOAT_EQ(SkillEfficiencyFactor(52.5f), 1.0f - cut / 2.0f);
    EXPECT_FLOAT_EQ(SkillEfficiencyFactor(100), 1.0f - cut);
    EXPECT_FLOAT_EQ(SkillEfficiencyFactor(150), 1.0f - cut);
}

}  // namespace
}  // namespace vantrel
