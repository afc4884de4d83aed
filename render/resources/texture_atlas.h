#pragma once

#include <cstdint>
#include <vector>

namespace vantrel {

// Where one picture lies in an atlas, in texture coordinates: (u0, v0) the
// corner of its first texel (its first row's first), (u1, v1) the corner
// after its last.
struct AtlasRect {
    float u0 = 0.0f, v0 = 0.0f, u1 = 0.0f, v1 = 0.0f;
};

// An RGBA picture, rows in the order a texture holds them.
struct AtlasPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

// Pictures packed into one RGBA texture image, so that sprites of many
// pictures can go into one draw: a software renderer pays more for each
// bind and draw than for a sprite's pixels. Each picture keeps a one-texel
// border of its own edge texels, so that nearest sampling at its very edge
// reads what a clamped texture of its own would. The sides are powers of
// two, which keeps every corner's coordinate exact. A picture of no pixels
// gets a rect of no area.
struct PackedAtlas {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    std::vector<AtlasRect> rects;  // one per picture, in their order
};
PackedAtlas PackAtlas(const std::vector<AtlasPicture>& pictures);

}  // namespace vantrel
