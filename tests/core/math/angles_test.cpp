/*
 * Checks that NormalizeDegrees brings angles into [0, 360), as in 725 - 720 = 5, and turns
 * infinity and NaN into 0.
 */
#include "core/math/angles.h"

#include <gtest/gtest.h>

#include <limits>

namespace vantrel {
namespace {

TEST(NormalizeDegrees, WrapsIntoZeroToThreeSixty) {
    // -1e-6f is the delicate row: adding 360 rounds to exactly 360.0f, which must still come out
    // as 0.
    const struct {
        float in, out;
    } cases[] = {{0, 0}, {90, 90}, {360, 0}, {-90, 270}, {725, 5}, {-720, 0}, {-1e-6f, 0}, {359.5f, 359.5f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(NormalizeDegrees(c.in), c.out) << c.in;
    EXPECT_EQ(NormalizeDegrees(std::numeric_limits<float>::infinity()), 0.0f);
    EXPECT_EQ(NormalizeDegrees(std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

}  // namespace
}  // namespace vantrel
