/*
 * Draws fonts, list buttons, panels and side text in a real GL window and reads the pixels back to
 * check colour and place. UiDrawTest loads the fonts and resets the shared UI frame state around
 * each test, because buttons read the pointer from that state and write hover text and click
 * regions into it. Tests therefore set the pointer before drawing and clear the hover text between
 * buttons.
 */
#include "app/primitives/ui_draw.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <filesystem>

#include "render/text/bitmap_font.h"
#include "tests/support/gl_test_window.h"

namespace vantrel {
namespace {

using testing::GlTest;
using Colour = std::array<int, 3>;

const std::filesystem::path kRunDir(VANTREL_TEST_RUN_DIR);

// Draws straight into the window's back buffer: the 640 x 360 UI space maps
// one to one onto its bottom-left corner.
class UiDrawTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        // A skip in the base SetUp only leaves that function, so without this return the GL calls
        // below would run without a usable window.
        if (IsSkipped()) return;
        std::string error;
        ASSERT_TRUE(LoadUiFonts(kRunDir, error)) << error;
        // The frame state is shared by the whole process, so a pointer or hit region left by
        // another test would change what the buttons do here.
        TheUiFrameState() = UiFrameState{};
        BeginUi2D();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    void TearDown() override {
        ReleaseUiFonts();
        TheUiFrameState() = UiFrameState{};
        GlTest::TearDown();
    }
    // UI point (x, y), y downward.
    static Colour At(int x, int y) {
        uint8_t p[4] = {};
        glReadBuffer(GL_BACK);
        // GL counts rows from the bottom, so UI row 0 is window row 359.
        glReadPixels(x, 359 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return {p[0], p[1], p[2]};
    }
    // Rounds to the nearest byte: 0.17 * 255 = 43.35 becomes 43. The pixel checks compare exactly,
    // with no tolerance.
    static Colour Byte(float r, float g, float b) {
        return {static_cast<int>(r * 255 + 0.5f), static_cast<int>(g * 255 + 0.5f), static_cast<int>(b * 255 + 0.5f)};
    }
};

TEST_F(UiDrawTest, FontsHaveThreeSizesOfWidths) {
    const UiFonts& fonts = TheUiFonts();
    EXPECT_NE(fonts.small.listBase, 0u);
    EXPECT_NE(fonts.medium.listBase, 0u);
    EXPECT_NE(fonts.large.listBase, 0u);
    for (char c : std::string("AWai .")) {
        const auto code = static_cast<unsigned char>(c);
        EXPECT_GT(fonts.small.widths[code], 0) << c;
        EXPECT_LE(fonts.small.widths[code], fonts.medium.widths[code]) << c;
        EXPECT_LE(fonts.medium.widths[code], fonts.large.widths[code]) << c;
    }
    EXPECT_LT(fonts.medium.widths['i'], fonts.medium.widths['W']);
    EXPECT_EQ(TextWidth(fonts.medium, "Wai"),
              fonts.medium.widths['W'] + fonts.medium.widths['a'] + fonts.medium.widths['i']);
    // Each character has its own display list at listBase plus its code, which is how a string can
    // be drawn straight from its bytes.
    EXPECT_EQ(glIsList(fonts.medium.listBase + 'A'), GL_TRUE);
    // TearDown releases the fonts again after this, so a second release has to be harmless.
    ReleaseUiFonts();
    EXPECT_EQ(fonts.medium.listBase, 0u);
}

TEST_F(UiDrawTest, FontCheckRefusesAMissingFileOrAnotherFamily) {
    // Starting without the folder gives the missing-file message. A different font under the
    // expected name then shows that the family is checked too, not just the file name. This part
    // needs DejaVu Sans at the path below, or copy_file throws and the test fails.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "vantrel_font_check";
    std::filesystem::remove_all(folder);
    std::string error;
    EXPECT_FALSE(LoadUiFonts(folder, error));
    EXPECT_EQ(error, "Required font/alagard.ttf could not be loaded.");

    std::filesystem::create_directories(folder / "font");
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", folder / "font" / "alagard.ttf");
    EXPECT_FALSE(LoadUiFonts(folder, error));
    EXPECT_EQ(error, "Alagard font selection failed.");
    std::filesystem::remove_all(folder);
}

TEST_F(UiDrawTest, TextLandsOnItsBaselineWithinItsWidth) {
    const BitmapFont& font = TheUiFonts().large;
    const std::string text = "VANTREL";
    DrawBitmapText(font, 100.0f, 50.0f, 1.0f, 1.0f, 1.0f, text);
    // The limits start inside out, so the first lit pixel sets all four, and maxX stays -1 if
    // nothing was drawn.
    int minX = 640, maxX = -1, minY = 360, maxY = -1;
    std::vector<uint8_t> rows(640 * 360 * 4);
    glReadPixels(0, 0, 640, 360, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    for (int y = 0; y < 360; ++y) {
        for (int x = 0; x < 640; ++x) {
            // Rows are flipped as in At, with four bytes per pixel. Only the red byte is read,
            // which is enough for white text on black.
            if (rows[(static_cast<size_t>(359 - y) * 640 + x) * 4] == 255) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    ASSERT_GE(maxX, 0) << "nothing was drawn";
    EXPECT_GE(minX, 100);
    EXPECT_LT(maxX, 100 + TextWidth(font, text));
    // Together with the line above, this ties the measured width to the drawn one: the last lit
    // column lies within the final few pixels of TextWidth.
    EXPECT_GT(maxX, 100 + TextWidth(font, text) - 6);
    EXPECT_EQ(maxY, 49);  // capitals stand on the baseline row above y 50
    EXPECT_GE(minY, 50 - 16);
    EXPECT_LE(minY, 50 - 10);
}

TEST_F(UiDrawTest, ListButtonStatesRegionsAndHoverText) {
    UiFrameState& ui = TheUiFrameState();
    int clicks = 0;
    const UiAction count = [&clicks](Application&) { ++clicks; };

    // The point (50, 15) lies in both the 200 wide row and the 60 wide one, so their different
    // hover text comes from the width alone. Neither disabled row may leave a click region.
    ui.pointerX = 50.0f;  // over the first two rows only
    ui.pointerY = 15.0f;
    UiListButton(10, 10, 200, 20, "Sleep", count, false, false);
    EXPECT_EQ(ui.hoverText, "Unavailable: Sleep");
    EXPECT_TRUE(ui.menuHitRegions.empty());

    ui.hoverText.clear();
    UiListButton(40, 5, 60, 20, "Rest", count, false, false);  // 60 wide: no suffix, no hover text
    EXPECT_EQ(ui.hoverText, "");
    EXPECT_TRUE(ui.menuHitRegions.empty());

    UiListButton(10, 40, 200, 20, "Enabled row", count, false, true);
    ASSERT_EQ(ui.menuHitRegions.size(), 1u);
    const MenuHitRegion& region = ui.menuHitRegions[0];
    EXPECT_EQ((std::array<float, 4>{region.x, region.y, region.width, region.height}),
              (std::array<float, 4>{10, 40, 200, 20}));
    EXPECT_TRUE(region.onClick);
    EXPECT_FALSE(region.onHover);

    // Hovered and enabled: lighter fill with a line under the top edge.
    ui.pointerX = 300.0f;
    // The row spans x 250 to 350 and y 90 to 110, so the pointer is inside. Colours are sampled at
    // x 340, near the right end and away from the short label.
    ui.pointerY = 100.0f;
    UiListButton(250, 90, 100, 20, "Hovered", count, false, true);
    EXPECT_EQ(At(340, 100), Byte(0.17f, 0.21f, 0.21f));
    EXPECT_EQ(At(340, 91), Byte(0.65f, 0.59f, 0.39f));
    // Selected beats hovered: selected fill, gold marker, no hover lines.
    ui.pointerY = 140.0f;
    // The pointer at (300, 140) is over this row as well, so both states compete. Row 131 tells
    // them apart: it would hold the hover line, but shows the second row of the gold strip.
    UiListButton(250, 130, 100, 20, "Chosen", count, true, true);
    EXPECT_EQ(At(340, 140), Byte(0.24f, 0.27f, 0.22f));
    EXPECT_EQ(At(340, 130), Byte(0.87f, 0.69f, 0.36f));
    EXPECT_EQ(At(251, 145), Byte(0.87f, 0.69f, 0.36f));
    EXPECT_EQ(At(340, 131), Byte(0.87f, 0.69f, 0.36f));  // top strip is 2 high
    EXPECT_EQ(At(340, 132), Byte(0.24f, 0.27f, 0.22f));

    // A label wider than the row shows in full as the hover text.
    ui.hoverText.clear();
    ui.pointerX = 20.0f;
    ui.pointerY = 205.0f;
    const std::string longLabel = "An extremely long label that cannot fit";
    UiListButton(10, 200, 80, 20, longLabel, count, false, true);
    EXPECT_EQ(ui.hoverText, longLabel);
}

TEST_F(UiDrawTest, FullScreenPanelClearsHoverTextAndFramesThePicture) {
    // Stale values are planted first, because the fixture's reset would otherwise let the checks
    // pass even if the panel cleared nothing.
    TheUiFrameState().hoverText = "stale";
    TheUiFrameState().menuSpaceActive = true;
    DrawFullScreenPanel("Settings");
    EXPECT_EQ(TheUiFrameState().hoverText, "");
    EXPECT_FALSE(TheUiFrameState().menuSpaceActive);
    EXPECT_EQ(At(2, 2), Byte(0.035f, 0.05f, 0.052f));
    EXPECT_EQ(At(6, 100), Byte(0.45f, 0.36f, 0.22f));
    EXPECT_EQ(At(633, 353), Byte(0.45f, 0.36f, 0.22f));
    EXPECT_EQ(At(300, 300), Byte(0.055f, 0.073f, 0.078f));
    // The title is drawn in its gold somewhere left of x 120 above its baseline.
    bool title = false;
    // Looks for one pixel of the exact title colour, so the test does not depend on letter shapes
    // or on the title's exact place.
    for (int y = 12; y < 27 && !title; ++y) {
        for (int x = 16; x < 120 && !title; ++x) title = At(x, y) == Byte(0.95f, 0.84f, 0.58f);
    }
    EXPECT_TRUE(title);
}

TEST_F(UiDrawTest, SideColumnTextStepsDown23Units) {
    // The space is the only place to break, so the 44 letters fill the first line and the 10 go to
    // the second. Each scan covers the ten rows above a baseline, 100 and then 100 + 23 = 123.
    DrawSideColumnText(std::string(44, 'I') + " " + std::string(10, 'I'), 100.0f, 1.0f, 1.0f, 1.0f);
    // Outside menu space the side column starts at x 620: the first line runs
    // off the picture on the right, the second is drawn 23 units lower.
    bool first = false;
    bool second = false;
    for (int x = 620; x < 640; ++x) {
        for (int y = 90; y < 100; ++y) first = first || At(x, y)[0] == 255;
        for (int y = 113; y < 123; ++y) second = second || At(x, y)[0] == 255;
    }
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
}

}  // namespace
}  // namespace vantrel
