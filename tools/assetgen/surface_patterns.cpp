/*
 * Fills a canvas with procedural materials, from masonry and boards to soil, water and cloud.
 * Paint functions either work out a colour for each pixel from noise and modular arithmetic, or
 * lay shapes drawn from an Rng one after another. The helpers in the unnamed namespace supply the
 * noise sampling, tone picking and nearest-cell search that several patterns share. No function
 * here keeps state between calls; offsets such as seed + 5 separate the noise layers inside one
 * pattern. Later writes replace earlier ones, so layered patterns paint their base first, and
 * shapes that may cross an edge go through SetWrapped.
 */
#include "tools/assetgen/surface_patterns.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/assetgen/random.h"

namespace vantrel::assetgen {

namespace {

constexpr float kPi = 3.14159265358979f;

// C++ % keeps the sign of the dividend, so n is added and the result reduced again to land in 0 to
// n - 1: Wrap(-3, 16) goes from -3 to 13. n must be positive.
int Wrap(int v, int n) { return ((v % n) + n) % n; }

// Three tones from a value in [0, 1): lower third dark, top share light.
Colour ToneOf(const Ramp& r, float v, float lightShare = 0.25f) {
    // The dark cut is fixed while the light cut moves with lightShare: the default 0.25 makes
    // values above 0.75 light. Dark is tested first, so it wins if a large share makes the two
    // ranges overlap.
    if (v < 0.36f) return r.dark;
    if (v > 1.0f - lightShare) return r.light;
    return r.mid;
}

// Hands the canvas size to the noise along with the pixel position, so callers choose only the
// grain, the detail and the seed of a layer.
float Fbm(const Canvas& c, int x, int y, int cells, int octaves, uint64_t seed) {
    return TileFbm(static_cast<float>(x), static_cast<float>(y), c.Width(), c.Height(), cells, octaves, seed);
}

// Normalises fbm output (which clusters around 0.5) back to roughly [0, 1].
float Spread(float v) { return std::clamp((v - 0.5f) * 2.2f + 0.5f, 0.0f, 0.999f); }

// A feature point in canvas pixels. The cells of one pattern divide the canvas between them: each
// pixel belongs to the nearest one.
struct Cell {
    float x;
    float y;
    // A random value per cell that makes whole stones or plates lighter or darker. PaintCobbles
    // and PaintCrackedRock read it; PaintHammered does not.
    float tone;
};

// Jittered cell centres on an n x n grid covering the canvas.
std::vector<Cell> JitteredCells(const Canvas& c, int n, float jitter, Rng& rng) {
    std::vector<Cell> cells;
    // Jitter is measured in cells, not pixels. With n = 4 on a 64-pixel width cw is 16, so column
    // 1 with jitter 0.35 lands between 18.4 and 29.6. n must be at least 1, because callers index
    // the result.
    const float cw = static_cast<float>(c.Width()) / n;
    const float ch = static_cast<float>(c.Height()) / n;
    // Braced initialisation evaluates left to right, so each cell draws its x jitter, y jitter and
    // tone in that order. Changing the order gives a different layout for the same seed.
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            cells.push_back({(i + 0.5f + rng.Range(-jitter, jitter)) * cw, (j + 0.5f + rng.Range(-jitter, jitter)) * ch,
                             rng.Unit()});
    return cells;
}

// Nearest and second-nearest distances to the cells, across the wrap.
void NearestCells(const Canvas& c, const std::vector<Cell>& cells, float x, float y, float& d1, float& d2, int& best) {
    // Starts beyond any real distance, so the first cell always replaces d1. With a single cell d2
    // stays huge and callers find no border.
    d1 = 1e9f;
    d2 = 1e9f;
    best = 0;
    const float w = static_cast<float>(c.Width());
    const float h = static_cast<float>(c.Height());
    for (size_t k = 0; k < cells.size(); ++k) {
        float dx = std::fabs(x - cells[k].x);
        float dy = std::fabs(y - cells[k].y);
        // Takes the shorter way round the repeat: on a 64-pixel width, x = 2 and a cell at 60 are
        // 58 apart directly but 6 across the edge.
        dx = std::min(dx, w - dx);
        dy = std::min(dy, h - dy);
        const float d = std::sqrt(dx * dx + dy * dy);
        // The old nearest distance moves to d2 before d1 is overwritten. On a tie the earlier cell
        // stays best and d2 equals d1, which callers read as a border.
        if (d < d1) {
            d2 = d1;
            d1 = d;
            best = static_cast<int>(k);
        } else if (d < d2) {
            d2 = d;
        }
    }
}

}  // namespace

// Also lays the base coat for the half-timber, grass, gravel and litter patterns, which then paint
// over it.
void PaintMottle(Canvas& c, const Ramp& r, int cells, uint64_t seed, float lightShare) {
    // Mostly the body tone, with patches of shadow and highlight.
    for (int y = 0; y < c.Height(); ++y) {
        for (int x = 0; x < c.Width(); ++x) {
            // Spread stretches the noise 2.2 times about 0.5, so the dark cut at 0.28 matches raw
            // noise of 0.4. With lightShare 0.25 the light cut is 0.8, or about 0.64 raw.
            const float v = Spread(Fbm(c, x, y, cells, 3, seed));
            Colour col = r.mid;
            if (v < 0.28f) col = r.dark;
            else if (v > 1.0f - lightShare * 0.8f) col = r.light;
            c.Set(x, y, col);
        }
    }
}

// Each brick is painted as its own small rectangle with one random brightness. Courses and
// perCourse should divide the canvas size, and an even number of courses keeps the half-brick
// offset alternating across the vertical repeat.
void PaintBricks(Canvas& c, const Ramp& r, Colour mortar, int courses, int perCourse, uint64_t seed) {
    Rng rng(seed);
    const int ch = c.Height() / courses;
    const int bw = c.Width() / perCourse;
    // The mortar goes down first. Each brick then leaves a one-pixel rim unpainted, so
    // neighbouring rims form joints two pixels wide.
    c.FillRect(0, 0, c.Width(), c.Height(), mortar);
    for (int row = 0; row < courses; ++row) {
        // The multiplication comes before the division, so an odd row with bw = 16 shifts by 8.
        // The last brick of such a row runs past the right edge and is wrapped round.
        const int offset = (row % 2) * bw / 2;
        for (int b = 0; b < perCourse; ++b) {
            // One draw shifts all three tones together: 0 darkens the mid tone to 0.9, 0.5 leaves
            // it as it is, and values near 1 approach 1.1.
            const float t = rng.Unit();
            const Ramp brick{Shade(r.dark, 0.9f + 0.2f * t), Shade(r.mid, 0.9f + 0.2f * t), Shade(r.light, 0.92f + 0.16f * t)};
            const int x0 = b * bw + offset;
            const int y0 = row * ch;
            for (int y = 1; y < ch - 1; ++y) {
                for (int x = 1; x < bw - 1; ++x) {
                    Colour col = brick.mid;
                    // The bottom line is tested after the light edges, so the lower left corner
                    // ends up dark. The noise comes last and may darken any pixel of the brick,
                    // edges included.
                    if (y == 1 || x == 1) col = brick.light;
                    if (y == ch - 2) col = brick.dark;
                    const float n = Fbm(c, x0 + x, y0 + y, 16, 2, seed + 5);
                    if (n < 0.34f) col = brick.dark;
                    c.SetWrapped(x0 + x, y0 + y, col);
                }
            }
        }
    }
}

// Cuts each course into blocks by walking one canvas width from a random start. The cut positions
// run on past the right edge and are only folded back when pixels are written.
void PaintAshlar(Canvas& c, const Ramp& r, Colour mortar, int courses, uint64_t seed) {
    Rng rng(seed);
    const int ch = c.Height() / courses;
    c.FillRect(0, 0, c.Width(), c.Height(), mortar);
    for (int row = 0; row < courses; ++row) {
        std::vector<int> cuts;
        // A separate start for each course keeps the upright joints of neighbouring courses from
        // lining up as a rule.
        int x = rng.Int(c.Width());
        const int start = x;
        while (x < start + c.Width()) {
            cuts.push_back(x);
            // With ch = 16 a block is 17 to 35 pixels long. ch must be at least 1, or x would
            // never advance and the loop would not end.
            x += std::max(ch, static_cast<int>(ch * rng.Range(1.1f, 2.2f)));
        }
        // Avoids a sliver at the end of the course. With width 64, ch 16 and cuts at 0, 30 and 58,
        // the last piece would be 6 pixels, below 8, so 58 is dropped and the block from 30 runs
        // to 64. The size check keeps the starting cut.
        if (start + c.Width() - cuts.back() < ch / 2 && cuts.size() > 1) cuts.pop_back();
        cuts.push_back(start + c.Width());
        for (size_t k = 0; k + 1 < cuts.size(); ++k) {
            const float t = rng.Unit();
            const Ramp block{Shade(r.dark, 0.9f + 0.2f * t), Shade(r.mid, 0.9f + 0.2f * t), Shade(r.light, 0.92f + 0.16f * t)};
            for (int yy = 1; yy < ch - 1; ++yy) {
                for (int xx = cuts[k] + 1; xx < cuts[k + 1] - 1; ++xx) {
                    Colour col = block.mid;
                    // The chain is ordered: light edges win at shared corners, then dark edges,
                    // and noise only reaches the inside of the block.
                    if (yy == 1 || xx == cuts[k] + 1) col = block.light;
                    else if (yy == ch - 2 || xx == cuts[k + 1] - 2) col = block.dark;
                    else if (Fbm(c, xx, row * ch + yy, 8, 2, seed + 11) < 0.33f) col = block.dark;
                    c.SetWrapped(xx, row * ch + yy, col);
                }
            }
        }
    }
}

// Assigns each pixel to its nearest jittered centre, paints the borders between centres as gaps
// and shades the rest by its offset from the centre.
void PaintCobbles(Canvas& c, const Ramp& r, Colour gap, int cells, float jitter, uint64_t seed) {
    Rng rng(seed);
    const std::vector<Cell> centres = JitteredCells(c, cells, jitter, rng);
    const float cellSize = static_cast<float>(c.Width()) / cells;
    for (int y = 0; y < c.Height(); ++y) {
        for (int x = 0; x < c.Width(); ++x) {
            float d1 = 0;
            float d2 = 0;
            int best = 0;
            NearestCells(c, centres, x + 0.5f, y + 0.5f, d1, d2, best);
            // On the line midway between two centres d2 - d1 is zero, and it grows by up to 2 for
            // each pixel away from it. Cells of 16 pixels give a limit of 1.44; cells of 8 would
            // give 0.72, so the floor of 1.2 keeps the gap visible.
            if (d2 - d1 < std::max(1.2f, cellSize * 0.09f)) {
                c.Set(x, y, gap);
                continue;
            }
            const Cell& cell = centres[static_cast<size_t>(best)];
            float dx = x + 0.5f - cell.x;
            float dy = y + 0.5f - cell.y;
            // Measures the offset to the same wrapped copy that NearestCells found. On a 64-pixel
            // width, x + 0.5 = 1.5 with a centre at 60 gives -58.5, which becomes 5.5; without
            // this a stone across the edge would be shaded from the wrong side.
            if (dx > c.Width() / 2.0f) dx -= c.Width();
            if (dx < -c.Width() / 2.0f) dx += c.Width();
            if (dy > c.Height() / 2.0f) dy -= c.Height();
            if (dy < -c.Height() / 2.0f) dy += c.Height();
            // Lit from the upper left: the far side of each stone is in shade.
            const float lit = -(dx + dy) / (cellSize * 0.7f) + (cell.tone - 0.5f) * 0.8f;
            Colour col = r.mid;
            // With 16-pixel cells, dx + dy = -4 gives about 0.36, which is mid tone. A stone tone
            // of 0.75 adds 0.2 and lifts the same spot to 0.56, which is light.
            if (lit > 0.45f) col = r.light;
            else if (lit < -0.45f) col = r.dark;
            c.Set(x, y, col);
        }
    }
}

void PaintPlanks(Canvas& c, const Ramp& r, Colour gap, int boards, bool vertical, uint64_t seed) {
    Rng rng(seed);
    // The loops work in board terms, across and along, and turn them into x and y only at the end,
    // so one body serves both directions.
    const int across = vertical ? c.Width() : c.Height();
    const int along = vertical ? c.Height() : c.Width();
    // boards should divide this size evenly, because the loops reach only boards * bw pixels
    // across and there is no background fill.
    const int bw = across / boards;
    for (int b = 0; b < boards; ++b) {
        const float t = rng.Unit();
        const int joint = rng.Int(along);
        const Ramp board{Shade(r.dark, 0.9f + 0.2f * t), Shade(r.mid, 0.9f + 0.2f * t), Shade(r.light, 0.9f + 0.2f * t)};
        for (int a = 0; a < along; ++a) {
            for (int k = 0; k < bw; ++k) {
                Colour col = board.mid;
                // u and v are canvas x and y whichever way the boards run. The noise is then
                // sampled sixteen times faster across a board than along it, 4 against 0.25, which
                // draws it out into grain.
                const float u = vertical ? static_cast<float>(b * bw + k) : static_cast<float>(a);
                const float v = vertical ? static_cast<float>(a) : static_cast<float>(b * bw + k);
                // Grain: noise stretched along the board.
                const float g = vertical ? TileFbm(u * 4.0f, v * 0.25f, c.Width() * 4, c.Height(), 8, 2, seed + 3)
                                         : TileFbm(u * 0.25f, v * 4.0f, c.Width(), c.Height() * 4, 8, 2, seed + 3);
                if (g < 0.36f) col = board.dark;
                else if (g > 0.66f) col = board.light;
                // The board edges replace the grain, and the joint test below replaces the edges,
                // so a joint cuts the full width of its board.
                if (k == 0) col = gap;
                else if (k == 1) col = board.light;
                else if (k == bw - 1) col = board.dark;
                // a and joint both lie within the board length, so this holds at exactly one
                // position and each board gets one joint.
                if (Wrap(a - joint, along) == 0) col = gap;
                const int x = vertical ? b * bw + k : a;
                const int y = vertical ? a : b * bw + k;
                c.SetWrapped(x, y, col);
            }
        }
    }
}

// Paints tiles one and a half rows tall, so each row covers part of the one painted before it.
// Gaps left between tiles show the shadow fill.
void PaintShingles(Canvas& c, const Ramp& r, Colour shadow, int rows, int perRow, bool round, uint64_t seed) {
    Rng rng(seed);
    const int rh = c.Height() / rows;
    const int tw = c.Width() / perRow;
    c.FillRect(0, 0, c.Width(), c.Height(), shadow);
    // Rows are painted top down so that each lower row overlaps the one above.
    for (int row = 0; row < rows + 1; ++row) {
        // The extra pass at row == rows wraps onto the place of row 0, so the last row is
        // overlapped from below like those before it. An even row count gives that pass the same
        // offset as row 0.
        const int offset = (row % 2) * tw / 2;
        for (int t = 0; t < perRow; ++t) {
            const float tone = rng.Unit();
            const Ramp tile{Shade(r.dark, 0.88f + 0.24f * tone), Shade(r.mid, 0.88f + 0.24f * tone),
                            Shade(r.light, 0.9f + 0.2f * tone)};
            const int x0 = t * tw + offset;
            // Starts half a row early: with rh = 16, row 0 covers -8 to 15 and row 1 covers 8 to
            // 31, an overlap of 8 pixels.
            const int y0 = row * rh - rh / 2;
            for (int y = 0; y < rh + rh / 2; ++y) {
                for (int x = 0; x < tw - 1; ++x) {
                    if (round) {
                        const float cx = (x + 0.5f) - (tw - 1) / 2.0f;
                        // The lower end follows a parabola, up to 0.6 of a row shorter towards the
                        // sides. With rh and tw both 16, the tile reaches about y = 23 in the
                        // middle but stops at 15 in column 0.
                        const float bottom = rh + rh / 2 - 1 - (cx * cx) / ((tw / 2.0f) * (tw / 2.0f)) * (rh * 0.6f);
                        if (y > bottom) continue;
                    }
                    Colour col = tile.mid;
                    if (x == 0) col = tile.light;
                    if (x == tw - 2) col = tile.dark;
                    if (y >= rh + rh / 2 - 2) col = tile.dark;
                    // Two lines, y = 7 and 8 for rh = 16, straddle the nominal row boundary and
                    // darken it. The test comes last so that they cross the side edges too.
                    if (y < rh / 2 + 1 && y > rh / 2 - 2) col = Shade(tile.dark, 0.85f);
                    c.SetWrapped(x0 + x, y0 + y, col);
                }
            }
        }
    }
}

void PaintThatch(Canvas& c, const Ramp& r, uint64_t seed) {
    // Four courses on a canvas of 32 pixels or taller; below that the floor of 8 takes over, so
    // that the edge lines do not fill the whole course.
    const int course = std::max(8, c.Height() / 4);
    for (int y = 0; y < c.Height(); ++y) {
        for (int x = 0; x < c.Width(); ++x) {
            // Moving fast across and slowly down stretches the noise into upright strands.
            const float n = TileFbm(x * 3.0f, y * 0.35f, c.Width() * 3, c.Height(), 16, 2, seed);
            Colour col = ToneOf(r, Spread(n), 0.3f);
            const int inCourse = y % course;
            // The last two lines of a course are its shadow. The first two lines of the next
            // course lift dark strands to mid so the shadow keeps a clear edge; that test compares
            // red alone, so the ramp tones must differ in red.
            if (inCourse >= course - 2) col = Shade(r.dark, 0.75f);
            else if (inCourse < 2 && col.r == r.dark.r) col = r.mid;
            c.Set(x, y, col);
        }
    }
}

void PaintPanels(Canvas& c, const Ramp& frame, const Ramp& panel, int across, int down, uint64_t seed) {
    // The frame's grain covers the whole canvas first, and the panels are then set into it.
    PaintGrain(c, frame, true, seed);
    const int pw = c.Width() / across;
    const int ph = c.Height() / down;
    // The border is taken off both sides of each panel, so the frame between neighbours is twice
    // as wide: pw = 32 gives a border of 5 and a bar of 10.
    const int border = std::max(3, pw / 6);
    for (int j = 0; j < down; ++j) {
        for (int i = 0; i < across; ++i) {
            const int x0 = i * pw + border;
            const int y0 = j * ph + border;
            const int x1 = (i + 1) * pw - border;
            const int y1 = (j + 1) * ph - border;
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) {
                    // The edge tests come first, with dark winning at shared corners. Inside,
                    // every seventh column starting from the fourth is a groove, broken up where
                    // the noise is 0.5 or more.
                    Colour col = panel.mid;
                    if (y == y0 || x == x0) col = frame.dark;             // shadow of the frame above and left
                    else if (y == y1 - 1 || x == x1 - 1) col = frame.light;  // lit lower and right lip
                    else if ((x - x0) % 7 == 3 && Fbm(c, x, y, 8, 2, seed + 9) < 0.5f) col = panel.dark;
                    c.Set(x, y, col);
                }
            }
        }
    }
}

