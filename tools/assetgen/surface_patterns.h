#pragma once

#include <cstdint>

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/palette.h"

namespace vantrel::assetgen {

// Tileable surface patterns. Each paints the whole canvas and repeats exactly
// across its edges, so a wall or floor shows no seams. Features are at least
// two texels wide: the palette turns single-texel noise into speckle.

// Soft mottling in three tones; `cells` sets the grain (lattice cells across).
void PaintMottle(Canvas& c, const Ramp& r, int cells, uint64_t seed, float lightShare = 0.25f);
// Courses of bricks with mortar joints, every other course offset by half.
void PaintBricks(Canvas& c, const Ramp& r, Colour mortar, int courses, int perCourse, uint64_t seed);
// Courses of dressed blocks of random length.
void PaintAshlar(Canvas& c, const Ramp& r, Colour mortar, int courses, uint64_t seed);
// Rounded stones or setts: a jittered cell grid of `cells` x `cells`.
void PaintCobbles(Canvas& c, const Ramp& r, Colour gap, int cells, float jitter, uint64_t seed);
// Boards with grain and joints; vertical boards run top to bottom.
void PaintPlanks(Canvas& c, const Ramp& r, Colour gap, int boards, bool vertical, uint64_t seed);
// Overlapping rows of tiles, shingles or slates; `round` gives scalloped ends.
void PaintShingles(Canvas& c, const Ramp& r, Colour shadow, int rows, int perRow, bool round, uint64_t seed);
// Straw laid in courses.
void PaintThatch(Canvas& c, const Ramp& r, uint64_t seed);
// A grid of recessed panels in a frame.
void PaintPanels(Canvas& c, const Ramp& frame, const Ramp& panel, int across, int down, uint64_t seed);
// Plaster between dark timber posts, rails and braces.
void PaintHalfTimber(Canvas& c, const Ramp& plaster, const Ramp& timber, uint64_t seed);
void PaintChecker(Canvas& c, const Ramp& a, const Ramp& b, int squares, uint64_t seed);
void PaintHerringbone(Canvas& c, const Ramp& r, Colour gap, uint64_t seed);
void PaintBasketParquet(Canvas& c, const Ramp& r, Colour gap, uint64_t seed);
void PaintLozenges(Canvas& c, const Ramp& a, const Ramp& b, Colour line, uint64_t seed);
void PaintGeometric(Canvas& c, const Ramp& a, const Ramp& b, Colour line, uint64_t seed);
// Ridged soil rows.
void PaintFurrows(Canvas& c, const Ramp& r, uint64_t seed);
// Water with wave bands.
void PaintRipples(Canvas& c, const Ramp& r, Colour crest, uint64_t seed);
// Woven cloth or carpet: a two-colour weave with a border band.
void PaintWeave(Canvas& c, const Ramp& a, const Ramp& b, int threads, bool carpet, uint64_t seed);
// Blades of grass over a mottled ground.
void PaintGrass(Canvas& c, const Ramp& r, Colour tip, int blades, uint64_t seed);
// Loose pebbles on a darker ground.
void PaintGravel(Canvas& c, const Ramp& ground, const Ramp& stone, int pebbles, int size, uint64_t seed);
// Leaves or needles strewn over soil.
void PaintLitter(Canvas& c, const Ramp& ground, const Ramp& leaf, bool needles, uint64_t seed);
// Long grain (a plain wood, bark or fibre material).
void PaintGrain(Canvas& c, const Ramp& r, bool vertical, uint64_t seed);
// Hammered metal: dents with light rims.
void PaintHammered(Canvas& c, const Ramp& r, uint64_t seed);
// Rock cut by cracks.
void PaintCrackedRock(Canvas& c, const Ramp& r, Colour crack, int cells, uint64_t seed);
// Horizontal strata.
void PaintStrata(Canvas& c, const Ramp& r, uint64_t seed);
// End grain: growth rings around centres.
void PaintEndGrain(Canvas& c, const Ramp& r, uint64_t seed);
// Soft cloud field, lighter puffs over a grey veil.
void PaintCloudField(Canvas& c, const Ramp& r, uint64_t seed);

}  // namespace vantrel::assetgen
