/*
 * Exercises a clock that keeps a day, a second of the day and a fraction of a second, shown as
 * years of twelve 30-day months. Each test builds its own clock, so no state passes between them.
 * Advances carry whole days, and a refused call must return false and leave the fields as they
 * were.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/time/game_clock.h"

namespace vantrel {
namespace {

GameClock ClockAt(int64_t day, uint32_t second) {
    GameClock c;
    c.day = day;
    c.second = second;
    return c;
}

TEST(GameClock, FormatsCalendar) {
    EXPECT_EQ(FormatGameClock(ClockAt(0, 0)), "Y1 M1 D1  00:00");
    EXPECT_EQ(FormatGameClock(ClockAt(359, 86399)), "Y1 M12 D30  23:59");
    EXPECT_EQ(FormatGameClock(ClockAt(360, 0)), "Y2 M1 D1  00:00");
    EXPECT_EQ(FormatGameClock(ClockAt(-1, 0)), "Invalid time");
    EXPECT_EQ(FormatGameClock(ClockAt(0, 86400)), "Invalid time");
}

TEST(GameClock, AdvanceSecondsCarriesDays) {
    GameClock c = ClockAt(4, 1);
    ASSERT_TRUE(c.AdvanceSeconds(86399));
    EXPECT_EQ(c.day, 5);
    EXPECT_EQ(c.second, 0u);
    // On the last day an int64_t can hold, 86000 + 400 reaches 86400 and needs a day that does not
    // exist, while 399 stops at 86399.
    GameClock edge = ClockAt(std::numeric_limits<int64_t>::max(), 86000);
    EXPECT_FALSE(edge.AdvanceSeconds(400));
    EXPECT_EQ(edge.second, 86000u);
    EXPECT_TRUE(edge.AdvanceSeconds(399));
}

TEST(GameClock, TwentyStepsOfAFifthOfASecondMakeOneMinute) {
    GameClock c;
    ASSERT_TRUE(c.SetTimeScale(60.0));
    // Each step is 0.05 * 60 = 3 game seconds, so twenty make 60 with no fraction left.
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(c.AdvanceReal(0.05));
    EXPECT_EQ(c.second, 60u);
    EXPECT_EQ(c.fraction, 0.0);
}

TEST(GameClock, RefusalsLeaveTheClockUnchanged) {
    GameClock c = ClockAt(3, 50);
    c.fraction = 0.9;
    ASSERT_TRUE(c.SetTimeScale(0.0));
    EXPECT_TRUE(c.AdvanceReal(10.0));
    EXPECT_EQ(c.second, 50u);
    // These hours times 3600 pass 2^64 by 3584, so an unchecked product would wrap into a small,
    // plausible advance.
    EXPECT_FALSE(c.AdvanceHours(5124095576030432ull));
    EXPECT_FALSE(c.SetTimeScale(1000000.5));
    EXPECT_FALSE(c.SetTimeScale(-1.0));
    EXPECT_EQ(c.timeScale, 0.0);
    EXPECT_FALSE(c.AdvanceReal(-0.1));
    EXPECT_FALSE(c.AdvanceReal(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(c.Restore(0, 86400));
    EXPECT_FALSE(c.Restore(-1, 0));
    EXPECT_EQ(c.day, 3);
    EXPECT_EQ(c.fraction, 0.9);
    EXPECT_TRUE(c.Restore(5, 100));
    EXPECT_EQ(c.fraction, 0.0);
    EXPECT_EQ(c.day, 5);
    // 25 hours are 90000 seconds; from second 100 that is 90100, one day and 3700 seconds.
    EXPECT_TRUE(c.AdvanceHours(25));
    EXPECT_EQ(c.day, 6);
    EXPECT_EQ(c.second, 3700u);
}

}  // namespace
}  // namespace vantrel
