#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace vantrel {

// Straight (not premultiplied) RGBA8 pixels, top row first, rows packed with a
// stride of exactly width x 4 bytes.
struct RgbaImage {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> pixels;
};

// A rectangle of a source image in pixels, origin top left.
struct PixelRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// True when the rectangle has a positive size and lies wholly inside an image
// of the given size (touching the right or bottom edge is inside).
bool CropFitsImage(const PixelRect& crop, uint32_t imageWidth, uint32_t imageHeight);

// Decodes the first image of a PNG file into RGBA8, optionally cut to `crop`.
// None for a missing or unreadable file, a file that is not a PNG, or a crop
// that does not fit the image.
std::optional<RgbaImage> DecodePngFile(const std::filesystem::path& path,
                                       const std::optional<PixelRect>& crop = std::nullopt);

// Writes `image` as an RGBA PNG; false when the file cannot be written.
bool WritePngFile(const std::filesystem::path& path, const RgbaImage& image);

// Reverses the row order in place (top-first rows to the bottom-first order
// that glTexImage2D and glReadPixels use, and back).
void FlipRows(RgbaImage& image);

}  // namespace vantrel
