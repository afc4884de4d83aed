// PNG files, whole and cut to a rectangle taken from the input's last bytes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/image/png_image.h"

using namespace vantrel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::optional<RgbaImage> whole = DecodePngBytes(bytes);
    if (whole) {
        // Widening the first factor makes the whole product size_t, at four bytes a pixel.
        if (whole->width == 0 || whole->height == 0 || whole->width > kMaxPngSide || whole->height > kMaxPngSide ||
            whole->pixels.size() != size_t{whole->width} * whole->height * 4) {
            __builtin_trap();
        }
        // A PNG signature alone has eight bytes, so a decoded input has these four. The first two
        // values are 0 to 7, the last two 1 to 8: a byte of 9 gives 1 or 2.
        const PixelRect crop{data[size - 1] % 8, data[size - 2] % 8, 1 + data[size - 3] % 8, 1 + data[size - 4] % 8};
        const std::optional<RgbaImage> cut = DecodePngBytes(bytes, crop);
        if (cut.has_value() != CropFitsImage(crop, whole->width, whole->height)) __builtin_trap();
    }
    return 0;
}
