#pragma once

#include "platform/image/png_image.h"

namespace vantrel {

// The presented picture of the current GL window's back buffer, width x
// height pixels, top row first (as a PNG stores it). Main thread, after the
// frame is drawn and before the swap.
RgbaImage ReadBackBuffer(int width, int height);

}  // namespace vantrel