void PaintHalfTimber(Canvas& c, const Ramp& plaster, const Ramp& timber, uint64_t seed) {
    PaintMottle(c, plaster, 6, seed, 0.2f);
    const int w = c.Width();
    const int h = c.Height();
    const int beam = std::max(4, w / 10);
    // Draws one timber pixel over the plaster, with noise choosing between two tones. The
    // highlight tone is not used.
    auto timberAt = [&](int x, int y) {
        const float g = Fbm(c, x, y, 8, 2, seed + 21);
        c.Set(x, y, g < 0.38f ? timber.dark : timber.mid);
    };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The outer posts are only half a beam wide, and so are the rails. On a 64-pixel
            // canvas beam is 6, and the 3 pixels at either edge join into one full post when the
            // texture repeats.
            const bool post = x < beam / 2 || x >= w - beam / 2 || (x >= w / 2 - beam / 2 && x < w / 2 + beam / 2);
            const bool rail = y < beam / 2 || y >= h - beam / 2;
            // A brace from the lower left to the middle post in the left bay.
            const float bx = static_cast<float>(x) / (w / 2.0f);
            // bx runs from 0 to 1 across the left half and by from 0 at the bottom to 1 at the
            // top, so the brace lies where they match. The difference is scaled back to pixels:
            // for w = 64 the brace reaches just under 3 pixels sideways from its centre line.
            const float by = 1.0f - static_cast<float>(y) / h;
            const bool brace = x < w / 2 && std::fabs(bx - by) * (w / 2.0f) < beam / 2.0f;
            if (post || rail || brace) timberAt(x, y);
        }
    }
}

