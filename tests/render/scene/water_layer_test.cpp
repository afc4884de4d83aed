/*
 * Checks the arithmetic behind water, plants, underwater colour and fog by plain calls, without a
 * window. The cases sit at the limits where a result switches, so a changed comparison or rounding
 * shows up here.
 */
#include "render/scene/water_layer.h"

#include <gtest/gtest.h>

#include <limits>

#include "render/scene/world_scene.h"

namespace vantrel {
namespace {

TEST(WaterLayer, TheBubbleCountFitsThePool) {
    // Fractions are cut off and the result is held to 0 to 20. NaN needs its own answer, as it
    // fails every ordered comparison and has no defined conversion to int.
    const struct {
        float tuning;
        int count;
    } cases[] = {
        {8.0f, 8}, {0.0f, 0}, {20.0f, 20}, {20.5f, 20}, {35.0f, 20}, {-3.0f, 0}, {7.9f, 7},
        {std::numeric_limits<float>::quiet_NaN(), 0}, {std::numeric_limits<float>::infinity(), 20},
    };
    for (const auto& c : cases) EXPECT_EQ(BubbleCount(c.tuning), c.count) << c.tuning;
}

TEST(WaterLayer, PlantsThinByDensityAndDistance) {
    const uint64_t half = uint64_t{0x8000} << 24;  // share 32768 / 65535, just above 0.5
    EXPECT_TRUE(PlantPassesDensity(half, 1.0f));
    EXPECT_FALSE(PlantPassesDensity(half, 0.5f));
    EXPECT_TRUE(PlantPassesDensity(uint64_t{0x7FFF} << 24, 0.5f));
    // A share equal to the density passes, so 0 survives a density of 0 while 1 / 65535 does not.
    EXPECT_TRUE(PlantPassesDensity(0, 0.0f));
    EXPECT_FALSE(PlantPassesDensity(uint64_t{1} << 24, 0.0f));

    // Plant 3 drops out between 35 and 40 and plant 2 between 40 and 60, while 4 still stands at
    // 60.
    EXPECT_TRUE(PlantPassesDistance(3, 35.0f));
    EXPECT_FALSE(PlantPassesDistance(3, 40.0f));
    EXPECT_TRUE(PlantPassesDistance(2, 40.0f));
    EXPECT_FALSE(PlantPassesDistance(2, 60.0f));
    EXPECT_TRUE(PlantPassesDistance(4, 60.0f));
    EXPECT_FALSE(PlantPassesDistance(0, 85.1f));
}

TEST(WaterLayer, OceanFramesFollowGameTimeAndMotion) {
    EXPECT_EQ(OceanFrameIndex(0.0f, 1234.5), 0);
    EXPECT_EQ(OceanFrameIndex(1.0f, 0.0), 0);
    EXPECT_EQ(OceanFrameIndex(1.0f, 7.5 / 60.0), 1);   // 7.5 game seconds a frame
    EXPECT_EQ(OceanFrameIndex(2.0f, 7.5 / 60.0), 2);
    // 120 / 7.5 is 16 frames, so index 16 wraps to 0.
    EXPECT_EQ(OceanFrameIndex(1.0f, 2.0), 0);          // 120 s: once round
}

TEST(WorldScene, UnderwaterColourAndFogRanges) {
    const Rgb noon = UnderwaterColour(1.0f, 0.0f, 0.45f);
    EXPECT_NEAR(noon[0], 0.05075f, 1e-6f);
    EXPECT_NEAR(noon[1], 0.234f, 1e-6f);
    EXPECT_NEAR(noon[2], 0.304f, 1e-6f);
    const Rgb deep = UnderwaterColour(1.0f, 40.0f, 0.45f);  // never below 0.4 of the light
    EXPECT_NEAR(deep[1], 0.4f * 0.234f, 1e-6f);

    float start = 0.0f, end = 0.0f;
    OutdoorFogRange(false, 360.0f, 0.0f, 1.0f, true, start, end);
    EXPECT_FLOAT_EQ(start, 250.0f);
    EXPECT_FLOAT_EQ(end, 360.0f);
    OutdoorFogRange(true, 768.0f, 0.5f, 1.0f, true, start, end);
    EXPECT_FLOAT_EQ(start, 768.0f);
    EXPECT_FLOAT_EQ(end, 4.0f * 768.0f);
    // Raising the third argument from 0.5 to 1 draws the fog in from 768 to about 106.7 at its
    // start and from 3072 to 512 at its end.
    OutdoorFogRange(true, 768.0f, 1.0f, 1.0f, true, start, end);
    EXPECT_FLOAT_EQ(start, 160.0f / 1.5f);
    EXPECT_FLOAT_EQ(end, 768.0f / 1.5f);
}

}  // namespace
}  // namespace vantrel
