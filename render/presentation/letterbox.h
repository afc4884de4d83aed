#pragma once

#include <cstdint>

namespace vantrel {

// The fixed size of the picture every frame is drawn at.
inline constexpr int32_t kVirtualWidth = 640;
inline constexpr int32_t kVirtualHeight = 360;

// Where the picture lies in the window: pixels, origin at the client area's
// top-left corner.
struct LetterboxRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    friend bool operator==(const LetterboxRect&, const LetterboxRect&) = default;
};

// The largest 640:360 rectangle that fits the window, centred. The scale is
// not rounded to a whole number (a 1000 x 600 window gives 1000 x 562 at y 19).
// All zero when either size is 0 or less.
LetterboxRect FitLetterbox(int32_t windowWidth, int32_t windowHeight);

// Window pixel to 640 x 360 coordinates (not rounded). False when the
// rectangle is empty or the point lies outside it (its right and bottom edges
// are outside).
bool WindowToVirtual(const LetterboxRect& rect, int32_t windowX, int32_t windowY, float& virtualX, float& virtualY);

}  // namespace vantrel