void PaintChecker(Canvas& c, const Ramp& a, const Ramp& b, int squares, uint64_t seed) {
    // The colours match across the repeat when squares is even and the height holds an even number
    // of squares. squares must not exceed the width, or s would be zero.
    const int s = c.Width() / squares;
    for (int y = 0; y < c.Height(); ++y) {
        for (int x = 0; x < c.Width(); ++x) {
            const Ramp& r = ((x / s + y / s) % 2 == 0) ? a : b;
            Colour col = Fbm(c, x, y, 8, 2, seed) < 0.35f ? r.dark : r.mid;
            // Only the first row and column of each square are darkened; the neighbouring squares
            // supply the other two sides.
            if (x % s == 0 || y % s == 0) col = Shade(r.dark, 0.8f);
            c.Set(x, y, col);
        }
    }
}

void PaintHerringbone(Canvas& c, const Ramp& r, Colour gap, uint64_t seed) {
    // Blocks 4 x 16 texels laid at alternating right angles on a 16-texel step.
    const int unit = std::max(4, c.Width() / 16);
    const int len = unit * 4;
    for (int y = 0; y < c.Height(); ++y) {
        for (int x = 0; x < c.Width(); ++x) {
            // Diagonal bands of x + y switch the block direction. With len = 16, sums of 0 to 15
            // are horizontal, 16 to 31 vertical, and then the cycle starts again.
            const int d = Wrap(x + y, len * 2);
            const bool horizontal = d < len;
            const int along = horizontal ? x : y;
            const int across = horizontal ? y : x;
            // Shifts the block ends by one unit per strip, so that they follow the diagonal: with
            // unit 4 and len 16, block 1 starts at 16 in strip 0 but at 12 in strip 1.
            const int block = (along + (across / unit) * unit) / len;
            const float tone = LatticeValue(block, across / unit, seed);
            Colour col = tone < 0.33f ? r.dark : (tone > 0.75f ? r.light : r.mid);
            if (across % unit == 0) col = gap;
            c.Set(x, y, col);
        }
    }
}

