/*
 * Turns PNG bytes or files into tightly packed RGBA8 images, writes such images back out, and
 * reverses their row order. A file is read whole and its bytes go to the byte decoder, which tests
 * the signature, total size, chunk lengths and header dimensions in that order. Only then does stb
 * decode the full picture, from which the wanted area is copied. A failed decode gives an empty
 * optional and a reason, not a partial image.
 */
#include "platform/image/png_image.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/fs/read_file.h"

namespace vantrel {

namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// True when every chunk up to IEND (or the end of the bytes) lies within the
// bytes. The decoder allocates what a chunk's length claims before reading
// it: a 92-byte file could otherwise cost it gigabytes.
bool ChunksFit(std::string_view bytes) {
    // The signature must already have been checked: with fewer than 8 bytes the unsigned
    // subtraction below would wrap to a huge count.
    size_t at = sizeof(kPngSignature);
    while (bytes.size() - at >= 8) {
        const auto* p = reinterpret_cast<const uint8_t*>(bytes.data() + at);
        // Chunk lengths are big-endian. In 64 bits 0xFFFFFFFF + 12 cannot wrap; in 32 bits it
        // would become 11 and pass the test below.
        const uint64_t length = (uint64_t{p[0]} << 24) | (uint64_t{p[1]} << 16) | (uint64_t{p[2]} << 8) | p[3];
        // The 12 bytes are the length, type and CRC fields around the data. In a 92-byte file the
        // first chunk has 84 bytes left, so a length of 72 fits and 73 does not. Passing also
        // keeps `at` within the bytes.
        if (length + 12 > bytes.size() - at) return false;
        if (std::memcmp(p + 4, "IEND", 4) == 0) return true;
        at += static_cast<size_t>(length) + 12;
    }
    return true;
}

}  // namespace

// The sign tests let DecodePngBytes cast the fields to unsigned types. In an image 128 wide, x =
// 100 fits with width 28 but not with 29.
bool CropFitsImage(const PixelRect& crop, uint32_t imageWidth, uint32_t imageHeight) {
    if (crop.x < 0 || crop.y < 0 || crop.width <= 0 || crop.height <= 0) return false;
    // 64-bit sums: x + width cannot overflow.
    return static_cast<int64_t>(crop.x) + crop.width <= static_cast<int64_t>(imageWidth) &&
           static_cast<int64_t>(crop.y) + crop.height <= static_cast<int64_t>(imageHeight);
}

std::optional<RgbaImage> DecodePngBytes(std::string_view bytes, const std::optional<PixelRect>& crop,
                                        std::string* failure) {
    auto fail = [failure](const std::string& reason) -> std::optional<RgbaImage> {
        if (failure != nullptr) *failure = reason;
        return std::nullopt;
    };
    if (bytes.size() < sizeof(kPngSignature) || std::memcmp(bytes.data(), kPngSignature, sizeof(kPngSignature)) != 0) {
        return fail("not a PNG");
    }
    // stb takes the length as an int, so a larger size would not survive the cast below.
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) return fail("file too large");
    if (!ChunksFit(bytes)) return fail("cannot be decoded");
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());

    // The header alone tells the size; refuse before decoding any pixel.
    int width = 0;
    int height = 0;
    int channels = 0;
    if (stbi_info_from_memory(data, length, &width, &height, &channels) == 0) return fail("cannot be decoded");
    if (width <= 0 || height <= 0 || static_cast<uint32_t>(width) > kMaxPngSide ||
        static_cast<uint32_t>(height) > kMaxPngSide) {
        return fail("image of " + std::to_string(width) + " x " + std::to_string(height) + " pixels exceeds " +
                    std::to_string(kMaxPngSide) + " x " + std::to_string(kMaxPngSide));
    }
    // The 4 asks for RGBA whatever the file holds, while `channels` still receives the file's own
    // count. The buffer is stb's and has to go back through stbi_image_free.
    stbi_uc* decoded = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
    if (decoded == nullptr) return fail("cannot be decoded");
    const auto fullWidth = static_cast<uint32_t>(width);
    const auto fullHeight = static_cast<uint32_t>(height);

    PixelRect area{0, 0, width, height};
    if (crop) {
        if (!CropFitsImage(*crop, fullWidth, fullHeight)) {
            stbi_image_free(decoded);
            return fail("crop outside the image");
        }
        area = *crop;
    }
    RgbaImage image;
    image.width = static_cast<uint32_t>(area.width);
    image.height = static_cast<uint32_t>(area.height);
    image.pixels.assign(static_cast<size_t>(image.width) * image.height * 4, 0);
    const size_t stride = static_cast<size_t>(image.width) * 4;
    for (uint32_t row = 0; row < image.height; ++row) {
        // Byte offset of the row in the full picture: 100 pixels wide, with area x = 10, y = 5 and
        // row = 2, it is (7 * 100 + 10) * 4 = 2840.
        const size_t source = ((static_cast<size_t>(area.y) + row) * fullWidth + static_cast<size_t>(area.x)) * 4;
        std::memcpy(image.pixels.data() + row * stride, decoded + source, stride);
    }
    stbi_image_free(decoded);
    return image;
}

std::optional<RgbaImage> DecodePngFile(const std::filesystem::path& path, const std::optional<PixelRect>& crop,
                                       std::string* failure) {
    const FileReadResult file = ReadRegularFile(path, kPngFileByteLimit);
    std::string reason;
    std::optional<RgbaImage> image;
    switch (file.status) {
        case FileReadStatus::kOk:
            image = DecodePngBytes(file.bytes, crop, &reason);
            break;
        case FileReadStatus::kMissing:
            reason = "missing";
            break;
        case FileReadStatus::kNotRegular:
            reason = "not a regular file";
            break;
        case FileReadStatus::kUnreadable:
            reason = "unreadable";
            break;
        case FileReadStatus::kTooLarge:
            reason = "file larger than " + std::to_string(kPngFileByteLimit / (1024 * 1024)) + " MiB";
            break;
    }
    if (!image && failure != nullptr) *failure = "PNG " + path.string() + ": " + reason;
    return image;
}

bool WritePngFile(const std::filesystem::path& path, const RgbaImage& image) {
    // stb reads height rows of width x 4 bytes, so a shorter vector would be read past its end.
    if (image.width == 0 || image.height == 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4) {
        return false;
    }
    return stbi_write_png(path.c_str(), static_cast<int>(image.width), static_cast<int>(image.height), 4,
                          image.pixels.data(), static_cast<int>(image.width * 4)) != 0;
}

void FlipRows(RgbaImage& image) {
    // Whole rows through a spare one: every start-up texture and every
    // read-back passes here, and an element-wise swap is slow unoptimised.
    const size_t stride = static_cast<size_t>(image.width) * 4;
    std::vector<uint8_t> spare(stride);
    // Height 5 swaps rows 0 and 4, then 1 and 3, and leaves row 2 alone. The two rows are never
    // the same one, as memcpy needs.
    for (uint32_t row = 0; row < image.height / 2; ++row) {
        uint8_t* top = image.pixels.data() + row * stride;
        uint8_t* bottom = image.pixels.data() + (image.height - 1 - row) * stride;
        std::memcpy(spare.data(), top, stride);
        std::memcpy(top, bottom, stride);
        std::memcpy(bottom, spare.data(), stride);
    }
}

}  // namespace vantrel
