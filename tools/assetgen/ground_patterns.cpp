#include "tools/assetgen/ground_patterns.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/assetgen/random.h"

namespace vantrel::assetgen {

namespace {

constexpr float kPi = 3.14159265358979f;

// Paints on a canvas of half the size, then doubles every texel.
template <typename Paint>
void PaintCoarse(Canvas& c, Paint paint) {
    Canvas g(c.Width() / 2, c.Height() / 2, Colour{0, 0, 0, 255});
    paint(g);
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) c.Set(x, y, g.Get(x / 2, y / 2));
}

// Broad, tileable noise spread to roughly [0, 1]: `cells` lattice cells
// across, one finer octave at a third of the weight.
float Clumps(const Canvas& g, int x, int y, int cells, uint64_t seed) {
    const float v = TileFbm(x + 0.5f, y + 0.5f, g.Width(), g.Height(), cells, 2, seed);
    return std::clamp((v - 0.5f) * 2.0f + 0.5f, 0.0f, 1.0f);
}

// Fills the canvas with the ramp's middle tone, broken by clumps of its
// dark and light tones that cover the given shares of it. Where tones meet
// an ordered screen frays the edge, so no clump has a hard outline.
void PaintTurf(Canvas& g, const Ramp& r, float darkShare, float lightShare, int cells, uint64_t seed) {
    const int w = g.Width();
    const int h = g.Height();
    std::vector<float> level(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            level[static_cast<size_t>(y * w + x)] = Clumps(g, x, y, cells, seed) + (DitherThreshold(x, y) - 0.5f) * 0.08f;
    std::vector<float> sorted = level;
    std::sort(sorted.begin(), sorted.end());
    const size_t n = sorted.size();
    const float darkBelow = darkShare <= 0.0f ? -1.0f : sorted[std::min(n - 1, static_cast<size_t>(darkShare * n))];
    const float lightAbove = lightShare <= 0.0f ? 2.0f : sorted[std::min(n - 1, static_cast<size_t>((1.0f - lightShare) * n))];
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float v = level[static_cast<size_t>(y * w + x)];
            g.Set(x, y, v < darkBelow ? r.dark : (v > lightAbove ? r.light : r.mid));
        }
}

// Points spread evenly over the canvas: one per cell of an n x m grid,
// jittered within its cell.
struct Spot {
    int x;
    int y;
    float pick;
};

std::vector<Spot> Scatter(const Canvas& g, int across, int down, Rng& rng) {
    std::vector<Spot> spots;
    const float cw = static_cast<float>(g.Width()) / across;
    const float ch = static_cast<float>(g.Height()) / down;
    for (int j = 0; j < down; ++j)
        for (int i = 0; i < across; ++i)
            spots.push_back({static_cast<int>((i + rng.Range(0.1f, 0.9f)) * cw), static_cast<int>((j + rng.Range(0.1f, 0.9f)) * ch), rng.Unit()});
    return spots;
}

}  // namespace

void PaintGroundGrass(Canvas& c, const Ramp& r, Colour tip, uint64_t seed) {
    PaintCoarse(c, [&](Canvas& g) {
        PaintTurf(g, r, 0.16f, 0.16f, 5, seed);
        // Tufts: a pale blade tip over two leaning blades and the shadow at
        // their foot, denser on the lighter turf.
        Rng rng(seed + 1);
        for (const Spot& s : Scatter(g, 7, 7, rng)) {
            const float turf = Clumps(g, s.x, s.y, 5, seed);
            if (s.pick > 0.45f + turf * 0.5f) continue;
            const Colour blade = turf < 0.3f ? r.mid : r.light;
            g.SetWrapped(s.x, s.y + 1, r.dark);
            g.SetWrapped(s.x - 1, s.y + 1, r.dark);
            g.SetWrapped(s.x, s.y, blade);
            g.SetWrapped(s.x - 1, s.y, blade);
            g.SetWrapped(s.x + 1, s.y - 1, blade);
            g.SetWrapped(s.x - 1, s.y - 1, s.pick < 0.3f ? tip : blade);
        }
    });
}

