#include "core/settings/graphics_level.h"

#include <algorithm>
#include <fstream>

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
    long long value = 0;
    text >> value;
    if (text.fail() || text.bad()) return 1;
    return static_cast<int32_t>(std::clamp<long long>(value, 0, 2));
}

void LoadGraphicsLevel(const std::filesystem::path& path) {
    g_graphicsLevel = 1;
    g_graphicsPath = path;
    std::ifstream in(path);
    if (!in) return;
    g_graphicsLevel = ParseGraphicsLevel(in);
}

}  // namespace vantrel
