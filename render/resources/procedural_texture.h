#pragma once

#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <string_view>

namespace vantrel {

inline constexpr int kProceduralTextureSize = 64;

// 64 x 64 opaque RGB, 3 bytes per pixel, row 0 first (the first row handed to
// GL); pixel (x, y) at byte (y x 64 + x) x 3.
using ProceduralPixels = std::array<uint8_t, kProceduralTextureSize * kProceduralTextureSize * 3>;

// Paints the built-in picture of a texture name (stair markers, settlement
// emblems, plain tints, planks, placeholder sprites, masonry for anything
// else). The same name always gives the same pixels.
ProceduralPixels PaintProceduralTexture(std::string_view name);

// Paints the name's picture and uploads it as a new GL texture (RGB, nearest
// filtering, repeating, no mip levels), left bound.
GLuint MakeProceduralTexture(std::string_view name);

}  // namespace vantrel