void PaintBasketParquet(Canvas& c, const Ramp& r, Colour gap, uint64_t seed) {
    const int cell = c.Width() / 4;
    // On a 64-pixel width cell is 16 and strip is 5. Position 15 then gives k = 3, but it is also
    // a multiple of 5, so the gap colour covers that leftover line. The width must be at least 12,
    // or strip would be zero.
    const int strip = cell / 3;
    for (int y = 0; y < c.Height(); ++y) {
        for (int x = 0; x < c.Width(); ++x) {
            const int ci = x / cell;
            const int cj = y / cell;
            const bool horizontal = (ci + cj) % 2 == 0;
            const int across = horizontal ? y % cell : x % cell;
            const int k = across / strip;
            const float tone = LatticeValue(ci * 3 + k, cj, seed);
            Colour col = tone < 0.3f ? r.dark : (tone > 0.7f ? r.light : r.mid);
            if (across % strip == 0 || x % cell == 0 || y % cell == 0) col = gap;
            c.Set(x, y, col);
        }
    }
}

void PaintLozenges(Canvas& c, const Ramp& a, const Ramp& b, Colour line, uint64_t seed) {
    const float s = c.Width() / 4.0f;
    for (int y = 0; y < c.Height(); ++y) {
        for (int x = 0; x < c.Width(); ++x) {
            // u and v are slanted axes whose unit squares appear as lozenges. Both rise by 4 over
            // the canvas width, so the two ramps meet in step across the left and right edges.
            const float u = (x + 0.5f) / s + (y + 0.5f) / (s * 1.5f);
            const float v = (x + 0.5f) / s - (y + 0.5f) / (s * 1.5f);
            const int iu = static_cast<int>(std::floor(u));
            // v goes below zero in the lower left, where a plain cast would round -0.3 to 0 and
            // merge two lozenges; floor gives -1 and keeps fv in 0 to 1.
            const int iv = static_cast<int>(std::floor(v));
            const Ramp& r = ((iu + iv) % 2 == 0) ? a : b;
            const float fu = u - iu;
            const float fv = v - iv;
            // The y terms cancel in fu + fv, so the sum grows from left to right: the left tip is
            // light and the right tip dark.
            Colour col = (fu + fv < 0.55f) ? r.light : (fu + fv > 1.5f ? r.dark : r.mid);
            if (fu < 0.07f || fv < 0.07f) col = line;
            (void)seed;
            c.Set(x, y, col);
        }
    }
}

