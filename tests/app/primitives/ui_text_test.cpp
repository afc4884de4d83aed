/*
 * Checks the text helpers on small inputs: wrapping to a width, the twenty-cell text bar and
 * shortening with dots. The cases cover ordinary values and the edges, such as empty text, widths
 * below 1, a zero maximum and values that are not finite. Every expected result is written out by
 * hand, and the tests share no state.
 */
#include "app/primitives/ui_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "render/text/bitmap_font.h"

namespace vantrel {
namespace {

using Lines = std::vector<std::string>;

TEST(WrapTextLinesTest, BreaksAtSpacesOrHard) {
    struct Case {
        const char* text;
        int width;
        Lines lines;
    };
    const Case cases[] = {
        {"the quick brown fox", 10, {"the quick", "brown fox"}},
        {"abcdefghijklmnop", 5, {"abcde", "fghij", "klmno", "p"}},
        {"abcde fgh", 5, {"abcde", "fgh"}},
        {"", 5, {}},
        {"   ", 5, {"   "}},
        {"a    b", 2, {"a ", "b"}},  // the line keeps what lies before the breaking space
        {" lead", 3, {" le", "ad"}},  // a space only at index 0 cuts hard
        // Widths below 1 count as 1 instead of looping forever.
        {"ab c", 0, {"a", "b", "c"}},
        {"ab", -7, {"a", "b"}},
    };
    for (const Case& c : cases) EXPECT_EQ(WrapTextLines(c.text, c.width), c.lines) << '"' << c.text << "\" " << c.width;
}

TEST(WrapTextLinesTest, SideColumnDropsOnlyOneSpace) {
    const std::string text = std::string(44, 'a') + "  b";
    // The text is 47 characters long and the break falls on the first space, at index 44. The side
    // column skips that space alone, so the second one leads the next line, while WrapTextLines
    // skips the whole run.
    EXPECT_EQ(SideColumnLines(text), (Lines{std::string(44, 'a'), " b"}));
    EXPECT_EQ(WrapTextLines(text, 44), (Lines{std::string(44, 'a'), "b"}));
}

TEST(FormatTextBarTest, FillsTwentyCells) {
    const std::string half = "[" + std::string(10, '#') + std::string(10, '-') + "]";
    const std::string full = "[" + std::string(20, '#') + "]";
    const std::string empty = "[" + std::string(20, '-') + "]";
    struct Case {
        float value;
        float maximum;
        // A reference to one of the three strings above, which outlive the table.
        const std::string& bar;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {5, 10, half},  {12, 10, full}, {-1, 10, empty}, {10, 10, full},
        {0.99f, 20, empty},              // 0.99 cells round down
        {5, 0, empty},  {0, 0, empty},  {inf, 10, empty}, {std::nanf(""), 10, empty},
        {1e30f, 1e-30f, empty},          // share overflows to infinity
        {3e9f, 1, full},                 // huge but finite
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatTextBar(c.value, c.maximum), c.bar) << c.value << " / " << c.maximum;
        // Twenty cells and two brackets, even for NaN or infinite input.
        EXPECT_EQ(FormatTextBar(c.value, c.maximum).size(), 22u);
    }
}

TEST(FitTextWithEllipsisTest, ShortensUntilTheDotsFit) {
    BitmapFont font;
    font.widths.fill(10);
    // Three dots take 6. "abcd" is 40 wide and "abc..." 36, both over 30, so two letters go.
    font.widths['.'] = 2;
    EXPECT_EQ(FitTextWithEllipsis(font, "abc", 30), "abc");
    EXPECT_EQ(FitTextWithEllipsis(font, "abcd", 30), "ab...");  // 20 + 6 <= 30
    EXPECT_EQ(FitTextWithEllipsis(font, "abcd", 5), "...");
    EXPECT_EQ(FitTextWithEllipsis(font, "abcd", 0), "...");
}

}  // namespace
}  // namespace vantrel
