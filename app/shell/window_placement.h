#pragma once

#include <cstdint>
#include <string>

#include "platform/window/work_area.h"

namespace vantrel {

// The first window: the largest 640:360 client area that fits the work area
// less the window frame and a 32 px margin, at most 1280 x 720, with the
// window (client plus frame) centred in the work area.
struct WindowPlacement {
    int32_t clientWidth = 0;
    int32_t clientHeight = 0;
    int32_t windowX = 0;  // desktop pixels of the window's outer top-left corner
    int32_t windowY = 0;
    int32_t windowWidth = 0;
    int32_t windowHeight = 0;
};

// frameWidth and frameHeight: what the decorations add to a client area.
WindowPlacement PlaceFirstWindow(const DesktopRect& workArea, int32_t frameWidth, int32_t frameHeight);

// The game starts windowed only when its whole command line is exactly
// "--windowed"; any other command line is treated as empty.
bool IsWindowedCommandLine(const std::string& commandLine);

}  // namespace vantrel