void PaintGroundEarth(Canvas& c, const Ramp& r, const Ramp& stone, int stones, bool ruts, uint64_t seed) {
    PaintCoarse(c, [&](Canvas& g) {
        PaintTurf(g, r, 0.08f, 0.08f, 6, seed);
        if (ruts) {
            // Two wheel ruts: a dark trough with its far lip lit.
            for (int y = 0; y < g.Height(); ++y) {
                const int wobble = static_cast<int>(std::lround(std::sin((y + 0.5f) * 2.0f * kPi / g.Height()) * 0.8f));
                for (int lane : {g.Width() / 4, 3 * g.Width() / 4}) {
                    g.SetWrapped(lane + wobble - 1, y, r.dark);
                    g.SetWrapped(lane + wobble, y, r.dark);
                    g.SetWrapped(lane + wobble + 1, y, r.light);
                }
            }
        }
        // Stones bedded in the earth: a lit top, a shadow below.
        Rng rng(seed + 1);
        const int side = std::max(1, static_cast<int>(std::lround(std::sqrt(static_cast<float>(stones)))));
        for (const Spot& s : Scatter(g, side, side, rng)) {
            if (s.pick > 0.75f) continue;
            g.SetWrapped(s.x, s.y, s.pick < 0.4f ? stone.light : stone.mid);
            if (s.pick < 0.25f) g.SetWrapped(s.x + 1, s.y, stone.mid);
            g.SetWrapped(s.x, s.y + 1, r.dark);
            if (s.pick < 0.25f) g.SetWrapped(s.x + 1, s.y + 1, r.dark);
        }
    });
}

void PaintGroundSand(Canvas& c, const Ramp& r, bool rippled, uint64_t seed) {
    PaintCoarse(c, [&](Canvas& g) {
        const int period = rippled ? 4 : 8;
        PaintTurf(g, r, 0.0f, 0.0f, 4, seed);
        for (int y = 0; y < g.Height(); ++y) {
            for (int x = 0; x < g.Width(); ++x) {
                const float n = Clumps(g, x, y, 4, seed);
                Colour col = g.Get(x, y);
                // A ripple: a lit crest with its shadow on the lee side,
                // bent by a slow wave and, on river sand, broken into pieces.
                const float bend = 1.5f * std::sin((x + 0.5f) * 2.0f * kPi * 2.0f / g.Width() + n * 2.0f);
                const int k = ((static_cast<int>(std::floor(y + bend)) % period) + period) % period;
                const bool present = rippled || TileFbm(x + 0.5f, y + 0.5f, g.Width(), g.Height(), 8, 1, seed + 5) > 0.45f;
                if (present && k == 0) col = r.light;
                else if (rippled && k == 1) col = r.dark;
                g.Set(x, y, col);
            }
        }
        // A few dark grains of grit.
        Rng rng(seed + 1);
        for (const Spot& s : Scatter(g, 3, 3, rng))
            if (s.pick < 0.5f) g.SetWrapped(s.x, s.y, r.dark);
    });
}

void PaintGroundRock(Canvas& c, const Ramp& r, Colour crack, Colour moss, uint64_t seed) {
    PaintCoarse(c, [&](Canvas& g) {
        const int w = g.Width();
        const int h = g.Height();
        // Weathered faces: broad patches of the three tones.
        PaintTurf(g, r, 0.18f, 0.12f, 4, seed);
        // Joints: where a slow noise crosses its middle, a dark crack with
        // the lit lip of the rock above it; a second noise breaks them up so
        // they wander and stop instead of caging the rock in plates.
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const float v = TileFbm(x + 0.5f, y + 0.5f, w, h, 4, 2, seed + 5) - 0.5f;
                const float below = TileFbm(x + 0.5f, y + 1.5f, w, h, 4, 2, seed + 5) - 0.5f;
                const float right = TileFbm(x + 1.5f, y + 0.5f, w, h, 4, 2, seed + 5) - 0.5f;
                const bool keep = TileFbm(x + 0.5f, y + 0.5f, w, h, 4, 1, seed + 6) > 0.42f;
                if (keep && (v * below <= 0.0f || v * right <= 0.0f)) {
                    g.Set(x, y, crack);
                    g.SetWrapped(x, y - 1, r.light);
                }
            }
        }
        // Moss in the lowest, dampest hollows: solid clumps, no speckle.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (Clumps(g, x, y, 4, Rng(seed + 9).Next()) > 0.93f && g.Get(x, y) != crack) g.Set(x, y, moss);
    });
}

