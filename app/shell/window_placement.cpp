/*
 * Computes the first window's size and centred position from plain numbers, without touching a
 * real window, and recognises the command line that asks for windowed play.
 */
#include "app/shell/window_placement.h"

#include <algorithm>

#include "render/presentation/letterbox.h"

namespace vantrel {

WindowPlacement PlaceFirstWindow(const DesktopRect& workArea, int32_t frameWidth, int32_t frameHeight) {
    const int32_t availableWidth = std::min<int32_t>(workArea.width - frameWidth - 32, 1280);
    const int32_t availableHeight = std::min<int32_t>(workArea.height - frameHeight - 32, 720);
    const LetterboxRect fit = FitLetterbox(availableWidth, availableHeight);
    WindowPlacement placement;
    placement.clientWidth = fit.width;
    placement.clientHeight = fit.height;
    placement.windowWidth = fit.width + frameWidth;
    placement.windowHeight = fit.height + frameHeight;
    // Adding the work area's origin keeps the window on its monitor. A 1920 x 1040 area at 0,0
    // with a 16 x 39 frame gives a 1296 x 759 window at 312,140.
    placement.windowX = workArea.x + (workArea.width - placement.windowWidth) / 2;
    placement.windowY = workArea.y + (workArea.height - placement.windowHeight) / 2;
    return placement;
}

bool IsWindowedCommandLine(const std::string& commandLine) { return commandLine == "--windowed"; }

}  // namespace vantrel
