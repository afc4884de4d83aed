/*
 * Pins the yaw convention, in which 0 faces -z and 90 faces +x, and the turning and wrapping of
 * angles, including input that is not finite.
 */
#include "actors/creatures/heading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vantrel {
namespace {

TEST(Heading, Goldens) {
    EXPECT_FLOAT_EQ(HeadingYaw(Vec3{0.0f, 0.0f, -1.0f}), 0.0f);
    EXPECT_FLOAT_EQ(HeadingYaw(Vec3{1.0f, 0.0f, 0.0f}), 90.0f);
    EXPECT_FLOAT_EQ(HeadingYaw(Vec3{0.0f, 0.0f, 1.0f}), 180.0f);
    EXPECT_FLOAT_EQ(HeadingYaw(Vec3{-1.0f, 0.0f, 0.0f}), 270.0f);
    EXPECT_EQ(HeadingYaw(Vec3{1e-6f, 5.0f, 0.0f}), 0.0f);  // no planar part

    EXPECT_FLOAT_EQ(TurnToward(350.0f, 10.0f, 1.0f), 10.0f);  // the shorter way, across 0
    // The turn is capped at 38 degrees times the last argument. Below, 10 to 300 is 70 degrees
    // backwards; half a unit allows 19, and 10 - 19 wraps to 351.
    EXPECT_FLOAT_EQ(TurnToward(0.0f, 90.0f, 1.0f), 38.0f);
    EXPECT_FLOAT_EQ(TurnToward(10.0f, 300.0f, 0.5f), 351.0f);
    // A NaN current yaw snaps to the target, while an infinite target leaves the yaw as it was.
    EXPECT_FLOAT_EQ(TurnToward(std::numeric_limits<float>::quiet_NaN(), 20.0f, 1.0f), 20.0f);
    EXPECT_EQ(TurnToward(40.0f, std::numeric_limits<float>::infinity(), 1.0f), 40.0f);
    EXPECT_EQ(TurnToward(40.0f, 90.0f, 0.0f), 40.0f);
    EXPECT_EQ(TurnToward(40.0f, 90.0f, -1.0f), 40.0f);

    EXPECT_FLOAT_EQ(NormalizeDegrees(-30.0f), 330.0f);
    EXPECT_EQ(NormalizeDegrees(720.0f), 0.0f);
    EXPECT_EQ(NormalizeDegrees(std::numeric_limits<float>::quiet_NaN()), 0.0f);

    const Vec3 east = HeadingVector(90.0f);
    EXPECT_NEAR(east.x, 1.0f, 1e-6f);
    EXPECT_NEAR(east.z, 0.0f, 1e-6f);
    EXPECT_NEAR(HeadingVector(0.0f).z, -1.0f, 1e-6f);
}

}  // namespace
}  // namespace vantrel
