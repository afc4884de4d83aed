#include "platform/image/png_image.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace vantrel {

namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

}  // namespace

bool CropFitsImage(const PixelRect& crop, uint32_t imageWidth, uint32_t imageHeight) {
    if (crop.x < 0 || crop.y < 0 || crop.width <= 0 || crop.height <= 0) return false;
    // 64-bit sums: x + width cannot overflow.
    return static_cast<int64_t>(crop.x) + crop.width <= static_cast<int64_t>(imageWidth) &&
           static_cast<int64_t>(crop.y) + crop.height <= static_cast<int64_t>(imageHeight);
}

std::optional<RgbaImage> DecodePngFile(const std::filesystem::path& path, const std::optional<PixelRect>& crop) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < sizeof(kPngSignature) || std::memcmp(bytes.data(), kPngSignature, sizeof(kPngSignature)) != 0) {
        return std::nullopt;
    }
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) return std::nullopt;

    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* decoded = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height,
                                             &channels, 4);
    if (decoded == nullptr) return std::nullopt;
    const auto fullWidth = static_cast<uint32_t>(width);
    const auto fullHeight = static_cast<uint32_t>(height);

    PixelRect area{0, 0, width, height};
    if (crop) {
        if (!CropFitsImage(*crop, fullWidth, fullHeight)) {
            stbi_image_free(decoded);
            return std::nullopt;
        }
        area = *crop;
    }
    RgbaImage image;
    image.width = static_cast<uint32_t>(area.width);
    image.height = static_cast<uint32_t>(area.height);
    image.pixels.assign(static_cast<size_t>(image.width) * image.height * 4, 0);
    const size_t stride = static_cast<size_t>(image.width) * 4;
    for (uint32_t row = 0; row < image.height; ++row) {
        const size_t source = ((static_cast<size_t>(area.y) + row) * fullWidth + static_cast<size_t>(area.x)) * 4;
        std::memcpy(image.pixels.data() + row * stride, decoded + source, stride);
    }
    stbi_image_free(decoded);
    return image;
}

bool WritePngFile(const std::filesystem::path& path, const RgbaImage& image) {
    if (image.width == 0 || image.height == 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4) {
        return false;
    }
    return stbi_write_png(path.c_str(), static_cast<int>(image.width), static_cast<int>(image.height), 4,
                          image.pixels.data(), static_cast<int>(image.width * 4)) != 0;
}

void FlipRows(RgbaImage& image) {
    const size_t stride = static_cast<size_t>(image.width) * 4;
    for (uint32_t row = 0; row < image.height / 2; ++row) {
        std::swap_ranges(image.pixels.begin() + static_cast<std::ptrdiff_t>(row * stride),
                         image.pixels.begin() + static_cast<std::ptrdiff_t>((row + 1) * stride),
                         image.pixels.begin() + static_cast<std::ptrdiff_t>((image.height - 1 - row) * stride));
    }
}

}  // namespace vantrel
