/*
 * Checks text wrapping and the pointer hit test, both of which work through shared UI state that
 * the tests set directly.
 */
#include "ui/widgets/text_helpers.h"

#include <gtest/gtest.h>

#include "app/primitives/ui_frame_state.h"
#include "render/text/bitmap_font.h"

namespace vantrel {
namespace {

// Every character 10 px wide in the measuring font.
class WrapToWidth : public ::testing::Test {
protected:
    // The width table belongs to the shared UI fonts, so it is saved here and put back after each
    // test.
    void SetUp() override {
        saved_ = TheUiFonts().medium.widths;
        TheUiFonts().medium.widths.fill(10);
    }
    void TearDown() override { TheUiFonts().medium.widths = saved_; }
    std::array<int32_t, 256> saved_{};
};

using HelperLines = std::vector<std::string>;

TEST_F(WrapToWidth, BreaksAtSpacesNewlinesAndHardInLongWords) {
    EXPECT_EQ(WrapTextToWidth("", 100), HelperLines{});
    EXPECT_EQ(WrapTextToWidth("one\n\ntwo", 100), (HelperLines{"one", "two"}));
    // Four characters of 10 px fill the width of 40 exactly, and such a line still fits.
    EXPECT_EQ(WrapTextToWidth("abcdefghij", 40), (HelperLines{"abcd", "efgh", "ij"}));
    // "abc" and two letters of "defg" fit in 60, three letters do not.
    EXPECT_EQ(WrapTextToWidth("abc defg", 60), (HelperLines{"abc", "defg"}));
    EXPECT_EQ(WrapTextToWidth("ab   cd", 20), (HelperLines{"ab", "cd"}));
    EXPECT_EQ(WrapTextToWidth("wide", 5), (HelperLines{"w", "i", "d", "e"}));  // one character at least
}

TEST(PointerInRect, HalfOpenAndOffThePicture) {
    UiFrameState& ui = TheUiFrameState();
    ui.pointerX = 10.0f;
    ui.pointerY = 5.0f;
    // x 10 is the right edge, which is left out, though y 5 lies inside.
    EXPECT_FALSE(IsPointerInRect(0, 0, 10, 10));
    ui.pointerX = 0.0f;
    ui.pointerY = 0.0f;
    EXPECT_TRUE(IsPointerInRect(0, 0, 10, 10));
    ui.pointerX = -1.0f;
    ui.pointerY = -1.0f;
    EXPECT_FALSE(IsPointerInRect(0, 0, 10, 10));
    // Negative coordinates are not refused as such: this rectangle spans -1 up to 1.
    EXPECT_TRUE(IsPointerInRect(-1, -1, 2, 2));
}

}  // namespace
}  // namespace vantrel
