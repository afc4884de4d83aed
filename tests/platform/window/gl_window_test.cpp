/*
 * Tests the rule that tells whether SDL ended up on a driver without a screen that nobody asked
 * for. Each row gives the driver in use, the requested list, which may be null, and the expected
 * answer.
 */
#include "platform/window/gl_window.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// SDL's screenless drivers count as a fallback unless SDL_VIDEODRIVER names
// them; a real driver never does.
TEST(ScreenlessDriver, OnlyWhenNotAskedForByName) {
    // The request is a comma-separated list matched by whole names, ignoring case: "offscreenx"
    // does not ask for offscreen, but "x11,OffScreen" does.
    const struct {
        const char* driver;
        const char* requested;
        bool fellBack;
    } rows[] = {
        {"offscreen", nullptr, true},
        {"offscreen", "", true},
        {"dummy", "x11", true},
        {"evdev", "x11,wayland", true},
        {"offscreen", "offscreenx", true},
        {"offscreen", "offscreen", false},
        {"offscreen", "x11,OffScreen", false},
        {"dummy", "dummy,", false},
        {"x11", nullptr, false},
        {"wayland", "offscreen", false},
        {"KMSDRM", nullptr, false},
        {nullptr, nullptr, false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(IsUnrequestedScreenlessDriver(row.driver, row.requested), row.fellBack)
            << (row.driver ? row.driver : "(none)") << " / " << (row.requested ? row.requested : "(unset)");
}

}  // namespace
}  // namespace vantrel
