/*
 * Tests parsing a version out of OpenGL driver strings and comparing versions.
 */
#include "platform/window/gl_functions.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(ParseGlVersionTest, ReadsMajorAndMinorFromDriverStrings) {
    struct Case {
        const char* text;
        int major;
        int minor;
    };
    const Case cases[] = {
        {"4.5 (Compatibility Profile) Mesa 22.3.6", 4, 5},
        {"2.1 Mesa 10.0", 2, 1},
        {"OpenGL ES 3.2 Mesa 22.3.6", 3, 2},
        {"1.4", 1, 4},
        {"", 0, 0},
        {"garbage", 0, 0},
        {"3.", 0, 0},
    };
    for (const Case& c : cases) {
        // Starting from -1 shows that the parser sets both numbers to 0 on failure; "3." must not
        // leave a major version of 3 behind.
        int major = -1;
        int minor = -1;
        ParseGlVersion(c.text, major, minor);
        EXPECT_EQ(major, c.major) << c.text;
        EXPECT_EQ(minor, c.minor) << c.text;
    }
}

TEST(GlSupportTest, ComparesVersions) {
    const GlSupport v21{2, 1, false};
    EXPECT_TRUE(v21.AtLeast(2, 0));
    // The major number decides first: 2.1 covers 1.5 although its minor is smaller.
    EXPECT_TRUE(v21.AtLeast(1, 5));
    EXPECT_FALSE(v21.AtLeast(3, 0));
    EXPECT_FALSE(v21.AtLeast(2, 2));
}

}  // namespace
}  // namespace vantrel
