#pragma once

#include <cstdint>
#include <filesystem>
#include <istream>

#include "core/io/file_reader.h"

namespace vantrel {

// The distant-terrain level of the whole process: 0 off, 1 balanced, 2 full.
// Read from graphics.hm beside the executable when the application starts,
// changed by the settings screen, read by the world side. Main thread only.
int32_t GraphicsLevel();
// Clamps to 0..2.
void SetGraphicsLevel(int32_t level);

// Where graphics.hm lies; empty until the application has read it.
const std::filesystem::path& GraphicsSettingsPath();
void SetGraphicsSettingsPath(const std::filesystem::path& path);

// The level a graphics.hm text holds: its first integer (leading blanks
// skipped, an optional sign) clamped to 0..2, or 1 when the text does not
// start with one that fits in 32 bits.
int32_t ParseGraphicsLevel(std::istream& text);

// Reads `path` through `read` (a regular file of at most 4 KiB) into the
// process-wide level and remembers the path. A file that is missing,
// unreadable, no regular file or longer leaves level 1.
void LoadGraphicsLevel(const std::filesystem::path& path, const FileReader& read);

}  // namespace vantrel
