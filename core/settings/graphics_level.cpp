/*
 * Holds the process-wide graphics level and its file path, both set by LoadGraphicsLevel.
 */
#include "core/settings/graphics_level.h"

#include <algorithm>
#include <sstream>

namespace vantrel {

namespace {

int32_t g_graphicsLevel = 1;
std::filesystem::path g_graphicsPath;

}  // namespace

int32_t GraphicsLevel() { return g_graphicsLevel; }

void SetGraphicsLevel(int32_t level) { g_graphicsLevel = std::clamp(level, 0, 2); }

const std::filesystem::path& GraphicsSettingsPath() { return g_graphicsPath; }

void SetGraphicsSettingsPath(const std::filesystem::path& path) { g_graphicsPath = path; }

int32_t ParseGraphicsLevel(std::istream& text) {
    int32_t value = 0;
    text >> value;
    // The stream state decides, not the value: failed extraction stores 0 for text without a
    // number, which would otherwise pass as level 0.
    if (text.fail() || text.bad()) return 1;
    return std::clamp<int32_t>(value, 0, 2);
}

void LoadGraphicsLevel(const std::filesystem::path& path, const FileReader& read) {
    constexpr std::size_t kGraphicsFileLimit = 4096;
    // Level and path are set before reading, so the early return leaves level 1 with the path
    // remembered.
    g_graphicsLevel = 1;
    g_graphicsPath = path;
    FileReadResult file = read(path, kGraphicsFileLimit, OverLimit::kRefuse);
    if (file.status != FileReadStatus::kOk) return;
    std::istringstream in(std::move(file.bytes));
    g_graphicsLevel = ParseGraphicsLevel(in);
}

}  // namespace vantrel
