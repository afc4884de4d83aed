/*
 * Checks how time under water uses up breath and then turns into drowning damage. One record
 * carries the fraction of breath left and the undealt part of a damage point from step to step.
 * The tests therefore reuse a record between calls, and the order of those calls matters.
 */
#include <gtest/gtest.h>

#include "session/player/breath.h"

namespace vantrel {
namespace {

// Dives for `seconds` in 0.05 s steps; returns the drowning damage dealt.
int32_t Dive(BreathUtilityRecord& record, float seconds, int32_t swimming) {
    int32_t damage = 0;
    // Adding 0.5 before truncating rounds to the nearest step, so 0.1 s gives 2 steps even if the
    // product falls just short.
    for (int i = 0; i < static_cast<int>(seconds * 20.0f + 0.5f); ++i)
        damage += StepBreathUnderWater(record, 0.05f, 0.0f, swimming);
    return damage;
}

TEST(Breath, LastsThirtyToNinetySecondsThenDrownsFivePointsASecond) {
    // From 5 to 100 the expected times lie on a line: 43 gives 30 + 60 * 38 / 95 = 54.
    const struct {
        int32_t swimming;
        float lasts;
    } cases[] = {{1, 30.0f}, {5, 30.0f}, {43, 54.0f}, {100, 90.0f}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(BreathCapacitySeconds(c.swimming), c.lasts) << c.swimming;
        BreathUtilityRecord record;
        EXPECT_EQ(Dive(record, c.lasts - 0.1f, c.swimming), 0) << c.swimming;
        EXPECT_GT(record.breath, 0.0f);
        // Rounding over hundreds of float steps may empty the breath slightly early, so one point
        // is tolerated.
        EXPECT_LE(Dive(record, 0.1f, c.swimming), 1) << c.swimming;
        EXPECT_NEAR(record.breath, 0.0f, 1e-4f);
        // One point every 0.2 s: 5 a step of 1 s, 50 over ten seconds.
        const int32_t tenSeconds = Dive(record, 10.0f, c.swimming);
        EXPECT_GE(tenSeconds, 49) << c.swimming;
        EXPECT_LE(tenSeconds, 51) << c.swimming;
        EXPECT_LT(record.drowningRemainder, 1.0f);
    }
    BreathUtilityRecord empty;
    empty.breath = 0.0f;
    EXPECT_EQ(StepBreathUnderWater(empty, 1.0f, 0.0f, 5), 5);
}

TEST(Breath, WaterBreathingEndingMidStepUncoversOnlyTheRest) {
    BreathUtilityRecord record;
    record.breath = 0.0f;
    // Half a second at 5 points a second is 2.5, of which 2 are dealt and 0.5 is carried over.
    EXPECT_EQ(StepBreathUnderWater(record, 1.0f, 0.5f, 5), 2);  // 0.5 s breathless
    EXPECT_EQ(record.drowningRemainder, 0.5f);
    BreathUtilityRecord full;
    EXPECT_EQ(StepBreathUnderWater(full, 3.0f, 1.5f, 5), 0);
    // The uncovered 1.5 s take 1.5 / 30 = 0.05 of the breath.
    EXPECT_NEAR(full.breath, 1.0f - 1.5f / 30.0f, 1e-6f);
    EXPECT_EQ(StepBreathUnderWater(full, 1.0f, 2.0f, 5), 0);  // fully covered
    EXPECT_NEAR(full.breath, 1.0f - 1.5f / 30.0f, 1e-6f);
}

}  // namespace
}  // namespace vantrel
