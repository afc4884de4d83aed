#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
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

// Limits of what is decoded. The game's pictures are at most 1024 pixels on a
// side; anything past 4096 is refused before any pixel is decoded. The file
// limit is that of a 4096 x 4096 RGBA image stored without compression.
inline constexpr uint32_t kMaxPngSide = 4096;
inline constexpr std::size_t kPngFileByteLimit = 80 * 1024 * 1024;

// Decodes the first image of PNG bytes into RGBA8, optionally cut to `crop`.
// None for bytes that are not a decodable PNG, an image wider or higher than
// kMaxPngSide, or a crop that does not fit the image; then `failure`, when
// given, receives the reason.
std::optional<RgbaImage> DecodePngBytes(std::string_view bytes, const std::optional<PixelRect>& crop = std::nullopt,
                                        std::string* failure = nullptr);

// DecodePngBytes of a file. Also none, never an exception, for a file that is
// missing, not a regular file (a folder, pipe or device), unreadable or over
// kPngFileByteLimit. `failure` names the path.
std::optional<RgbaImage> DecodePngFile(const std::filesystem::path& path,
                                       const std::optional<PixelRect>& crop = std::nullopt,
                                       std::string* failure = nullptr);

// Writes `image` as an RGBA PNG; false when the file cannot be written.
bool WritePngFile(const std::filesystem::path& path, const RgbaImage& image);

// Reverses the row order in place (top-first rows to the bottom-first order
// that glTexImage2D and glReadPixels use, and back).
void FlipRows(RgbaImage& image);

}  // namespace vantrel