void PaintGeometric(Canvas& c, const Ramp& a, const Ramp& b, Colour line, uint64_t seed) {
    // Squares with an inscribed diamond and a centre dot.
    const int s = c.Width() / 2;
    for (int y = 0; y < c.Height(); ++y) {
        for (int x = 0; x < c.Width(); ++x) {
            // The half-pixel shift centres the square exactly: with s = 32, u runs from -15.5 to
            // 15.5.
            const float u = static_cast<float>(x % s) - s / 2.0f + 0.5f;
            const float v = static_cast<float>(y % s) - s / 2.0f + 0.5f;
            const float diamond = std::fabs(u) + std::fabs(v);
            Colour col = Fbm(c, x, y, 8, 2, seed) < 0.35f ? a.dark : a.mid;
            // For s = 32 the diamond reaches 14.4 from the centre and its light core 5.76. The
            // outline is drawn afterwards, so it covers the rim of the diamond.
            if (diamond < s * 0.45f) col = diamond < s * 0.18f ? b.light : b.mid;
            if (std::fabs(diamond - s * 0.45f) < 1.0f || x % s == 0 || y % s == 0) col = line;
            c.Set(x, y, col);
        }
    }
}

void PaintFurrows(Canvas& c, const Ramp& r, uint64_t seed) {
    const int period = c.Height() / 8;
    for (int y = 0; y < c.Height(); ++y) {
        for (int x = 0; x < c.Width(); ++x) {
            const int k = y % period;
            const float n = Fbm(c, x, y, 8, 2, seed);
            Colour col = r.mid;
            if (k < 2) col = r.light;
            else if (k >= period - 3) col = r.dark;
            else if (n < 0.35f) col = r.dark;
            c.Set(x, y, col);
        }
    }
}

