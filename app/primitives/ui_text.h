#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

struct BitmapFont;

// Cuts a text into lines of at most `width` characters, breaking at the last
// space that still fits (a word of exactly `width` characters followed by a
// space stays whole) or hard when there is none. Spaces at a break do not
// start the next line. A width below 1 counts as 1.
std::vector<std::string> WrapTextLines(std::string_view text, int width);

// The cutting of the menus' side column: 44 characters, and only one space is
// dropped at each break.
std::vector<std::string> SideColumnLines(std::string_view text);

// "[" + 20 characters, '#' for the filled share of value / maximum and '-'
// for the rest, + "]". A maximum of 0 or a non-finite share shows empty.
std::string FormatTextBar(float value, float maximum);

// The text itself when its 13 px width fits `width` pixels, else its longest
// prefix that fits with "..." appended ("..." alone when none does).
std::string FitTextWithEllipsis(const BitmapFont& font, std::string_view text, int width);

}  // namespace vantrel
