#pragma once

#include <string_view>

#include "content/catalogue/decoration_asset.h"
#include "tools/assetgen/canvas.h"
#include "tools/assetgen/palette.h"

namespace vantrel::assetgen {

// Square picture size of a decoration row by its size word: 32 small,
// 64 medium, 128 big.
int DecorationPictureSize(const DecorationAsset& row);

// The sprite of one decoration row, standing with its foot on the row's pivot
// and sized to the catalogue's measurements. Alpha is 0 or 255.
Canvas PaintDecoration(const DecorationAsset& row, const Palette& palette);

// A 64 x 64 cave sprite whose formation fills exactly the crop rectangle
// (x, y, w, h): categories 2 and 3 hang from its top edge, the others stand
// on its bottom edge.
Canvas PaintCaveSprite(std::string_view name, int category, int x, int y, int w, int h, const Palette& palette);

}  // namespace vantrel::assetgen