void PaintRipples(Canvas& c, const Ramp& r, Colour crest, uint64_t seed) {
    for (int y = 0; y < c.Height(); ++y) {
        for (int x = 0; x < c.Width(); ++x) {
            const float warp = Fbm(c, x, y, 4, 2, seed) * 2.0f * kPi;
            // Eight whole waves fit the height, so the phase at the bottom meets that at the top.
            // The warp bends the crests sideways.
            const float wave = std::sin((static_cast<float>(y) / c.Height()) * 2.0f * kPi * 8.0f + warp * 1.5f);
            const float n = Fbm(c, x, y, 8, 2, seed + 7);
            Colour col = r.mid;
            // Foam needs a high wave and high noise, which breaks it into patches. Where the noise
            // is too low, the same pixel falls through to the light tone.
            if (wave > 0.82f && n > 0.45f) col = crest;
            else if (wave > 0.45f) col = r.light;
            else if (wave < -0.5f) col = r.dark;
            c.Set(x, y, col);
        }
    }
}

void PaintWeave(Canvas& c, const Ramp& a, const Ramp& b, int threads, bool carpet, uint64_t seed) {
    const int t = std::max(2, c.Width() / threads);
    for (int y = 0; y < c.Height(); ++y) {
        for (int x = 0; x < c.Width(); ++x) {
            const bool over = ((x / t) + (y / t)) % 2 == 0;
            Colour col = over ? a.mid : a.dark;
            // The thread on top is lit along its upper edge, the crossing thread along its left
            // edge, which makes the two directions readable.
            if ((over ? y % t : x % t) == 0) col = a.light;
            if (carpet) {
                const int band = y % (c.Height() / 2);
                if (band >= 4 && band < 8) col = over ? b.mid : b.dark;
                const float u = std::fabs(static_cast<float>(x % 32) - 15.5f) + std::fabs(static_cast<float>((y + 16) % 32) - 15.5f);
                if (u < 7.0f && (band < 4 || band >= 8)) col = over ? b.light : b.mid;
            }
            (void)seed;
            c.Set(x, y, col);
        }
    }
}

