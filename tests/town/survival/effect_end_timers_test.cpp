#include <gtest/gtest.h>

#include <set>
#include <string>

#include "town/survival/effect_end_timers.h"

namespace vantrel {
namespace {

constexpr int32_t kWard = 9;
constexpr int32_t kInvisibility = 10;
constexpr int32_t kSummon = 8;

// Which effect kinds are running, as the session would answer.
struct Effects {
    std::set<int32_t> active;
    EffectActiveTest Test() const {
        return [this](int32_t kind) { return active.contains(kind); };
    }
};

TEST(EffectEndTimers, FreshStartNeedsTwoSecondsSinceTheEnd) {
    Effects effects;
    EffectEndTimers timers;
    effects.active = {kWard};
    timers.Tick(0.05, effects.Test());
    timers.UpdateReadyFlags(effects.Test());
    EXPECT_FALSE(timers.CanStartTimedEffect(kWard, effects.Test()));  // running

    effects.active.clear();
    timers.Tick(0.05, effects.Test());  // the tick after the end restarts the count
    EXPECT_EQ(timers.timers[0].secondsSinceActive, 0.05);
    timers.Tick(1.45, effects.Test());
    timers.UpdateReadyFlags(effects.Test());
    EXPECT_FALSE(timers.CanStartTimedEffect(kWard, effects.Test()));  // ended 1.5 s ago

    timers.Tick(0.5, effects.Test());
    timers.UpdateReadyFlags(effects.Test());
    EXPECT_TRUE(timers.CanStartTimedEffect(kWard, effects.Test()));  // 2 s ago

    timers.Tick(10.0, effects.Test());
    EXPECT_EQ(timers.timers[0].secondsSinceActive, EffectEndTimers::kCap);
    EXPECT_TRUE(timers.timers[0].everActive);
}

TEST(EffectEndTimers, NeverActiveKindsAreReadyAndUntimedKindsAlwaysStart) {
    Effects effects;
    EffectEndTimers timers;
    EXPECT_FALSE(timers.CanStartTimedEffect(kInvisibility, effects.Test()));  // flags not worked out yet
    EXPECT_TRUE(timers.CanStartTimedEffect(1, effects.Test()));
    timers.UpdateReadyFlags(effects.Test());
    for (int32_t kind : kTimedEffectKinds) EXPECT_TRUE(timers.CanStartTimedEffect(kind, effects.Test())) << kind;

    // A kind that started after the flags were worked out is not fresh.
    effects.active = {kInvisibility};
    EXPECT_FALSE(timers.CanStartTimedEffect(kInvisibility, effects.Test()));
}

TEST(EffectEndTimers, TickReportsSummon) {
    Effects effects{{kSummon}};
    EffectEndTimers timers;
    EXPECT_TRUE(timers.Tick(0.0, effects.Test()));
    effects.active = {kWard};
    EXPECT_FALSE(timers.Tick(0.0, effects.Test()));
}

TEST(EffectEndTimers, CatchUpAfterEightHoursOfSleep) {
    Effects effects{{kWard, kSummon, kInvisibility}};
    EffectEndTimers timers;
    timers.Tick(0.05, effects.Test());
    std::string order;
    double ranFor = 0.0;
    const EffectCatchUpSteps steps{
        [&](double seconds) {
            order += "effects ";
            ranFor = seconds;
            effects.active = {kInvisibility};  // kept up by an equipped item
        },
        [&] {
            order += "ally ";
            effects.active.erase(kSummon);
        },
        [&] { order += "actors"; },
    };

    CatchUpAfterSkip(8 * 3600 / 60.0, timers, effects.Test(), steps);
    EXPECT_EQ(order, "effects ally actors");
    EXPECT_EQ(ranFor, 480.0);
    for (size_t i = 0; i < kTimedEffectKinds.size(); ++i) {
        const double expected = kTimedEffectKinds[i] == kInvisibility ? 0.0 : EffectEndTimers::kCap;
        EXPECT_EQ(timers.timers[i].secondsSinceActive, expected) << kTimedEffectKinds[i];
    }

    // Nothing happens for a skip that is not positive; a huge one is capped.
    order.clear();
    CatchUpAfterSkip(0.0, timers, effects.Test(), steps);
    CatchUpAfterSkip(-5.0, timers, effects.Test(), steps);
    EXPECT_EQ(order, "");
    CatchUpAfterSkip(1e12, timers, effects.Test(), steps);
    EXPECT_EQ(ranFor, kCatchUpEffectLimit);
}

}  // namespace
}  // namespace vantrel
