/*
 * Turns text and values into strings that fit a given space. Wrapping counts characters through
 * one shared cutter, while the ellipsis fitting measures the font's real widths.
 */
#include "app/primitives/ui_text.h"

#include <algorithm>
#include <cmath>

#include "render/text/bitmap_font.h"

namespace vantrel {

namespace {

std::vector<std::string> CutLines(std::string_view text, int width, bool dropAllLeadingSpaces) {
    const size_t limit = static_cast<size_t>(std::max(width, 1));
    std::vector<std::string> lines;
    std::string_view rest = text;
    while (!rest.empty()) {
        if (rest.size() <= limit) {
            lines.emplace_back(rest);
            break;
        }
        size_t cut = limit;
        const size_t space = rest.rfind(' ', limit);
        // A space at index 0 is refused as a break because it would produce an empty line. The cut
        // is therefore at least 1, and each pass shortens the rest.
        if (space != std::string_view::npos && space != 0) cut = space;
        lines.emplace_back(rest.substr(0, cut));
        rest.remove_prefix(cut);
        // "ab  cd" at width 2 gives "ab", "cd" when all spaces are dropped, but "ab", " c", "d"
        // when only one is.
        if (dropAllLeadingSpaces) {
            while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
        } else if (!rest.empty() && rest.front() == ' ') {
            rest.remove_prefix(1);
        }
    }
    return lines;
}

}  // namespace

std::vector<std::string> WrapTextLines(std::string_view text, int width) { return CutLines(text, width, true); }

std::vector<std::string> SideColumnLines(std::string_view text) { return CutLines(text, 44, false); }

std::string FormatTextBar(float value, float maximum) {
    float filled = 0.0f;
    const float share = maximum != 0.0f ? value / maximum : 0.0f;
    // Clamped before the conversion: huge shares must not overflow the integer.
    if (std::isfinite(share)) filled = std::clamp(share * 20.0f, 0.0f, 20.0f);
    // Truncates, so a share of 0.49 gives 9.8 and shows 9 marks.
    const int count = static_cast<int>(filled);
    std::string bar = "[";
    for (int i = 0; i < 20; ++i) bar += i < count ? '#' : '-';
    bar += ']';
    return bar;
}

std::string FitTextWithEllipsis(const BitmapFont& font, std::string_view text, int width) {
    if (TextWidth(font, text) <= width) return std::string(text);
    // Shortened from the end one char at a time, measuring with the dots included.
    std::string prefix(text);
    while (!prefix.empty() && TextWidth(font, prefix + "...") > width) prefix.pop_back();
    return prefix + "...";
}

}  // namespace vantrel
