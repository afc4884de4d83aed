/*
 * Copies the current GL back buffer into an RGBA image, ready to be stored as a picture.
 */
#include "render/presentation/back_buffer_readback.h"

#include <GL/gl.h>

#include <cstddef>
#include <cstdint>

namespace vantrel {

RgbaImage ReadBackBuffer(int width, int height) {
    RgbaImage image{static_cast<uint32_t>(width), static_cast<uint32_t>(height), {}};
    image.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    // GL returns the bottom row first, and the image must start with the top one.
    FlipRows(image);
    return image;
}

}  // namespace vantrel
