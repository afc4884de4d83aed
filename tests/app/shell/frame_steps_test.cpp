/*
 * Checks, on plain numbers of seconds, how a frame's time is cut into steps and how long a frame
 * that came early still waits.
 */
#include "app/shell/frame_steps.h"

#include <gtest/gtest.h>

#include <limits>

namespace vantrel {
namespace {

TEST(FrameSteps, CutsDtIntoEqualStepsOfAtMostAFiftieth) {
    // The limit is 0.05 s: 0.12 holds 2.4 such steps, so the count rounds up to 3 and each step is
    // 0.12 / 3 = 0.04.
    const struct {
        double dt;
        int64_t count;
        float step;
    } cases[] = {
        {0.12, 3, 0.04f}, {0.05, 1, 0.05f}, {0.0501, 2, 0.02505f}, {2.0, 40, 0.05f}, {1.0 / 60.0, 1, 1.0f / 60.0f},
    };
    for (const auto& c : cases) {
        const FrameSteps steps = SliceFrame(c.dt);
        EXPECT_EQ(steps.count, c.count) << c.dt;
        EXPECT_FLOAT_EQ(steps.step, c.step) << c.dt;
    }
}

TEST(FrameSteps, NoStepsForDtThatIsNotFiniteAndPositive) {
    for (double dt : {0.0, -0.01, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(SliceFrame(dt).count, 0) << dt;
    }
}

TEST(FramePacing, WaitsOnlyBelowTheFrameInterval) {
    // Counted in units of 100 ns: 1/60 - 0.0166 s is 666.67 units, cut to 666.
    EXPECT_EQ(FramePacingWait(0.0166), 666);
    EXPECT_EQ(FramePacingWait(0.016), 6666);  // about 0.000667 s
    EXPECT_EQ(FramePacingWait(1.0 / 60.0), 0);
    EXPECT_EQ(FramePacingWait(0.1), 0);
    // Less than 100 ns left still waits one unit.
    EXPECT_EQ(FramePacingWait(1.0 / 60.0 - 1e-8), 1);
}

}  // namespace
}  // namespace vantrel
