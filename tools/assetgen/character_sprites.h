#pragma once

#include <array>
#include <string_view>

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/palette.h"

namespace vantrel::assetgen {

// Frames drawn per clip (idle, walk, run, dead, attack, gothit, cast, block)
// for a character set: townspeople walk, run and fall; guards and armed
// foes also strike and block; beasts bite; the ghost casts.
const std::array<int, 8>& ClipFrameCounts(std::string_view set);

// Pixel size of a set's square frames: 32 for small creatures, 96 for the
// horse, 64 for people and the rest.
int SpriteFrameSize(std::string_view set);

// One frame of a clip in the eight viewing directions (index 0 front, 2 seen
// from the body's left so it faces screen-left, 4 back, 6 facing
// screen-right). The body is centred and stands on the second row from the
// bottom in every frame; alpha is 0 or 255.
std::array<Canvas, 8> PaintCharacterFrame(std::string_view set, int clip, int frame, const Palette& palette);

}  // namespace vantrel::assetgen
