/*
 * Places the fixed-size picture in a window and maps window pixels back into it; the mapping takes
 * the rectangle that the fitting returned.
 */
#include "render/presentation/letterbox.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

LetterboxRect FitLetterbox(int32_t windowWidth, int32_t windowHeight) {
    if (windowWidth <= 0 || windowHeight <= 0) return {};
    const double scale = std::min(static_cast<double>(windowWidth) / kVirtualWidth,
                                  static_cast<double>(windowHeight) / kVirtualHeight);
    LetterboxRect rect;
    // Rounding down keeps the picture inside the window. The minimum of 1 matters for tiny
    // windows: 1 x 1 gives a height of floor(0.5625) = 0 without it.
    rect.width = std::max(1, static_cast<int32_t>(std::floor(scale * kVirtualWidth)));
    rect.height = std::max(1, static_cast<int32_t>(std::floor(scale * kVirtualHeight)));
    rect.x = (windowWidth - rect.width) / 2;
    rect.y = (windowHeight - rect.height) / 2;
    return rect;
}

bool WindowToVirtual(const LetterboxRect& rect, int32_t windowX, int32_t windowY, float& virtualX, float& virtualY) {
    // The outputs keep their old values whenever the result is false.
    if (rect.width == 0 || rect.height == 0) return false;
    if (windowX < rect.x || windowY < rect.y || windowX >= rect.x + rect.width || windowY >= rect.y + rect.height) {
        return false;
    }
    virtualX = static_cast<float>(windowX - rect.x) * kVirtualWidth / static_cast<float>(rect.width);
    virtualY = static_cast<float>(windowY - rect.y) * kVirtualHeight / static_cast<float>(rect.height);
    return true;
}

}  // namespace vantrel
