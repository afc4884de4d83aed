/*
 * Checks the height colours at both ends of the ramp, beyond them, and on either side of 0.
 */
#include <gtest/gtest.h>

#include "worldgen/map/world_map_colours.h"

namespace vantrel {
namespace {

TEST(HeightRampColour, WaterByDepthLandByHeight) {
    using Rgb = std::array<uint8_t, 3>;
    EXPECT_EQ(HeightRampColour(-8.0f), (Rgb{12, 28, 48}));
    EXPECT_EQ(HeightRampColour(-17.0f), (Rgb{12, 28, 48}));  // deep seabed: deepest colour
    EXPECT_EQ(HeightRampColour(-0.001f), (Rgb{29, 74, 105}));
    EXPECT_EQ(HeightRampColour(0.0f), (Rgb{72, 105, 62}));   // 0 is land
    // Halfway from 0 to 60: 72 and 220 give 146, while 105 and 218 give 161.5, cut to 161.
    EXPECT_EQ(HeightRampColour(30.0f), (Rgb{146, 161, 122}));
    EXPECT_EQ(HeightRampColour(60.0f), (Rgb{220, 218, 183}));
    EXPECT_EQ(HeightRampColour(75.0f), (Rgb{220, 218, 183}));
}

}  // namespace
}  // namespace vantrel
