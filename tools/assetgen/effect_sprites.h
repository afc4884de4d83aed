#pragma once

#include <string_view>

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/palette.h"

namespace vantrel::assetgen {

// Frame 0..7 of a flipbook effect, chosen by the words of its folder; soft
// alpha (effects are blended, not alpha-tested). One-shot kinds grow and
// fade over the eight frames; looping kinds flicker in place.
Canvas PaintEffectFrame(std::string_view folder, int frame, int width, int height);

// Sky sprites: cloud 0..9, 128 x 128, each texel opaque or clear with a
// dithered edge, in three tones from a lit crown to a cool underside; and a
// star of a set's size in twinkle frame 0..7.
Canvas PaintCloudSprite(int index);
Canvas PaintStarSprite(int set, int frame, int size);

// Frame 0..7 of an underwater plant or bubble animation (binary alpha).
Canvas PaintUnderwaterFrame(std::string_view animation, int frame, const Palette& palette);

// The 640 x 360 riding picture: the horse's neck and head seen from the
// saddle, transparent elsewhere.
Canvas PaintRidingOverlay(const Palette& palette);

}  // namespace vantrel::assetgen
