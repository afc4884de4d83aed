/*
 * Checks how the graphics level is read from text and files: the first integer counts, clamped to
 * 0 to 2, and 1 is used when none can be read. The level is shared by the whole process, and a
 * failed load sets it to 1 instead of keeping the old value, so the tests put another level in
 * place before each failure.
 */
#include "core/settings/graphics_level.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/fs/read_file.h"
#include "tests/support/special_files.h"

namespace vantrel {
namespace {

TEST(GraphicsLevel, FirstIntegerClampedOrOne) {
    const struct {
        const char* text;
        int32_t level;
    } cases[] = {{"2", 2}, {"7", 2}, {"-1", 0}, {"abc", 1}, {" 0", 0}, {"", 1}, {"1\n2", 1}, {"99999999999999999999", 1},
                 // A 32-bit read: beyond it the text holds no level at all.
                 {"3000000000", 1}, {"-3000000000", 1}, {"2147483647", 2}, {"-2147483648", 0}};
    for (const auto& c : cases) {
        std::istringstream in(c.text);
        EXPECT_EQ(ParseGraphicsLevel(in), c.level) << "'" << c.text << "'";
    }
}

TEST(GraphicsLevel, OnlyASmallRegularFileIsReadAndNothingElseHolds) {
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("vantrel_graphics_" + std::to_string(::getpid()));
    std::filesystem::create_directories(scratch);
    std::ofstream(scratch / "graphics.hm") << "0";
    LoadGraphicsLevel(scratch / "graphics.hm", ReadRegularFile);
    EXPECT_EQ(GraphicsLevel(), 0);
    // The text begins with a valid 0, so only its size of 8193 bytes can lead to the 1 expected
    // below.
    std::ofstream(scratch / "long.hm") << "0" << std::string(8192, ' ');
    LoadGraphicsLevel(scratch / "long.hm", ReadRegularFile);
    EXPECT_EQ(GraphicsLevel(), 1);
    for (const SpecialFile& special : SpecialFiles(scratch)) {
        SetGraphicsLevel(0);
        const auto start = std::chrono::steady_clock::now();
        LoadGraphicsLevel(special.path, ReadRegularFile);
        // A special file must be turned down promptly, not waited on.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << special.what;
        EXPECT_EQ(GraphicsLevel(), 1) << special.what;
    }
    std::filesystem::remove_all(scratch);
}

TEST(GraphicsLevel, MissingFileLeavesBalancedAndSetterClamps) {
    SetGraphicsLevel(2);
    LoadGraphicsLevel("/nonexistent/vantrel/graphics.hm", ReadRegularFile);
    EXPECT_EQ(GraphicsLevel(), 1);
    // The path is remembered even though the load failed.
    EXPECT_EQ(GraphicsSettingsPath(), "/nonexistent/vantrel/graphics.hm");
    SetGraphicsLevel(5);
    EXPECT_EQ(GraphicsLevel(), 2);
    // Puts the default back for tests that run later in the same process.
    SetGraphicsLevel(1);
}

}  // namespace
}  // namespace vantrel
