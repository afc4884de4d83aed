/*
 * Turns PNG files into GL textures and builds smaller mip levels on the CPU. A decode optionally
 * logs alpha statistics, flips the rows, keeps a copy of the pixels in a process-wide buffer and
 * then uploads them as level 0. That copy can be fed to UploadMipChain while the texture is still
 * bound, as long as no other decode comes between.
 */
#include "render/resources/png_texture.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/fs/log_file.h"

namespace vantrel {

namespace {

// Overwritten by each successful decode, so a reference from LastDecodedPixels then shows the
// newer image.
std::vector<uint8_t> g_lastDecodedPixels;

}  // namespace

const std::vector<uint8_t>& LastDecodedPixels() { return g_lastDecodedPixels; }

std::string PngAuditLine(const std::filesystem::path& path, const RgbaImage& image) {
    // The minimum starts at the top and the maximum at the bottom so the first texel sets both; an
    // image without pixels reports 255 and 0.
    uint32_t alphaMin = 255;
    uint32_t alphaMax = 0;
    uint32_t alphaZero = 0;
    uint32_t alphaSub255 = 0;
    for (size_t i = 3; i < image.pixels.size(); i += 4) {
        const uint32_t a = image.pixels[i];
        alphaMin = std::min(alphaMin, a);
        alphaMax = std::max(alphaMax, a);
        alphaZero += a == 0 ? 1u : 0u;
        alphaSub255 += a < 255 ? 1u : 0u;
    }
    // Only the numbers go through the fixed buffer; the path is joined as a string, so its length
    // cannot cut the line short.
    char numbers[256];
    std::snprintf(numbers, sizeof(numbers),
                  " size=%ux%u RGBA8 alphaMin=%u alphaMax=%u alphaZero=%u alphaSub255=%u rowStride=%u\n",
                  image.width, image.height, alphaMin, alphaMax, alphaZero, alphaSub255, image.width * 4);
    return "PNG LOADER ACTIVE path=" + path.string() + numbers;
}

GLuint DecodePngTexture(const std::filesystem::path& path, const std::optional<PixelRect>& crop,
                        const std::filesystem::path& logFolder, std::string* failure) {
    std::optional<RgbaImage> image = DecodePngFile(path, crop, failure);
    if (!image) return 0;

    if (std::getenv("HOLLOWMERE_PNG_AUDIT") != nullptr) {
        AppendToLogFile(logFolder / "png-runtime.log", PngAuditLine(path, *image));  // skipped when it fails
    }
    // GL takes the first row as the bottom one. The flip comes before the copy so that the kept
    // pixels match the uploaded ones.
    FlipRows(*image);
    g_lastDecodedPixels = image->pixels;

    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(image->width), static_cast<GLsizei>(image->height),
                 0, GL_RGBA, GL_UNSIGNED_BYTE, image->pixels.data());
    return texture;
}

std::vector<uint8_t> NextMipLevel(int32_t width, int32_t height, const std::vector<uint8_t>& pixels) {
    const int32_t nextWidth = std::max(1, width / 2);
    const int32_t nextHeight = std::max(1, height / 2);
    std::vector<uint8_t> next(static_cast<size_t>(nextWidth) * static_cast<size_t>(nextHeight) * 4);
    auto at = [&](int32_t x, int32_t y, int c) {
        return static_cast<uint32_t>(pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + x) * 4 + c]);
    };
    for (int32_t y = 0; y < nextHeight; ++y) {
        // The clamp matters for a side of 1, which stays 1: the second sample would be index 1 and
        // is pulled back to 0.
        const int32_t y0 = std::min(2 * y, height - 1);
        const int32_t y1 = std::min(2 * y + 1, height - 1);
        for (int32_t x = 0; x < nextWidth; ++x) {
            const int32_t x0 = std::min(2 * x, width - 1);
            const int32_t x1 = std::min(2 * x + 1, width - 1);
            for (int c = 0; c < 4; ++c) {
                const uint32_t sum = at(x0, y0, c) + at(x1, y0, c) + at(x0, y1, c) + at(x1, y1, c);
                // Adding 2 before dividing rounds to nearest: a sum of 2 gives 1, a sum of 1 gives
                // 0. The largest sum, 1020, gives 255, so the byte cannot overflow.
                next[(static_cast<size_t>(y) * static_cast<size_t>(nextWidth) + x) * 4 + c] =
                    static_cast<uint8_t>((sum + 2) / 4);
            }
        }
    }
    return next;
}

// An 8 x 2 image yields 4 x 1, 2 x 1 and 1 x 1 as levels 1 to 3; a 1 x 1 image uploads nothing.
// The filter is left alone, so the levels are sampled only under a mipmap filter.
void UploadMipChain(int32_t width, int32_t height, const std::vector<uint8_t>& pixels) {
    std::vector<uint8_t> level = pixels;
    GLint index = 0;
    while (width > 1 || height > 1) {
        // Needs the size of the level being read, so width and height are halved only afterwards,
        // by the same rule NextMipLevel uses.
        level = NextMipLevel(width, height, level);
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
        ++index;
        glTexImage2D(GL_TEXTURE_2D, index, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
    }
}

}  // namespace vantrel
