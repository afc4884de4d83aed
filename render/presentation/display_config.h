#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace vantrel {

// data/display.hm names the palette file on its first line, relative to the
// executable's folder; nothing else in it is read.

// A longer first line cannot name a path the system could open.
inline constexpr std::size_t kDisplayLineLimit = 4096;

// The first line of `bytes` (up to the first line feed) without one trailing
// carriage return. Throws std::runtime_error("Missing palette path
// configuration: data/display.hm") when that line is empty (a lone carriage
// return included) or longer than kDisplayLineLimit.
std::string PalettePathLine(std::string_view bytes);

// PalettePathLine of the file, of which at most kDisplayLineLimit + 1 bytes
// are read; a file that is missing or not a readable regular file throws the
// same message.
std::string ReadPalettePathLine(const std::filesystem::path& displayFile);

}  // namespace vantrel
