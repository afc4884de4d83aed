#pragma once

#include <cstdint>

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/palette.h"

namespace vantrel::assetgen {

// Ground surfaces: the terrain materials the streamed tiles are composed
// from, and the paving of roads. A tile takes every other texel of a
// material (a 64-texel material covers 4 m at 8 texels a metre), so these
// are drawn in blocks of 2 x 2 texels: nothing finer survives, and what the
// contact sheet shows is what the ground shows. Each keeps to one ramp with
// broad clumps of its dark and light tones, dithered where tones meet, and a
// sparse scatter of the one detail that says what the ground is. All repeat
// across their edges. The canvas must have even sides.

// Grass: clumps of dark and light turf with small upright tufts.
void PaintGroundGrass(Canvas& c, const Ramp& r, Colour tip, uint64_t seed);
// Bare earth or mud with a few stones in it; `ruts` adds two wheel ruts.
void PaintGroundEarth(Canvas& c, const Ramp& r, const Ramp& stone, int stones, bool ruts, uint64_t seed);
// Sand with wind ripples; `rippled` makes them run unbroken and closer.
void PaintGroundSand(Canvas& c, const Ramp& r, bool rippled, uint64_t seed);
// Bare rock: broad plates split by dark cracks, lit along their upper edges,
// with a little moss.
void PaintGroundRock(Canvas& c, const Ramp& r, Colour crack, Colour moss, uint64_t seed);
// Square-cut setts in offset courses with dark joints.
void PaintGroundSetts(Canvas& c, const Ramp& r, Colour joint, uint64_t seed);
// Ploughed ridges across the field with a row of shoots on each crest.
void PaintGroundFurrows(Canvas& c, const Ramp& r, Colour shoot, uint64_t seed);
// Loose stones packed over a darker ground.
void PaintGroundStones(Canvas& c, const Ramp& ground, const Ramp& stone, int stones, int size, uint64_t seed);

// Leaves or needles strewn over soil in drifts.
void PaintGroundLitter(Canvas& c, const Ramp& ground, const Ramp& leaf, bool needles, uint64_t seed);

}  // namespace vantrel::assetgen
