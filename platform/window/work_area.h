#pragma once

#include <cstdint>

namespace vantrel {

// A rectangle in desktop pixels.
struct DesktopRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// The usable area (without panels and docks) of the display under the mouse
// pointer, else of the first display. SDL's video must be initialised;
// false when no display answers.
bool WorkAreaNearPointer(DesktopRect& area);

}  // namespace vantrel
