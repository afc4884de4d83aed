/*
 * Exercises the code page mapping, the opening of font files and the rendering of glyph bitmaps.
 * Opening gives a face or an error text, and a face renders a whole font at one pixel height. The
 * glyphs are then looked up by their code in the page. The shape checks compare proportions, so
 * they hold at several heights.
 */
#include "platform/font/font_face.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/special_files.h"

namespace vantrel {
namespace {

const std::filesystem::path kGameFont = std::filesystem::path(VANTREL_TEST_RUN_DIR) / "font" / "alagard.ttf";

// Only codes in 0x80 to 0x9F can change: 0x80 becomes 0x20AC, while 0x81, which has no character
// of its own there, keeps its value. 0x7F and 0xA0 pin both edges of the range.
TEST(Windows1252Test, MapsTheHighControlRangeAndPassesTheRestThrough) {
    const std::pair<uint8_t, uint32_t> cases[] = {
        {0x00, 0x0000}, {0x41, 0x0041}, {0x7F, 0x007F}, {0x80, 0x20AC}, {0x81, 0x0081}, {0x85, 0x2026},
        {0x92, 0x2019}, {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xE9, 0x00E9}, {0xFF, 0x00FF},
    };
    for (const auto& [code, unicode] : cases) EXPECT_EQ(Windows1252ToUnicode(code), unicode) << int{code};
}

TEST(FontFaceTest, TheShippedFontIsFamilyAlagard) {
    std::string error;
    const auto face = FontFace::Open(kGameFont, error);
    ASSERT_TRUE(face) << error;
    EXPECT_EQ(face->FamilyName(), "Alagard");
}

TEST(FontFaceTest, MissingOrBrokenFilesAreRefused) {
    std::string error;
    EXPECT_FALSE(FontFace::Open("/nonexistent/alagard.ttf", error));
    EXPECT_FALSE(error.empty());
    error.clear();
    // A readable file that holds plain text must fail as well, again with an error text.
    EXPECT_FALSE(FontFace::Open(std::filesystem::path(VANTREL_TEST_RUN_DIR) / "font" /
                                    "alagard-standin-LICENSE.txt", error));
    EXPECT_FALSE(error.empty());
}

TEST(FontFaceTest, OnlyARegularFileIsOpened) {
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("vantrel_font_" + std::to_string(::getpid()));
    std::filesystem::create_directories(scratch);
    for (const SpecialFile& special : SpecialFiles(scratch)) {
        std::string error;
        EXPECT_FALSE(FontFace::Open(special.path, error)) << special.what;
        // The whole message is compared, so these paths must be refused as unopenable and not as
        // bad font data.
        EXPECT_EQ(error, "Cannot open font " + special.path.string());
    }
    std::filesystem::remove_all(scratch);
}

TEST(FontFaceTest, RendersOneBitGlyphsOnTheBaseline) {
    std::string error;
    const auto face = FontFace::Open(kGameFont, error);
    ASSERT_TRUE(face) << error;
    for (int height : {9, 13, 16}) {
        SCOPED_TRACE(height);
        const RasterFont font = face->Render(height);
        const GlyphBitmap& space = font.glyphs[' '];
        const GlyphBitmap& capital = font.glyphs['H'];
        const GlyphBitmap& dot = font.glyphs['.'];
        EXPECT_GT(space.advance, 0);
        // A blank glyph may have no rows or columns at all; the loops then check nothing.
        for (int32_t row = 0; row < space.rows; ++row) {
            for (int32_t x = 0; x < space.width; ++x) EXPECT_FALSE(space.PixelSet(x, row));
        }
        EXPECT_LT(font.glyphs['i'].advance, font.glyphs['W'].advance);
        // A capital stands on the baseline and is not taller than the em.
        EXPECT_EQ(capital.top, capital.rows);
        EXPECT_LE(capital.rows, height);
        // With the limit above this brackets the capital: at height 9, where 9 / 2 is 4, it must
        // have 5 to 9 rows.
        EXPECT_GT(capital.rows, height / 2);
        // The full stop sits at the baseline, so its bitmap is short and low.
        EXPECT_LE(dot.top, dot.rows + 1);
        // A hyphen floats above the baseline.
        EXPECT_GT(font.glyphs['-'].top - font.glyphs['-'].rows, 0);
        // The euro sign lives at code 0x80 of the code page.
        EXPECT_GT(font.glyphs[0x80].bits.size(), 0u);
    }
}

}  // namespace
}  // namespace vantrel
