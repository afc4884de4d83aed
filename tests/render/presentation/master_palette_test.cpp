/*
 * Checks the parsing of GIMP palette text, the facts derived from it and the loading from disk.
 * ParseGimpPalette takes the text plus a label used in its messages, and produces the entries, the
 * number of distinct colours and a border colour; NearestPaletteIndex then searches those entries.
 * LoadGimpPalette adds the limits on what may be read from disk, and reports a refused file by its
 * path.
 */
#include "render/presentation/master_palette.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/special_files.h"

namespace vantrel {
namespace {

// An empty result means the text parsed, so a bad case that is wrongly accepted shows up as a
// mismatch with its expected message.
std::string ErrorOf(std::string_view text) {
    try {
        ParseGimpPalette(text, "p.gpl");
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

TEST(GimpPaletteTest, AcceptsTheHeaderAndEntryVariants) {
    struct Case {
        const char* name;
        const char* text;
        size_t entries;
    };
    const Case cases[] = {
        {"byte-order mark", "\xEF\xBB\xBFGIMP Palette\n1 2 3\n", 1},
        {"header with blanks and CR", "GIMP Palette  \t\r\n1 2 3\r\n", 1},
        {"comments and blank lines first", "# hello\n\n   \n\t# indented\nGIMP Palette\n1 2 3\n", 1},
        {"Name and Columns skipped", "GIMP Palette\nName: Moor\nColumns: 4\n# c\n1 2 3\n", 1},
        {"numbers with a name", "GIMP Palette\n10 20 30 Ember Red\n", 1},
        {"tabs between numbers", "GIMP Palette\n10\t20\t30\n", 1},
        {"indented entry, no final newline", "GIMP Palette\n   0 0 0\n255 255 255", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MasterPalette palette = ParseGimpPalette(c.text, "p.gpl");
        EXPECT_EQ(palette.entries.size(), c.entries);
    }
    // The blanks between the numbers and the name are dropped, while the space inside the name
    // stays.
    const MasterPalette named = ParseGimpPalette("GIMP Palette\n10 20 30 \t Ember Red\n", "p.gpl");
    EXPECT_EQ(named.entries[0].red, 10);
    EXPECT_EQ(named.entries[0].green, 20);
    EXPECT_EQ(named.entries[0].blue, 30);
    EXPECT_EQ(named.entries[0].name, "Ember Red");
}

TEST(GimpPaletteTest, RefusesBadFilesWithTheirMessage) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Line numbers count from 1 at the top of the text, including the header and blank lines, so
    // the short entry after two blank lines is reported at 4. Text with nothing but comments, or
    // nothing at all, is reported as having no colours rather than as lacking a header.
    const Case cases[] = {
        {"Name: x\nGIMP Palette\n1 2 3\n", "Missing GIMP Palette header: p.gpl"},
        {"GIMP palette\n1 2 3\n", "Missing GIMP Palette header: p.gpl"},
        {"GIMP Palette\n1 2 3\n256 0 0\n", "Malformed GPL RGB entry p.gpl:3"},
        {"GIMP Palette\n-1 0 0\n", "Malformed GPL RGB entry p.gpl:2"},
        {"GIMP Palette\n\n\n1 2\n", "Malformed GPL RGB entry p.gpl:4"},
        {"GIMP Palette\n1 2 3x\n", "Malformed GPL RGB entry p.gpl:2"},
        {"GIMP Palette\nred green blue\n", "Malformed GPL RGB entry p.gpl:2"},
        {"GIMP Palette\n# nothing\n", "Master palette contains no colours: p.gpl"},
        {"", "Master palette contains no colours: p.gpl"},
        {"# only a comment\n", "Master palette contains no colours: p.gpl"},
    };
    for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.text), c.message) << c.text;
}

TEST(GimpPaletteTest, CountsDistinctColoursAndPicksTheDarkestAsBorder) {
    // Repeated colours stay in the entries, so indices still match the file; only the distinct
    // count drops to 2. The border is the entry with the smallest channel sum, 27 against 180.
    const MasterPalette duplicates = ParseGimpPalette("GIMP Palette\n50 60 70\n9 9 9\n50 60 70\n", "p.gpl");
    EXPECT_EQ(duplicates.entries.size(), 3u);
    EXPECT_EQ(duplicates.distinctCount, 2u);
    EXPECT_EQ(duplicates.border, (std::array<uint8_t, 3>{9, 9, 9}));

    // Equal sums: the smallest red, then green, wins.
    const MasterPalette tie = ParseGimpPalette("GIMP Palette\n0 5 0\n200 0 0\n0 0 5\n", "p.gpl");
    // The first and last entries both sum to 5 with red 0, so green decides: 0 beats 5, although
    // that entry comes later in the file.
    EXPECT_EQ(tie.border, (std::array<uint8_t, 3>{0, 0, 5}));
    const MasterPalette black = ParseGimpPalette("GIMP Palette\n90 9 9\n0 0 0\n", "p.gpl");
    EXPECT_EQ(black.border, (std::array<uint8_t, 3>{0, 0, 0}));
}

TEST(GimpPaletteTest, NearestEntryPrefersTheFirstOnTies) {
    const MasterPalette redFirst = ParseGimpPalette("GIMP Palette\n10 0 0\n0 10 0\n", "p.gpl");
    const MasterPalette greenFirst = ParseGimpPalette("GIMP Palette\n0 10 0\n10 0 0\n", "p.gpl");
    // The probe is equally far from both colours, 25 + 25 squared, so swapping the entries must
    // still give index 0.
    EXPECT_EQ(NearestPaletteIndex(redFirst, 5, 5, 0), 0u);
    EXPECT_EQ(NearestPaletteIndex(greenFirst, 5, 5, 0), 0u);
    const MasterPalette greys = ParseGimpPalette("GIMP Palette\n100 100 100\n0 0 0\n", "p.gpl");
    EXPECT_EQ(NearestPaletteIndex(greys, 50, 50, 50), 0u);
    // One step darker in red breaks the tie: squared distance 7401 to black against 7601 to the
    // grey.
    EXPECT_EQ(NearestPaletteIndex(greys, 49, 50, 50), 1u);
}

TEST(GimpPaletteTest, UnreadableFileNamesItsPath) {
    try {
        LoadGimpPalette("/nonexistent/x.gpl");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Cannot load master GPL palette: /nonexistent/x.gpl");
    }
}

TEST(GimpPaletteTest, OnlyRegularFilesWithinTheLimitAreRead) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("vantrel_palette_" + std::to_string(::getpid()));
    std::filesystem::create_directories(scratch);
    std::vector<SpecialFile> refused = SpecialFiles(scratch);
    // A palette padded with comments past the limit.
    const std::filesystem::path padded = scratch / "padded.gpl";
    // The text before the padding is 20 bytes, so the file is 20 bytes over the limit although its
    // content would parse.
    std::ofstream(padded, std::ios::binary) << "GIMP Palette\n1 2 3\n#" << std::string(kPaletteFileByteLimit, 'x');
    refused.push_back({"too large", padded});
    for (const SpecialFile& special : refused) {
        try {
            LoadGimpPalette(special.path);
            // Records the failure and goes on, so the remaining files are still tried.
            ADD_FAILURE() << special.what;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(e.what(), "Cannot load master GPL palette: " + special.path.string()) << special.what;
        }
    }
    // Cutting the same file to 20 bytes leaves the header, the entry and a lone comment sign. It
    // now loads, so size alone caused the refusal.
    std::filesystem::resize_file(padded, 20);  // the header and one entry
    EXPECT_EQ(LoadGimpPalette(padded).entries.size(), 1u);
    std::filesystem::remove_all(scratch);
}

TEST(GimpPaletteTest, TheShippedPaletteLoads) {
    const std::filesystem::path runDir(VANTREL_TEST_RUN_DIR);
    std::ifstream display(runDir / "data" / "display.hm");
    std::string line;
    // Stops the test here if no line can be read, as the palette path below is built from it,
    // relative to the run folder.
    ASSERT_TRUE(std::getline(display, line));
    const MasterPalette palette = LoadGimpPalette(runDir / line);
    EXPECT_EQ(palette.entries.size(), 64u);
    EXPECT_EQ(palette.distinctCount, 64u);
}

}  // namespace
}  // namespace vantrel
