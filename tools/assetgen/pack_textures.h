#pragma once

#include <string_view>

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/palette.h"

namespace vantrel::assetgen {

struct PackTextureSize {
    int width;
    int height;
};

// Pixel size of a texture-pack picture: 128 x 128 for the ripples (the ocean
// frames scroll them in 128-row steps) and the cloud fields, 64 x 128 for
// clamped doors, 128 x 64 for the sarcophagus panel, else 64 x 64.
PackTextureSize PackTextureSizeFor(std::string_view name, bool clamp);

// The picture of one texture-pack surface, chosen and coloured by the words
// of its name. Repeating surfaces tile seamlessly; clamped ones (doors,
// windows, panels) are drawn once across their face.
Canvas PaintPackTexture(std::string_view name, bool clamp, const Palette& palette);

}  // namespace vantrel::assetgen
