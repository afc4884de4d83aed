#pragma once

#include <array>
#include <string_view>

namespace vantrel {

// World and site names are one prefix and one suffix from these tables.
inline constexpr std::array<std::string_view, 16> kNameSyllablePrefixes = {
    "Ash", "Dun", "Vale", "Stone", "High", "Raven", "Oak", "Grey",
    "North", "Wind", "Red", "Iron", "Silver", "Briar", "Elder", "Winter"};
inline constexpr std::array<std::string_view, 16> kNameSyllableSuffixes = {
    "mere", "cross", "haven", "ford", "watch", "fall", "wick", "moor",
    "dale", "crest", "holm", "reach", "field", "wood", "gate", "bridge"};

}  // namespace vantrel
