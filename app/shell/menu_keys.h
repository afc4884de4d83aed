#pragma once

#include <optional>

namespace vantrel {

// Menu commands the screen controller understands, by number.
namespace menu_command {
inline constexpr int kUp = 0;
inline constexpr int kDown = 1;
inline constexpr int kSelect = 2;
inline constexpr int kBack = 3;
inline constexpr int kTab = 4;
}  // namespace menu_command

// The menu command a key (game key code) gives outside play, or none.
std::optional<int> MenuCommandForKey(int virtualKey);

}  // namespace vantrel