void PaintGrass(Canvas& c, const Ramp& r, Colour tip, int blades, uint64_t seed) {
    // Uses dark for both lower tones and mid as the highlight, so that blades in mid and light
    // stand out from the ground.
    PaintMottle(c, Ramp{r.dark, r.dark, r.mid}, 8, seed, 0.35f);
    Rng rng(seed + 1);
    for (int k = 0; k < blades; ++k) {
        const int x = rng.Int(c.Width());
        const int y = rng.Int(c.Height());
        const int len = 3 + rng.Int(3);
        const int lean = rng.Int(3) - 1;
        const Colour col = rng.Unit() < 0.35f ? r.light : r.mid;
        for (int i = 0; i < len; ++i) {
            // The tip draw happens only at the last pixel because && stops early, giving one draw
            // per blade; swapping the operands would change every later blade. The lean is halved,
            // so over five pixels it shifts by 0, 0, 1, 1 and 2.
            c.SetWrapped(x + (lean * i) / 2, y - i, i == len - 1 && rng.Unit() < 0.3f ? tip : col);
            c.SetWrapped(x + (lean * i) / 2 + 1, y - i, col);
        }
    }
}

void PaintGravel(Canvas& c, const Ramp& ground, const Ramp& stone, int pebbles, int size, uint64_t seed) {
    PaintMottle(c, ground, 8, seed, 0.2f);
    Rng rng(seed + 1);
    for (int k = 0; k < pebbles; ++k) {
        const float cx = rng.Range(0.0f, static_cast<float>(c.Width()));
        const float cy = rng.Range(0.0f, static_cast<float>(c.Height()));
        const float rx = size * rng.Range(0.6f, 1.0f);
        const float ry = rx * rng.Range(0.6f, 0.9f);
        const float tone = rng.Unit();
        // Walks a box one pixel larger than the pebble on each side, and the ellipse test then
        // rejects the corners. The box may leave the canvas, hence SetWrapped.
        for (int y = static_cast<int>(cy - ry - 1); y <= static_cast<int>(cy + ry + 1); ++y) {
            for (int x = static_cast<int>(cx - rx - 1); x <= static_cast<int>(cx + rx + 1); ++x) {
                const float dx = (x + 0.5f - cx) / rx;
                const float dy = (y + 0.5f - cy) / ry;
                const float d = dx * dx + dy * dy;
                if (d > 1.0f) continue;
                Colour col = tone < 0.4f ? stone.mid : stone.light;
                // Offsets are in radii, so the lower right falls into shade whatever the pebble's
                // size: 0.4 on both axes sums to 0.8 and is dark.
                if (dx + dy > 0.6f) col = stone.dark;
                c.SetWrapped(x, y, col);
            }
        }
        c.SetWrapped(static_cast<int>(cx + rx * 0.6f), static_cast<int>(cy + ry), ground.dark);
    }
}

void PaintLitter(Canvas& c, const Ramp& ground, const Ramp& leaf, bool needles, uint64_t seed) {
    PaintMottle(c, ground, 8, seed, 0.15f);
    Rng rng(seed + 1);
    // The count follows the area, which keeps the density equal at any size: 64 x 64 pixels give
    // 292 needles or 102 leaves.
    const int count = needles ? c.Width() * c.Height() / 14 : c.Width() * c.Height() / 40;
    for (int k = 0; k < count; ++k) {
        const int x = rng.Int(c.Width());
        const int y = rng.Int(c.Height());
        const Colour col = leaf.Tone(rng.Int(3));
        if (needles) {
            const int dir = rng.Int(4);
            for (int i = 0; i < 4; ++i) {
                // Direction 0 runs right, 1 down, 2 diagonally down to the right and 3 diagonally
                // down to the left.
                const int dx = dir == 0 ? i : (dir == 1 ? 0 : (dir == 2 ? i : -i));
                const int dy = dir == 0 ? 0 : (dir == 1 ? i : i);
                c.SetWrapped(x + dx, y + dy, col);
            }
        } else {
            c.SetWrapped(x, y, col);
            c.SetWrapped(x + 1, y, col);
            c.SetWrapped(x, y + 1, col);
            c.SetWrapped(x + 1, y + 1, Shade(col, 0.8f));
            c.SetWrapped(x + 2, y + 1, col);
        }
    }
}

void PaintGrain(Canvas& c, const Ramp& r, bool vertical, uint64_t seed) {
    // Grain lines: bands across the board, bent by stretched noise, with a few
    // darker knots.
    const int across = vertical ? c.Width() : c.Height();
    const int along = vertical ? c.Height() : c.Width();
    const float spacing = across / 12.0f;
    for (int a = 0; a < along; ++a) {
        for (int k = 0; k < across; ++k) {
            // The coordinates and the noise size are scaled by the same factors, so that the noise
            // still spans the board exactly once.
            const float bend = vertical ? TileFbm(k * 0.5f, a * 0.25f, across / 2, along / 4, 4, 2, seed)
                                        : TileFbm(a * 0.25f, k * 0.5f, along / 4, across / 2, 4, 2, seed);
            // Twelve bands fit across, so u gains a whole 12 from edge to edge and the lines meet
            // at the repeat. The bend moves them by 9 pixels per unit of noise.
            const float u = (k + bend * 9.0f) / spacing;
            const float f = u - std::floor(u);
            Colour col = r.mid;
            if (f < 0.22f) col = r.dark;
            else if (f > 0.55f && f < 0.7f) col = r.light;
            const int x = vertical ? k : a;
            const int y = vertical ? a : k;
            c.Set(x, y, col);
        }
    }
}

