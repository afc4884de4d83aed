/*
 * Draws the sky once into a test window, then reads back a corner pixel and the GL state to see
 * that the colour arrived and the caller's settings survived.
 */
#include "render/sky/sky_drawing.h"

#include <gtest/gtest.h>

#include "tests/support/gl_test_window.h"

namespace vantrel {
namespace {

using SkyDrawing = testing::GlTest;

TEST_F(SkyDrawing, ClearsToTheSkyColourAndRestoresTheState) {
    GameClock noon;
    noon.second = 12 * 3600;
    SkyState sky = ComputeSkyState(noon, 9);
    // Set by hand so the expected bytes follow directly: 0.2 * 255 = 51, then 102 and 153.
    sky.zenithColour = {0.2f, 0.4f, 0.6f};
    SkySprites none;  // no textures: sprites draw untextured, none is in view below
    glEnable(GL_DEPTH_TEST);
    glMatrixMode(GL_MODELVIEW);
    DrawSky(none, sky, CameraAngles{90.0f, 0.0f, 0.0f}, 16.0f / 9.0f);
    uint8_t pixel[4] = {};
    glReadPixels(2, 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_NEAR(pixel[0], 51, 1);
    EXPECT_NEAR(pixel[1], 102, 1);
    EXPECT_NEAR(pixel[2], 153, 1);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
}

}  // namespace
}  // namespace vantrel
