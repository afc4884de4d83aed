#pragma once

#include <cstdint>
#include <string_view>

namespace vantrel {

// Whether a texel of a window texture is glass that glows at night. The amber
// shop window ("pack/windows_shop_divided_amber_panel") takes warm glass
// (r > 153, g > 92, b <= 65, g + 40 < r); every other texture cool, bluish
// glass (g > 89, r > 69, b >= g, g >= r + 10, b >= r + 20).
bool IsNightGlassPixel(std::string_view textureName, uint8_t red, uint8_t green, uint8_t blue);

}  // namespace vantrel
