/*
 * Checks how elapsed game time turns into hunger, lost sleep and starvation damage, and how the
 * status line prints. ElapsedHours turns two clocks into hours; PassSurvivalHours applies hours to
 * an EconomyState in place and returns the damage. The unpaid fraction of damage stays in the
 * state, so consecutive calls on one state depend on each other.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "town/survival/survival.h"

namespace vantrel {
namespace {

GameClock SurvivalClock(int64_t day, uint32_t second) {
    GameClock clock;
    clock.day = day;
    clock.second = second;
    return clock;
}

TEST(Survival, ElapsedHoursCountDaysAndSecondsAndNeverRunBackwards) {
    EXPECT_DOUBLE_EQ(ElapsedHours(SurvivalClock(3, 3600), SurvivalClock(3, 7200)), 1.0);
    // From 23:00 to 01:00 the next day: one hour left of day 3 plus one hour of day 4.
    EXPECT_DOUBLE_EQ(ElapsedHours(SurvivalClock(3, 82800), SurvivalClock(4, 3600)), 2.0);
    EXPECT_DOUBLE_EQ(ElapsedHours(SurvivalClock(3, 7200), SurvivalClock(3, 3600)), 0.0);
    EXPECT_DOUBLE_EQ(ElapsedHours(SurvivalClock(4, 0), SurvivalClock(3, 86399)), 0.0);
    EXPECT_DOUBLE_EQ(ElapsedHours(SurvivalClock(0, 0), SurvivalClock(360, 0)), 8640.0);
}

TEST(Survival, AwakeHoursStarveOnceHungerRunsOut) {
    struct Case {
        bool absorption;
        float hunger;
        int32_t damage;
    };
    // Hunger 10 lasts 5 hours at 2 an hour, and the other 3 hours starve at 5 damage each, giving
    // 15. With absorption hunger falls by only 8, so 2 remains.
    for (const Case& c : {Case{false, 0.0f, 15}, Case{true, 2.0f, 0}}) {
        EconomyState economy;
        economy.hunger = 10.0f;
        economy.sleep = 50.0f;
        EXPECT_EQ(PassSurvivalHours(economy, 8.0, false, c.absorption), c.damage) << c.absorption;
        EXPECT_FLOAT_EQ(economy.hunger, c.hunger);
        EXPECT_FLOAT_EQ(economy.sleep, 18.0f);
        EXPECT_FLOAT_EQ(economy.starvationRemainder, 0.0f);
    }
}

TEST(Survival, SleepingRestoresSleepAndNeverStarves) {
    EconomyState economy;
    economy.hunger = 0.0f;
    economy.sleep = 30.0f;
    EXPECT_EQ(PassSurvivalHours(economy, 8.0, true, false), 0);
    EXPECT_FLOAT_EQ(economy.sleep, 100.0f);
    EXPECT_FLOAT_EQ(economy.hunger, 0.0f);

    economy.sleep = 3.0f;
    // Sleep falls by 4 an hour awake, so 2 hours would take 8 from 3; it stops at 0.
    PassSurvivalHours(economy, 2.0, false, false);
    EXPECT_FLOAT_EQ(economy.sleep, 0.0f);
}

TEST(Survival, StarvationCarriesTheFractionOfAPoint) {
    EconomyState economy;
    economy.hunger = 0.0f;
    // At 5 damage an hour 0.3 h makes 1.5: 1 is returned and 0.5 kept, which the next 0.1 h
    // completes to 1.
    EXPECT_EQ(PassSurvivalHours(economy, ElapsedHours(SurvivalClock(0, 0), SurvivalClock(0, 1080)), false, false), 1);  // 0.3 h
    EXPECT_FLOAT_EQ(economy.starvationRemainder, 0.5f);
    EXPECT_EQ(PassSurvivalHours(economy, ElapsedHours(SurvivalClock(0, 0), SurvivalClock(0, 360)), false, false), 1);  // 0.1 h
    EXPECT_FLOAT_EQ(economy.starvationRemainder, 0.0f);
    // The accumulator is capped, so a century of starving costs a million.
    EXPECT_EQ(PassSurvivalHours(economy, 36000.0 * 24.0, false, false), 1'000'000);
}

TEST(Survival, StatusLineFormatsAndFitsItsBuffer) {
    EXPECT_EQ(SurvivalStatusLine(12, 3.54f, 60.0f, 79.6f, 100.0f),
              "Gold: 12   Weight: 3.5 / 60.0   Hunger: 80   Sleep: 100");
    const float huge = std::numeric_limits<float>::max();
    const std::string longest = SurvivalStatusLine(1'000'000'000, huge, huge, huge, huge);
    // The longest line leaves exactly one byte for the terminator, so a wider format needs a
    // larger kStatusLineBytes.
    EXPECT_EQ(longest.size(), kStatusLineBytes - 1);
    EXPECT_EQ(longest.rfind("Gold: 1000000000   Weight: 340282346638528859811704183484516925440.0 / ", 0), 0u);
}

}  // namespace
}  // namespace vantrel
