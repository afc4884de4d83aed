#pragma once

#include <string_view>

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/palette.h"

namespace vantrel::assetgen {

// Wild plants and stones, each drawn standing on `ground` (a row) at column
// `footX`, `height` pixels tall, its shape and colour chosen by the words of
// its name.
void PaintTree(Canvas& c, std::string_view name, float footX, float ground, float height, const Palette& p);
void PaintBush(Canvas& c, std::string_view name, float footX, float ground, float height, const Palette& p);
void PaintGrassTuft(Canvas& c, std::string_view name, float footX, float ground, float height, const Palette& p);
void PaintFlower(Canvas& c, std::string_view name, float footX, float ground, float height, const Palette& p);
void PaintRock(Canvas& c, std::string_view name, float footX, float ground, float height, const Palette& p);
// Stalagmites standing on `ground`, or with `hanging` stalactites hanging
// from it down to ground + height.
void PaintCaveFormation(Canvas& c, std::string_view name, float footX, float ground, float height, bool hanging,
                        const Palette& p);

}  // namespace vantrel::assetgen
