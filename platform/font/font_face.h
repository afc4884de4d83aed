#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vantrel {

// One character as a one-bit bitmap. Rows run top first, each `pitch` bytes,
// most significant bit the leftmost pixel. The origin is the pen position on
// the baseline: the bitmap's top-left pixel lies `left` pixels right of it and
// `top` pixels above it.
struct GlyphBitmap {
    int32_t width = 0;
    int32_t rows = 0;
    int32_t pitch = 0;
    int32_t left = 0;
    int32_t top = 0;
    int32_t advance = 0;  // pen advance in whole pixels
    std::vector<uint8_t> bits;

    bool PixelSet(int32_t x, int32_t row) const {
        return (bits[static_cast<size_t>(row * pitch + x / 8)] >> (7 - x % 8)) & 1;
    }
};

// Character codes 0 to 255 of the Windows-1252 code page, rendered at one
// pixel height without anti-aliasing.
struct RasterFont {
    int32_t pixelHeight = 0;
    std::array<GlyphBitmap, 256> glyphs;
};

// Unicode code point of a Windows-1252 byte. The five unassigned codes (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) map to themselves, as the system code page does.
uint32_t Windows1252ToUnicode(uint8_t code);

// A TrueType font file opened with FreeType. Owns the library, the face and
// the file's bytes, which the face reads from.
class FontFace {
public:
    // Far above any font the game ships.
    static constexpr std::size_t kFileByteLimit = 32 * 1024 * 1024;

    // Null with `error` set when the file is missing, not a regular file,
    // over kFileByteLimit or not a usable font.
    static std::unique_ptr<FontFace> Open(const std::filesystem::path& path, std::string& error);
    ~FontFace();

    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // The family name the font declares ("Alagard" for the game's font).
    std::string FamilyName() const;

    // Renders codes 0 to 255 with an em height of `pixelHeight` pixels
    // (hinted, monochrome). Codes the font lacks get its missing-glyph box.
    RasterFont Render(int32_t pixelHeight) const;

private:
    FontFace(void* library, void* face, std::unique_ptr<std::string> bytes)
        : library_(library), face_(face), bytes_(std::move(bytes)) {}
    void* library_;  // FT_Library
    void* face_;     // FT_Face
    std::unique_ptr<std::string> bytes_;  // the file; outlives the face
};

}  // namespace vantrel
