#include "core/settings/graphics_level.h"

#include <gtest/gtest.h>

#include <sstream>

namespace vantrel {
namespace {

TEST(GraphicsLevel, FirstIntegerClampedOrOne) {
    const struct {
        const char* text;
        int32_t level;
    } cases[] = {{"2", 2}, {"7", 2}, {"-1", 0}, {"abc", 1}, {" 0", 0}, {"", 1}, {"1\n2", 1}, {"99999999999999999999", 1}};
    for (const auto& c : cases) {
        std::istringstream in(c.text);
        EXPECT_EQ(ParseGraphicsLevel(in), c.level) << "'" << c.text << "'";
    }
}

TEST(GraphicsLevel, MissingFileLeavesBalancedAndSetterClamps) {
    SetGraphicsLevel(2);
    LoadGraphicsLevel("/nonexistent/vantrel/graphics.hm");
    EXPECT_EQ(GraphicsLevel(), 1);
    EXPECT_EQ(GraphicsSettingsPath(), "/nonexistent/vantrel/graphics.hm");
    SetGraphicsLevel(5);
    EXPECT_EQ(GraphicsLevel(), 2);
    SetGraphicsLevel(1);
}

}  // namespace
}  // namespace vantrel
