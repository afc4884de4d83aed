/*
 * Classifies a texel by its channels, widened to int, with one set of limits for the amber panel
 * and another for all other names.
 */
#include "render/resources/night_glass.h"

namespace vantrel {

bool IsNightGlassPixel(std::string_view textureName, uint8_t red, uint8_t green, uint8_t blue) {
    const int r = red;
    const int g = green;
    const int b = blue;
    if (textureName == "pack/windows_shop_divided_amber_panel") return r > 153 && g > 92 && b <= 65 && g + 40 < r;
    // The last test is not implied by the others: (80, 95, 98) passes them but fails 98 >= 100.
    return g > 89 && r > 69 && b >= g && g >= r + 10 && b >= r + 20;
}

}  // namespace vantrel