void PaintHammered(Canvas& c, const Ramp& r, uint64_t seed) {
    Rng rng(seed);
    // Aims at dents about 12 pixels apart, with at least two each way: a width of 64 gives 5 cells
    // of 12.8 pixels.
    const std::vector<Cell> dents = JitteredCells(c, std::max(2, c.Width() / 12), 0.35f, rng);
    const float cell = static_cast<float>(c.Width()) / std::max(2, c.Width() / 12);
    for (int y = 0; y < c.Height(); ++y) {
        for (int x = 0; x < c.Width(); ++x) {
            float d1 = 0;
            float d2 = 0;
            int best = 0;
            NearestCells(c, dents, x + 0.5f, y + 0.5f, d1, d2, best);
            Colour col = r.mid;
            const Cell& d = dents[static_cast<size_t>(best)];
            const float dx = x + 0.5f - d.x;
            const float dy = y + 0.5f - d.y;
            // The shading is the reverse of the cobbles: the upper left is dark and the lower
            // right light, so the spot reads as a hollow. The ridge between dents is painted last.
            if (d1 < cell * 0.35f) col = (dx + dy < 0.0f) ? r.dark : r.light;
            if (d2 - d1 < 1.0f) col = Shade(r.mid, 0.85f);
            c.Set(x, y, col);
        }
    }
}

void PaintCrackedRock(Canvas& c, const Ramp& r, Colour crack, int cells, uint64_t seed) {
    Rng rng(seed);
    const std::vector<Cell> plates = JitteredCells(c, cells, 0.45f, rng);
    for (int y = 0; y < c.Height(); ++y) {
        for (int x = 0; x < c.Width(); ++x) {
            float d1 = 0;
            float d2 = 0;
            int best = 0;
            NearestCells(c, plates, x + 0.5f, y + 0.5f, d1, d2, best);
            const float n = Spread(Fbm(c, x, y, 8, 3, seed + 3));
            const float t = plates[static_cast<size_t>(best)].tone;
            // Mixes fine noise with one tone per plate, so whole plates differ. The weights sum to
            // 1.1, hence the clamp: noise 0.7 on a plate of 0.9 gives 0.85, above the light cut of
            // 0.78.
            Colour col = ToneOf(r, std::clamp(n * 0.7f + t * 0.4f, 0.0f, 0.99f), 0.22f);
            // The crack takes the closest strip on both sides of a border, and the next strip
            // becomes a light rim along it.
            if (d2 - d1 < 1.2f) col = crack;
            else if (d2 - d1 < 2.4f) col = r.light;
            c.Set(x, y, col);
        }
    }
}

void PaintStrata(Canvas& c, const Ramp& r, uint64_t seed) {
    for (int y = 0; y < c.Height(); ++y) {
        for (int x = 0; x < c.Width(); ++x) {
            const float warp = Fbm(c, x, y, 4, 2, seed) * 10.0f;
            // Gives the position within one of five bands as 0 to 1. At a height of 64 a band is
            // 12.8 pixels: y = 0 with a warp of 5 gives 105, which leaves 2.6, or 0.2, and is
            // dark.
            const float band = std::fmod(y + warp + 100.0f, static_cast<float>(c.Height()) / 5.0f) / (c.Height() / 5.0f);
            Colour col = band < 0.35f ? r.dark : (band < 0.8f ? r.mid : r.light);
            if (Fbm(c, x, y, 16, 2, seed + 5) < 0.3f) col = r.dark;
            c.Set(x, y, col);
        }
    }
}

void PaintEndGrain(Canvas& c, const Ramp& r, uint64_t seed) {
    const float s = c.Width() / 2.0f;
    for (int y = 0; y < c.Height(); ++y) {
        for (int x = 0; x < c.Width(); ++x) {
            // Folds the canvas into squares of half its width and measures from the middle of
            // each, so every square holds its own set of rings.
            const float u = std::fmod(x + 0.5f, s) - s / 2.0f;
            const float v = std::fmod(y + 0.5f, s) - s / 2.0f;
            const float d = std::sqrt(u * u + v * v) + Fbm(c, x, y, 8, 2, seed) * 3.0f;
            const int ring = static_cast<int>(d / 2.5f);
            Colour col = ring % 2 == 0 ? r.mid : r.light;
            // Past the inscribed circle the colour is dark, which fills the corners between the
            // round ends. With s = 32 this starts at a distance of 15.
            if (d > s / 2.0f - 1.0f) col = r.dark;
            c.Set(x, y, col);
        }
    }
}

void PaintCloudField(Canvas& c, const Ramp& r, uint64_t seed) {
    // A coarse lattice with four octaves gives large puffs with soft detail; anything above 0.65
    // after Spread is light.
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) c.Set(x, y, ToneOf(r, Spread(Fbm(c, x, y, 4, 4, seed)), 0.35f));
}

}  // namespace vantrel::assetgen
