#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

struct PaletteEntry {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    std::string name;  // rest of the file line; nothing reads it
};

// The colours every presented pixel is reduced to, read from a GIMP palette
// file. Entries keep file order and duplicates; the first of equally near
// entries wins when quantising.
struct MasterPalette {
    std::vector<PaletteEntry> entries;
    uint64_t distinctCount = 0;
    // The darkest distinct colour (least red² + green² + blue²; ties to the
    // smallest red, then green, then blue). Fills the bars around the picture.
    std::array<uint8_t, 3> border{};
};

// Parses the bytes of a GIMP palette file. `path` only names the file in the
// messages. Throws std::runtime_error "Missing GIMP Palette header: <path>",
// "Malformed GPL RGB entry <path>:<line>" or
// "Master palette contains no colours: <path>".
MasterPalette ParseGimpPalette(std::string_view bytes, const std::string& path);

// Far above any palette the presentation can hold (one texel per entry).
inline constexpr size_t kPaletteFileByteLimit = 4 * 1024 * 1024;

// Reads and parses a palette file; a file that is missing, not a regular
// file, unreadable or over kPaletteFileByteLimit throws
// "Cannot load master GPL palette: <path>".
MasterPalette LoadGimpPalette(const std::filesystem::path& path);

// The index of the entry a colour quantises to: least squared distance of the
// 8-bit values, first entry on ties. The CPU twin of the presentation shader.
size_t NearestPaletteIndex(const MasterPalette& palette, uint8_t red, uint8_t green, uint8_t blue);

}  // namespace vantrel
