#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/image/png_image.h"

namespace vantrel {

// Decodes a PNG into a new GL texture (RGBA, nearest filtering, clamped, no
// mip levels), optionally cut to `crop`, and leaves it bound. 0 for a missing
// or undecodable file or a crop that does not fit; then no texture is made,
// nothing is logged and the last decoded pixels stay. While the environment
// variable HOLLOWMERE_PNG_AUDIT is set (even empty), each successful decode
// appends one line to png-runtime.log in `logFolder`. On 0, `failure`, when
// given, receives DecodePngFile's reason.
GLuint DecodePngTexture(const std::filesystem::path& path, const std::optional<PixelRect>& crop,
                        const std::filesystem::path& logFolder, std::string* failure = nullptr);

// The pixels of the most recent successful DecodePngTexture, bottom row first
// (as handed to GL). Read it before the next decode.
const std::vector<uint8_t>& LastDecodedPixels();

// The audit line of one decode, ending in a line feed.
std::string PngAuditLine(const std::filesystem::path& path, const RgbaImage& image);

// One box-filter step: the next smaller mip level of a width x height RGBA8
// image (each side halved, at least 1; odd sides repeat their last row or
// column; halves round up).
std::vector<uint8_t> NextMipLevel(int32_t width, int32_t height, const std::vector<uint8_t>& pixels);

// Uploads levels 1, 2, ... down to 1 x 1 of a level-0 image to the texture
// bound to GL_TEXTURE_2D. Level 0 must already be uploaded.
void UploadMipChain(int32_t width, int32_t height, const std::vector<uint8_t>& pixels);

}  // namespace vantrel
