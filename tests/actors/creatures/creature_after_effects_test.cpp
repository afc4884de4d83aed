/*
 * Steps burning and frost with several frame lengths and checks that the total damage, the end
 * signals and the remaining times do not depend on how time is cut.
 */
#include <gtest/gtest.h>

#include <limits>

#include "actors/creatures/creature_after_effects.h"
#include "actors/creatures/creature_entity.h"

namespace vantrel {
namespace {

TEST(CreatureAfterEffects, FourSecondsOfBurningDealTwelveWholePoints) {
    // Twelve points in four seconds is 3 a second, so a 0.05 s step is worth 0.15 and fractions
    // must carry over between steps. The 7 s step outlasts the burn and must still deal only 12.
    for (float dt : {0.05f, 0.1f, 0.3f, 1.0f, 4.0f, 7.0f}) {
        CreatureEntity creature(WorldPosition(), WorldPosition(), 1, 0.0f);
        creature.burnSeconds = kBurnSeconds;
        int32_t total = 0;
        int ended = 0;
        for (float t = 0.0f; t < 8.0f; t += dt) {
            const CreatureAfterEffectStep step = StepCreatureAfterEffects(creature, dt);
            EXPECT_GE(step.burnDamage, 0);
            total += step.burnDamage;
            ended += step.burnEnded ? 1 : 0;
        }
        EXPECT_EQ(total, 12) << dt;
        EXPECT_EQ(ended, 1) << dt;
        EXPECT_EQ(creature.burnSeconds, 0.0f);
    }
}

TEST(CreatureAfterEffects, FrostRunsDownAndBadStepsDoNothing) {
    CreatureEntity creature(WorldPosition(), WorldPosition(), 1, 0.0f);
    creature.slowTime = 0.5f;
    creature.burnSeconds = 1.0f;
    // NaN fails every ordered comparison, so a plain test for dt <= 0 would let it through.
    for (float dt : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        const CreatureAfterEffectStep step = StepCreatureAfterEffects(creature, dt);
        EXPECT_FALSE(step.frostEnded);
        EXPECT_EQ(step.burnDamage, 0);
    }
    EXPECT_EQ(creature.slowTime, 0.5f);
    EXPECT_TRUE(StepCreatureAfterEffects(creature, 0.5f).frostEnded);
    EXPECT_EQ(creature.slowTime, 0.0f);
    EXPECT_FALSE(StepCreatureAfterEffects(creature, 0.5f).frostEnded);
}

}  // namespace
}  // namespace vantrel
