/*
 * Checks the fitting of a 16:9 picture into a window and the mapping of window points back to 640
 * x 360 coordinates.
 */
#include "render/presentation/letterbox.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(LetterboxTest, FitsTheLargestCentredPicture) {
    struct Case {
        int w;
        int h;
        LetterboxRect rect;
    };
    // For 1000 x 600, the height is 562.5 cut to 562, and the 38 spare rows put the top at 19. A 1
    // x 1 window still gets one row, though 0.5625 would cut to 0.
    const Case cases[] = {
        {1280, 720, {0, 0, 1280, 720}},  {1920, 1080, {0, 0, 1920, 1080}}, {1000, 600, {0, 19, 1000, 562}},
        {800, 800, {0, 175, 800, 450}},  {976, 657, {0, 54, 976, 549}},    {2000, 360, {680, 0, 640, 360}},
        {1, 1, {0, 0, 1, 1}},            {0, 600, {}},                     {800, -1, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(FitLetterbox(c.w, c.h), c.rect) << c.w << " x " << c.h;
}

TEST(LetterboxTest, MapsWindowPointsIntoThePicture) {
    const LetterboxRect rect = FitLetterbox(1000, 600);  // (0, 19, 1000, 562)
    float x = -1.0f;
    float y = -1.0f;
    ASSERT_TRUE(WindowToVirtual(rect, 0, 19, x, y));
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
    ASSERT_TRUE(WindowToVirtual(rect, 500, 300, x, y));
    EXPECT_FLOAT_EQ(x, 320.0f);
    EXPECT_FLOAT_EQ(y, 281.0f * 360.0f / 562.0f);
    // Right and bottom edges are exclusive, so an empty rectangle contains no point.
    EXPECT_FALSE(WindowToVirtual(rect, 1000, 300, x, y));  // right edge
    EXPECT_FALSE(WindowToVirtual(rect, 10, 19 + 562, x, y));  // bottom edge
    EXPECT_FALSE(WindowToVirtual(rect, 10, 18, x, y));  // on the top bar
    EXPECT_FALSE(WindowToVirtual(FitLetterbox(0, 0), 0, 0, x, y));
}

}  // namespace
}  // namespace vantrel