void PaintGroundSetts(Canvas& c, const Ramp& r, Colour joint, uint64_t seed) {
    PaintCoarse(c, [&](Canvas& g) {
        Rng rng(seed);
        const int course = 4;  // three texels of stone and a joint
        for (int y = 0; y < g.Height(); ++y)
            for (int x = 0; x < g.Width(); ++x) g.Set(x, y, joint);
        for (int row = 0; row < g.Height() / course; ++row) {
            // Stones of three to five texels laid from a random start,
            // the last one closing the course across the wrap.
            const int start = rng.Int(g.Width());
            int x = start;
            while (x < start + g.Width()) {
                int length = 3 + rng.Int(3);
                const int left = start + g.Width() - x;
                if (left - length < 3) length = left - 1;
                const float pick = rng.Unit();
                const Colour body = pick < 0.2f ? r.dark : r.mid;
                const Colour top = pick > 0.85f ? r.light : (pick < 0.2f ? r.mid : r.light);
                // Worn round: the lit top stops short of the corners and the
                // lower corners fall into the joint.
                for (int k = 0; k < length; ++k) {
                    const bool end = k == 0 || k == length - 1;
                    g.SetWrapped(x + k, row * course, end ? body : top);
                    g.SetWrapped(x + k, row * course + 1, k == length - 1 ? r.dark : body);
                    g.SetWrapped(x + k, row * course + 2, end ? joint : r.dark);
                }
                x += length + 1;
            }
        }
    });
}

void PaintGroundFurrows(Canvas& c, const Ramp& r, Colour shoot, uint64_t seed) {
    PaintCoarse(c, [&](Canvas& g) {
        const int period = 8;
        for (int y = 0; y < g.Height(); ++y) {
            for (int x = 0; x < g.Width(); ++x) {
                const int bend = static_cast<int>(std::lround(std::sin((x + 0.5f) * 2.0f * kPi / g.Width() + 1.0f) * 0.7f));
                const int k = ((y + bend) % period + period) % period;
                const float n = Clumps(g, x, y, 4, seed);
                Colour col = r.mid;
                if (k == 0) col = r.light;                  // the crest, lit
                else if (k == 4) col = r.dark;              // the trough in shade
                else if (k == 5 && n < 0.5f) col = r.dark;
                else if (k == 1 && n > 0.6f) col = r.light;
                g.Set(x, y, col);
                if (k == 0 && (x + 3 * ((y + bend) / period)) % 3 == 0 && n > 0.3f) g.Set(x, y, shoot);
            }
        }
    });
}

void PaintGroundStones(Canvas& c, const Ramp& ground, const Ramp& stone, int stones, int size, uint64_t seed) {
    PaintCoarse(c, [&](Canvas& g) {
        PaintTurf(g, ground, 0.15f, 0.1f, 5, seed);
        Rng rng(seed + 1);
        const int side = std::max(1, static_cast<int>(std::lround(std::sqrt(static_cast<float>(stones)))));
        for (const Spot& s : Scatter(g, side, side, rng)) {
            const int rx = std::max(1, size - (s.pick < 0.5f ? 1 : 0));
            const int ry = std::max(1, rx - 1);
            for (int dy = -ry; dy <= ry; ++dy)
                for (int dx = -rx; dx <= rx; ++dx) {
                    const float e = static_cast<float>(dx * dx) / (rx * rx + 0.5f) + static_cast<float>(dy * dy) / (ry * ry + 0.5f);
                    if (e > 1.0f) continue;
                    Colour col = s.pick < 0.3f ? stone.light : stone.mid;
                    if (dy == ry || dx == rx) col = stone.dark;
                    else if (dy == -ry) col = stone.light;
                    g.SetWrapped(s.x + dx, s.y + dy, col);
                }
            g.SetWrapped(s.x + 1, s.y + ry + 1, ground.dark);
            g.SetWrapped(s.x, s.y + ry + 1, ground.dark);
        }
    });
}

void PaintGroundLitter(Canvas& c, const Ramp& ground, const Ramp& leaf, bool needles, uint64_t seed) {
    PaintCoarse(c, [&](Canvas& g) {
        PaintTurf(g, ground, 0.18f, 0.12f, 5, seed);
        // Fallen leaves or needles drift into clumps: more where the ground
        // is lighter, none in the darkest hollows.
        Rng rng(seed + 1);
        for (const Spot& s : Scatter(g, 8, 8, rng)) {
            const float drift = Clumps(g, s.x, s.y, 5, seed);
            if (s.pick > drift * 1.2f) continue;
            const Colour col = leaf.Tone(s.pick < 0.3f ? 2 : (s.pick < 0.7f ? 1 : 0));
            if (needles) {
                const int dir = static_cast<int>(s.pick * 97.0f) % 2 == 0 ? 1 : -1;
                g.SetWrapped(s.x, s.y, col);
                g.SetWrapped(s.x + dir, s.y + 1, col);
                g.SetWrapped(s.x + 2 * dir, s.y + 2, col);
            } else {
                g.SetWrapped(s.x, s.y, col);
                g.SetWrapped(s.x + 1, s.y, col);
                g.SetWrapped(s.x, s.y + 1, ground.dark);
                g.SetWrapped(s.x + 1, s.y + 1, ground.dark);
            }
        }
    });
}

}  // namespace vantrel::assetgen
