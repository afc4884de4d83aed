#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::Lab {

// Every byte through the C library's lower-case mapping.
std::string LowercaseCopy(std::string_view text);

// "%.3g": three significant digits, fixed or exponent form as the format
// picks (0.1 -> "0.1", 1234 -> "1.23e+03").
std::string FormatValue(float value);

// The typed number as strtof reads it: leading white space allowed, and the
// whole text must be the number. None for no number, a value beyond the
// float range, or anything left over ("12abc", "5 ").
std::optional<float> ParseTypedNumber(const std::string& text);

// The text in lines of at most `perLine` characters, broken after the last
// space that fits (the space itself is dropped); a word longer than a line
// is cut where the line ends. Spaces at the start of a line are dropped
// too. No lines for an empty or all-space text, or perLine 0.
std::vector<std::string> WrapAtSpaces(std::string_view text, size_t perLine);

}  // namespace vantrel::Lab
