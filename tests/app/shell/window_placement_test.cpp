/*
 * Pins the arithmetic that places the first window in a work area, and the exact spelling of the
 * switch that asks for a window.
 */
#include "app/shell/window_placement.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(WindowPlacement, FitsTheWorkAreaGoldens) {
    // A large work area is capped at 1280 x 720.
    const WindowPlacement big = PlaceFirstWindow({0, 0, 1920, 1040}, 16, 39);
    // The frame adds 16 and 39: 1280 + 16 = 1296 and 720 + 39 = 759. Centring halves what is left
    // over: (1920 - 1296) / 2 = 312, and 281 / 2 = 140 with the half dropped.
    EXPECT_EQ(big.clientWidth, 1280);
    EXPECT_EQ(big.clientHeight, 720);
    EXPECT_EQ(big.windowWidth, 1296);
    EXPECT_EQ(big.windowHeight, 759);
    EXPECT_EQ(big.windowX, 312);
    EXPECT_EQ(big.windowY, 140);

    // 976 x 657 available: scale 1.525, each side rounded down.
    const WindowPlacement small = PlaceFirstWindow({100, 20, 1024, 728}, 16, 39);
    EXPECT_EQ(small.clientWidth, 976);
    EXPECT_EQ(small.clientHeight, 549);
    EXPECT_EQ(small.windowX, 100 + (1024 - 992) / 2);
    EXPECT_EQ(small.windowY, 20 + (728 - 588) / 2);
}

TEST(WindowPlacement, HeightBoundWorkAreaNarrowsTheClient) {
    // 252 x 129 available: the height decides, 129 / 360 x 640 = 229.3.
    const WindowPlacement tiny = PlaceFirstWindow({-300, 0, 300, 200}, 16, 39);
    // The work area's origin is added after centring, so a monitor left of the main one gives a
    // negative position: -300 + 55 / 2 = -273.
    EXPECT_EQ(tiny.clientWidth, 229);
    EXPECT_EQ(tiny.clientHeight, 129);
    EXPECT_EQ(tiny.windowX, -300 + (300 - 245) / 2);
    EXPECT_EQ(tiny.windowY, (200 - 168) / 2);
}

// The whole string is compared, so a space, another case or a second argument is enough to miss.
TEST(WindowPlacement, OnlyTheExactSwitchKeepsAWindow) {
    EXPECT_TRUE(IsWindowedCommandLine("--windowed"));
    for (const char* other : {"--windowed ", "-windowed", "", "--Windowed", " --windowed", "--windowed --x"}) {
        EXPECT_FALSE(IsWindowedCommandLine(other)) << '"' << other << '"';
    }
}

}  // namespace
}  // namespace vantrel
