/*
 * Paints animated spell and impact effects, clouds, stars, underwater life and a horse's head seen
 * from the saddle, each on a fresh canvas that the painter returns. The effect painter picks a
 * branch by words in the folder name and builds the picture from the small glow, ring, streak and
 * bolt helpers, while clouds are first laid out as a list of lobes and then shaded texel by texel.
 * Motion comes from the frame number alone, mostly on a cycle of eight frames, and no state is
 * kept between calls. Random numbers come from generators seeded by name or index, so adding,
 * removing or reordering a draw changes what follows it in the same picture.
 */
#include "tools/assetgen/effect_sprites.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/assetgen/random.h"

namespace vantrel::assetgen {

namespace {

constexpr float kPi = 3.14159265358979f;

// Plain substring search, so "fire" also matches "fireball_core". The branches below rely on this
// to choose colours.
bool Has(std::string_view s, std::string_view w) { return s.find(w) != std::string_view::npos; }

// Adds a soft glowing disc: alpha falls from `alpha` at the centre to 0 at r.
void Glow(Canvas& c, float cx, float cy, float r, Colour col, float alpha) {
    // A zero radius would divide by zero below, and callers do pass an alpha of 0 once an effect
    // has faded out.
    if (r <= 0.0f || alpha <= 0.0f) return;
    // The box is not clipped to the canvas, so a disc near an edge hands Blend coordinates outside
    // it.
    for (int y = static_cast<int>(cy - r - 1); y <= static_cast<int>(cy + r + 1); ++y) {
        for (int x = static_cast<int>(cx - r - 1); x <= static_cast<int>(cx + r + 1); ++x) {
            // Distances are measured from the pixel's centre, hence the half, and scaled so that 1
            // is the rim.
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / r;
            if (d >= 1.0f) continue;
            // The fall-off is quadratic and keeps the middle full: halfway out, 75 % of the alpha
            // is left.
            const float a = alpha * (1.0f - d * d);
            c.Blend(x, y, WithAlpha(col, static_cast<uint8_t>(std::clamp(a, 0.0f, 1.0f) * 255.0f)));
        }
    }
}

// Blends a circle outline that is strongest at distance r and fades linearly to nothing `width`
// pixels to either side, so the band is twice `width` across. Unlike Glow it does not clamp, so
// alpha must lie in 0 to 1 and width must be above 0.
void Ring(Canvas& c, float cx, float cy, float r, float width, Colour col, float alpha) {
    for (int y = static_cast<int>(cy - r - width - 1); y <= static_cast<int>(cy + r + width + 1); ++y) {
        for (int x = static_cast<int>(cx - r - width - 1); x <= static_cast<int>(cx + r + width + 1); ++x) {
            const float d = std::fabs(std::hypot(x + 0.5f - cx, y + 0.5f - cy) - r) / width;
            if (d >= 1.0f) continue;
            c.Blend(x, y, WithAlpha(col, static_cast<uint8_t>(alpha * (1.0f - d) * 255.0f)));
        }
    }
}

// Strings glows of radius `width` about one pixel apart, rising from 35 % of the alpha at the
// first point to all of it at the second. The order of the end points therefore decides which end
// looks bright. Neighbouring glows overlap and blend, so the line comes out denser than a single
// glow of that alpha.
void Streak(Canvas& c, float x0, float y0, float x1, float y1, float width, Colour col, float alpha) {
    const int steps = std::max(2, static_cast<int>(std::hypot(x1 - x0, y1 - y0)));
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / steps;
        Glow(c, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width, col, alpha * (0.35f + 0.65f * t));
    }
}

// Draws a jagged line of six capsules. The five inner joints are shifted by up to `jitter` on both
// axes, but the last point is left alone so the bolt ends exactly on its target. One bolt takes
// ten numbers from rng.
void Bolt(Canvas& c, float x0, float y0, float x1, float y1, Rng& rng, Colour col, float jitter) {
    const int segments = 6;
    float px = x0;
    float py = y0;
    for (int i = 1; i <= segments; ++i) {
        const float t = static_cast<float>(i) / segments;
        const float nx = x0 + (x1 - x0) * t + (i < segments ? rng.Range(-jitter, jitter) : 0.0f);
        const float ny = y0 + (y1 - y0) * t + (i < segments ? rng.Range(-jitter, jitter) : 0.0f);
        c.FillCapsule(px, py, nx, ny, 1.0f, 1.0f, col);
        px = nx;
        py = ny;
    }
}

// Three tones of one effect, meant to be layered from the wide outer glow to the small bright
// core.
struct Fx {
    Colour outer;
    Colour mid;
    Colour core;
};

constexpr Fx kFire{{208, 56, 40, 255}, {248, 140, 40, 255}, {255, 236, 150, 255}};
constexpr Fx kFrost{{38, 96, 130, 255}, {120, 200, 230, 255}, {235, 250, 255, 255}};
constexpr Fx kSpark{{100, 160, 255, 255}, {180, 210, 255, 255}, {255, 255, 255, 255}};
constexpr Fx kArcane{{104, 64, 132, 255}, {160, 100, 220, 255}, {230, 210, 255, 255}};
constexpr Fx kHeal{{40, 140, 60, 255}, {100, 210, 110, 255}, {220, 255, 200, 255}};

// An explosion at progress t, from 0 to 1: the two coloured glows widen while the core shrinks,
// and everything fades to nothing at t = 1. The rays draw random angles and lengths, so the caller
// must pass an rng in the same state for each frame if the sparks are to fly straight outward.
void Burst(Canvas& c, const Fx& fx, float t, Rng& rng, int rays) {
    const float cx = c.Width() / 2.0f;
    const float cy = c.Height() / 2.0f;
    const float size = c.Width() * 0.5f;
    const float fade = 1.0f - t;
    Glow(c, cx, cy, size * (0.3f + 0.5f * t), fx.outer, 0.8f * fade);
    Glow(c, cx, cy, size * (0.2f + 0.3f * t), fx.mid, 0.9f * fade);
    Glow(c, cx, cy, size * 0.25f * (1.0f - t * 0.8f), fx.core, fade);
    for (int i = 0; i < rays; ++i) {
        const float a = 2.0f * kPi * i / rays + rng.Range(-0.2f, 0.2f);
        // Before the random factor, a spark travels from 0.25 to 0.95 of the half width.
        const float r = size * (0.25f + 0.7f * t) * rng.Range(0.7f, 1.0f);
        Glow(c, cx + std::cos(a) * r, cy + std::sin(a) * r, std::max(1.5f, size * 0.07f * (1.0f - t * 0.5f)), fx.core, fade);
    }
}

}  // namespace

// The branches are tried from top to bottom and the first match wins, so their order matters: a
// folder naming both "trail" and "frost_projectile" is drawn as a trail. A name that matches none
// ends in the debris code at the bottom.
Canvas PaintEffectFrame(std::string_view folder, int frame, int width, int height) {
    Canvas c(width, height);
    // This generator differs from frame to frame, which suits flicker and lightning. Particles
    // that must be followed across frames have to use `stable` instead.
    Rng rng(SeedOf(folder) + static_cast<uint64_t>(frame) * 7919);
    Rng stable(SeedOf(folder));  // the same particles in every frame
    // Progress runs from 0 at frame 0 to exactly 1 at frame 7, where effects that use 1 - t as
    // their alpha have vanished.
    const float t = frame / 7.0f;
    const float cx = width / 2.0f;
    const float cy = height / 2.0f;
    if (Has(folder, "torch_flame")) {
        // A flickering teardrop standing on the pivot (80 % down).
        const float base = height * 0.8f;
        // The sine repeats after eight frames. Sway is later scaled by u * u, so the foot stays on
        // the pivot and the tip swings furthest.
        const float sway = std::sin(frame * kPi / 4.0f) * 2.0f + rng.Range(-1.0f, 1.0f);
        const float tall = height * (0.5f + 0.08f * std::sin(frame * 1.7f));
        for (int k = 0; k < 12; ++k) {
            const float u = k / 11.0f;
            // The sine term makes the flame bulge a little above its foot: the radius is 0.096 of
            // the width at k = 0, about 0.105 at k = 3 and 0 at the tip, before the 2 pixels added
            // below.
            const float r = width * 0.16f * (1.0f - u) * (0.6f + 0.4f * std::sin((1.0f - u) * kPi));
            Glow(c, cx + sway * u * u, base - tall * u, r + 2.0f, kFire.outer, 0.85f);
        }
        // The inner flame is narrower, a quarter shorter and painted over the outer one, leaving a
        // red rim.
        for (int k = 0; k < 10; ++k) {
            const float u = k / 9.0f;
            Glow(c, cx + sway * u * u * 0.8f, base - tall * 0.75f * u, width * 0.1f * (1.0f - u) + 1.5f, kFire.mid, 0.9f);
        }
        Glow(c, cx, base - tall * 0.15f, width * 0.08f, kFire.core, 1.0f);
        Glow(c, cx + rng.Range(-6, 6), base - tall * rng.Range(0.9f, 1.1f), 1.5f, kFire.core, 0.9f);
        return c;
    }
    if (Has(folder, "self_heal_overlay")) {
        // Swells from nothing to its peak at frames 3 and 4 and back again, so the overlay starts
        // and ends clear.
        const float strength = std::sin(t * kPi) * 0.35f;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const float dx = (x - cx) / cx;
                const float dy = (y - cy) / cy;
                // The tint leaves the middle clear and begins 0.6 of the way to the edges. The top
                // left corner lies at distance 1.41, so v is 0.81 there and the alpha at frame 3
                // is 0.81 * 0.34 * 255, about 70.
                const float v = std::clamp(std::sqrt(dx * dx + dy * dy) - 0.6f, 0.0f, 1.0f);
                c.Set(x, y, WithAlpha(kHeal.mid, static_cast<uint8_t>(v * strength * 255.0f)));
            }
        }
        return c;
    }
    if (Has(folder, "touch_heal")) {
        Ring(c, cx, cy, width * 0.15f + width * 0.25f * t, 2.0f, kHeal.mid, 1.0f - t);
        for (int i = 0; i < 8; ++i) {
            // Drawn from `stable`, so a mote keeps its column and starting height while t lifts it
            // by up to 0.4 of the canvas height.
            const float x = stable.Range(width * 0.2f, width * 0.8f);
            const float y0 = stable.Range(height * 0.5f, height * 0.9f);
            Glow(c, x, y0 - t * height * 0.4f, 3.0f, kHeal.core, 1.0f - t * 0.8f);
        }
        return c;
    }
    if (Has(folder, "trail")) {
        const Fx& fx = Has(folder, "frost") || Has(folder, "crystalline") ? kFrost : kFire;
        const float fade = 1.0f - t;
        // The faint end is on the left and the bright head on the right. The added 0.2 keeps the
        // trail visible even at frame 7, when fade is 0.
        Streak(c, width * 0.1f, cy, width * 0.85f, cy, height * 0.12f * fade + 2.0f, fx.outer, 0.6f * fade + 0.2f);
        Streak(c, width * 0.3f, cy, width * 0.85f, cy, height * 0.06f + 1.0f, fx.core, 0.8f * fade + 0.2f);
        if (Has(folder, "crystalline"))
            for (int i = 0; i < 5; ++i) {
                const float x = stable.Range(width * 0.15f, width * 0.8f);
                const float y = cy + stable.Range(-height * 0.2f, height * 0.2f);
                // Points are given as a flat list of x, y pairs; these four make a diamond 4 wide
                // and 6 tall.
                c.FillPolygon({x, y - 3, x + 2, y, x, y + 3, x - 2, y}, WithAlpha(kFrost.core, static_cast<uint8_t>(255 * fade)));
            }
        return c;
    }
    if (Has(folder, "fireball_core") || Has(folder, "frost_projectile") || Has(folder, "electrical_projectile")) {
        const Fx& fx = Has(folder, "fire") ? kFire : (Has(folder, "frost") ? kFrost : kSpark);
        // The glow breathes by 10 % over eight frames. There is no fade here, as the projectile
        // has to stay visible for the whole cycle.
        const float pulse = 1.0f + 0.1f * std::sin(frame * kPi / 4.0f);
        Glow(c, cx, cy, width * 0.42f * pulse, fx.outer, 0.7f);
        Glow(c, cx, cy, width * 0.3f * pulse, fx.mid, 0.9f);
        Glow(c, cx, cy, width * 0.16f, fx.core, 1.0f);
        if (Has(folder, "electrical"))
            for (int i = 0; i < 3; ++i) {
                // New angles in each frame make the lightning jump about instead of turning with
                // the ball.
                const float a = rng.Range(0.0f, 2.0f * kPi);
                Bolt(c, cx, cy, cx + std::cos(a) * width * 0.45f, cy + std::sin(a) * width * 0.45f, rng, kSpark.core, 3.0f);
            }
        if (Has(folder, "frost"))
            for (int i = 0; i < 6; ++i) {
                const float a = 2.0f * kPi * i / 6.0f + frame * 0.2f;
                // A triangle with its point near the centre and its broad end outward; the ring of
                // six turns by 0.2 radians per frame.
                c.FillPolygon({cx + std::cos(a) * width * 0.1f, cy + std::sin(a) * width * 0.1f, cx + std::cos(a + 0.2f) * width * 0.38f,
                               cy + std::sin(a + 0.2f) * width * 0.38f, cx + std::cos(a - 0.2f) * width * 0.38f, cy + std::sin(a - 0.2f) * width * 0.38f},
                              WithAlpha(kFrost.core, 220));
            }
        return c;
    }
    if (Has(folder, "release_flash") || Has(folder, "frost_release") || Has(folder, "casting_pulse")) {
        // With neither word in the name, as in a bare "casting_pulse", the arcane colours are
        // used.
        const Fx& fx = Has(folder, "fire") ? kFire : (Has(folder, "frost") ? kFrost : kArcane);
        const float fade = 1.0f - t;
        Glow(c, cx, cy, width * (0.2f + 0.25f * t), fx.core, fade);
        Ring(c, cx, cy, width * (0.1f + 0.35f * t), 3.0f, fx.mid, fade);
        if (Has(folder, "casting")) Ring(c, cx, cy, width * (0.05f + 0.2f * t), 2.0f, fx.core, fade);
        return c;
    }
    if (Has(folder, "impact_burst") || Has(folder, "frost_impact") || Has(folder, "arcane_bolt_impact")) {
        const Fx& fx = Has(folder, "fire") ? kFire : (Has(folder, "frost") ? kFrost : kArcane);
        // Takes `stable` so that the ten sparks keep their directions from frame to frame.
        Burst(c, fx, t, stable, 10);
        if (Has(folder, "frost"))
            for (int i = 0; i < 6; ++i) {
                const float a = 2.0f * kPi * i / 6.0f;
                const float r = width * (0.15f + 0.3f * t);
                const uint8_t alpha = static_cast<uint8_t>(230 * (1.0f - t));
                // A four-cornered shard: its inner point at 0.4 r, its widest part at r and its
                // outer tip at 1.3 r. As r grows with t the shard lengthens while moving outward.
                c.FillPolygon({cx + std::cos(a) * r * 0.4f, cy + std::sin(a) * r * 0.4f, cx + std::cos(a + 0.12f) * r, cy + std::sin(a + 0.12f) * r,
                               cx + std::cos(a) * r * 1.3f, cy + std::sin(a) * r * 1.3f, cx + std::cos(a - 0.12f) * r, cy + std::sin(a - 0.12f) * r},
                              WithAlpha(kFrost.core, alpha));
            }
        return c;
    }
    if (Has(folder, "electrical_sparks") || Has(folder, "electrical_impact")) {
        const float fade = 1.0f - t;
        Glow(c, cx, cy, width * 0.3f * fade + 1.0f, kSpark.mid, fade);
        const int bolts = Has(folder, "impact") ? 6 : 3;
        for (int i = 0; i < bolts; ++i) {
            const float a = rng.Range(0.0f, 2.0f * kPi);
            // Bolts reach from 0.225 of the width at the start to 0.45 at the end, so the
            // discharge spreads as it fades.
            const float r = width * 0.45f * (0.5f + 0.5f * t);
            Bolt(c, cx, cy, cx + std::cos(a) * r, cy + std::sin(a) * r, rng, WithAlpha(kSpark.core, static_cast<uint8_t>(255 * fade)), width * 0.06f);
        }
        return c;
    }
    if (Has(folder, "non_graphic_hit")) {
        const float fade = 1.0f - t;
        const float px = width * 15.0f / 31.0f;
        const float py = height * 17.0f / 31.0f;
        Glow(c, px, py, width * 0.35f * (0.5f + t), Colour{255, 255, 255, 255}, fade);
        for (int i = 0; i < 4; ++i) {
            // Four diagonals, starting at 45 degrees. The streaks run outward from the hit point,
            // which makes their tips the brightest part.
            const float a = kPi / 4.0f + kPi / 2.0f * i;
            Streak(c, px, py, px + std::cos(a) * width * 0.45f * (0.4f + t), py + std::sin(a) * height * 0.45f * (0.4f + t), 1.2f, Colour{255, 220, 200, 255}, fade);
        }
        return c;
    }
    // Debris bursts: chips, splinters, sparks or dust thrown out from the pivot.
    Colour debris{134, 136, 128, 255};
    // These defaults give grey chips thrown from the canvas centre, and they stand for a folder
    // naming neither wood, metal nor dust.
    float pieceSize = 2.5f;
    bool streaks = false;
    bool dust = false;
    float px = cx;
    float py = cy;
    if (Has(folder, "wood")) {
        debris = {142, 100, 58, 255};
        streaks = true;
        px = width * 32.0f / 63.0f;
        py = height * 34.0f / 63.0f;
    } else if (Has(folder, "metal")) {
        debris = {255, 236, 150, 255};
        streaks = true;
        pieceSize = 1.5f;
    } else if (Has(folder, "dust")) {
        debris = {166, 120, 72, 255};
        dust = true;
        px = width * 32.0f / 63.0f;
        py = height * 38.0f / 63.0f;
    }
    const float fade = 1.0f - t;
    for (int i = 0; i < 14; ++i) {
        const float a = stable.Range(0.0f, 2.0f * kPi);
        const float speed = stable.Range(0.4f, 1.0f) * width * 0.45f;
        // A piece starts 15 % along its path and ends at its full distance. In a picture 64 wide,
        // the fastest goes from about 4.3 to 28.8 pixels.
        const float r = speed * (0.15f + 0.85f * t);
        const float x = px + std::cos(a) * r;
        const float y = py + std::sin(a) * r;
        // The lower bound keeps the conversion valid if a frame past 7 makes fade negative.
        const uint8_t alpha = static_cast<uint8_t>(255 * std::max(0.0f, fade));
        if (dust) {
            Glow(c, x, y, width * (0.08f + 0.12f * t), debris, 0.6f * fade);
        } else if (streaks) {
            // The thin end points back toward the origin, so the piece seems to fly away from it.
            c.FillCapsule(x, y, x - std::cos(a) * 4.0f, y - std::sin(a) * 4.0f, pieceSize * 0.5f, 0.3f, WithAlpha(debris, alpha));
        } else {
            c.FillPolygon({x - pieceSize, y, x, y - pieceSize, x + pieceSize, y + 0.5f, x, y + pieceSize}, WithAlpha(debris, alpha));
        }
    }
    return c;
}

namespace {

// One lobe of a cloud: an ellipse, cut flat at the cloud's base row.
struct Puff {
    // Centre and radii are in texels of the 128 x 128 cloud canvas, with y growing downward.
    float x;
    float y;
    float rx;
    float ry;
    float base;
    float shade;  // the height of the cloud's shaded underside above its base
};

// A heaped cloud standing on a flat base: a row of puffs along the base and
// a crown of smaller ones over the middle, so the outline is broad and
// lumpy rather than a disc.
void AddHeap(std::vector<Puff>& puffs, float cx, float base, float width, float height, Rng& rng) {
    const float shade = std::max(2.0f, height * 0.22f);
    // Flat, wide clouds get more puffs along the base. A heap 32 wide and 17 high gives 32 / 6.8,
    // so 4 puffs with a basic radius of 32 / 5 = 6.4. The minimum of 3 also keeps row - 1 from
    // being zero below.
    const int row = std::max(3, static_cast<int>(width / (height * 0.4f)));
    const float r = width / (row + 1.0f);
    for (int k = 0; k < row; ++k) {
        const float u = k / (row - 1.0f) * 2.0f - 1.0f;
        const float rk = r * rng.Range(0.8f, 1.2f) * (1.0f - 0.3f * u * u);
        // The centre is moved inward by the puff's own radius, so the end puffs just touch the
        // cloud's full width. Puffs may reach below the base; the painter cuts them off there.
        puffs.push_back({cx + u * (width * 0.5f - rk), base - rk * 0.5f - rng.Range(0.0f, height * 0.15f), rk, rk * 0.8f, base, shade});
    }
    // At least two, because the spacing below divides by crown - 1.
    const int crown = std::max(2, row * 2 / 3);
    const float peak = rng.Range(-0.15f, 0.15f);  // where the crown stands highest
    for (int k = 0; k < crown; ++k) {
        const float u = (k / (crown - 1.0f) * 2.0f - 1.0f) * 0.4f + rng.Range(-0.06f, 0.06f);
        const float rk = r * rng.Range(0.9f, 1.25f);
        const float top = base - height * rng.Range(0.85f, 1.0f) * (1.0f - 0.6f * std::fabs(u - peak));
        const float x = cx + u * width * 0.5f;
        // The centre lies one vertical radius below `top`, so the lobe's upper edge is exactly at
        // that height.
        puffs.push_back({x, top + rk * 0.8f, rk, rk * 0.8f, base, shade});
        // Small knobs on the crown's shoulders make the outline cauliflower.
        for (int side : {-1, 1}) {
            if (rng.Unit() < 0.35f) continue;
            const float rs = rk * rng.Range(0.4f, 0.6f);
            puffs.push_back({x + side * rk * rng.Range(0.5f, 0.8f), top + rk * 0.45f, rs, rs * 0.85f, base, shade});
        }
    }
}

// A long low bank: flattened lobes strung along a line.
void AddBank(std::vector<Puff>& puffs, float cx, float cy, float width, float height, Rng& rng) {
    // Longer banks get more lobes, but never fewer than three, as n - 1 is a divisor below. The
    // banks laid out here all come to three, for example 52 / 15.4 = 3.37.
    const int n = std::max(3, static_cast<int>(width / (height * 1.4f)));
    for (int k = 0; k < n; ++k) {
        const float u = k / (n - 1.0f) * 2.0f - 1.0f;
        const float rx = width / n * rng.Range(0.9f, 1.3f);
        // The lobes at both ends are 45 % flatter than one in the middle, so the bank tapers.
        const float ry = height * 0.5f * rng.Range(0.6f, 1.0f) * (1.0f - 0.45f * u * u);
        puffs.push_back({cx + u * (width * 0.5f - rx * 0.7f), cy + rng.Range(-1.0f, 1.0f), rx, ry, cy + height * 0.35f, height * 0.4f});
    }
}

struct CloudLayout {
    std::vector<Puff> puffs;
};

// The ten clouds differ in kind and size, so the sky mixes small fair-weather
// heaps, pairs and flocks, and low banks. A sprite spans most
// of the view's height, so even the largest heap fills only half of it and
// most far less.
CloudLayout LayoutCloud(int index, Rng& rng) {
    CloudLayout l;
    // Indices from 10 on repeat the kinds, but the caller seeds rng from the full index, so their
    // lobes differ in detail. The positions are tied to a canvas of 128 texels.
    switch (index % 10) {
        case 0: AddHeap(l.puffs, 64, 74, 52, 26, rng); break;
        case 1:
            AddHeap(l.puffs, 48, 66, 28, 14, rng);
            AddHeap(l.puffs, 82, 74, 22, 11, rng);
            break;
        case 2:
            AddBank(l.puffs, 64, 70, 52, 11, rng);
            AddHeap(l.puffs, 56, 70, 26, 12, rng);
            break;
        case 3: AddHeap(l.puffs, 64, 72, 32, 17, rng); break;
        case 4:
            AddHeap(l.puffs, 40, 64, 20, 10, rng);
            AddHeap(l.puffs, 66, 74, 28, 14, rng);
            AddHeap(l.puffs, 90, 60, 16, 8, rng);
            break;
        case 5: AddHeap(l.puffs, 64, 88, 72, 40, rng); break;
        // The angle advances by 2.4 radians per heap, which scatters the seven around the centre
        // instead of lining them up.
        case 6:
            // A loose flock of little heaps.
            for (int k = 0; k < 7; ++k)
                AddHeap(l.puffs, 64 + std::cos(k * 2.4f) * rng.Range(12.0f, 36.0f), 70 + std::sin(k * 2.4f) * rng.Range(5.0f, 14.0f),
                        rng.Range(12.0f, 18.0f), rng.Range(5.0f, 8.0f), rng);
            break;
        case 7:
            AddBank(l.puffs, 64, 72, 44, 10, rng);
            AddHeap(l.puffs, 58, 68, 30, 15, rng);
            break;
        case 8:
            AddHeap(l.puffs, 50, 62, 20, 10, rng);
            AddBank(l.puffs, 70, 78, 40, 8, rng);
            break;
        default: AddHeap(l.puffs, 64, 78, 60, 28, rng); break;
    }
    return l;
}

}  // namespace

Canvas PaintCloudSprite(int index) {
    // Drawn with nearest texels, tinted by the sky's cloud colour and blended
    // by its weather weight, then reduced to the palette. So every texel is
    // either fully opaque or clear (an alpha ramp would band into rings once
    // the night tint darkens it), soft edges are an ordered screen, and the
    // body is three flat tones: a lit crown, the body and a cool underside.
    constexpr int kSize = 128;
    constexpr Colour kLit{252, 250, 242, 255};
    constexpr Colour kBody{228, 226, 218, 255};
    constexpr Colour kUnder{194, 198, 208, 255};
    Canvas c(kSize, kSize);
    Rng rng(SeedOf("cloud") + static_cast<uint64_t>(index) * 131);
    const CloudLayout layout = LayoutCloud(index, rng);
    // The edge noise has its own seed and takes nothing from rng, so changing the layout draws
    // leaves the noise pattern as it was.
    const uint64_t seed = SeedOf("cloud edge") + static_cast<uint64_t>(index);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float px = x + 0.5f;
            const float py = y + 0.5f;
            // The field is positive inside a lobe and 0 on its outline. Starting at -1 keeps
            // texels a little outside as candidates, which lets the noise push the edge outward as
            // well as inward.
            float field = -1.0f;
            const Puff* top = nullptr;
            for (const Puff& p : layout.puffs) {
                const float dx = (px - p.x) / p.rx;
                const float dy = (py - p.y) / p.ry;
                // The second term makes the flat bottom: it is 0 at the base row, negative below
                // it and reaches 1 two texels above.
                const float inside = std::min(1.0f - dx * dx - dy * dy, (p.base - py) / 2.0f);
                // The strongest lobe wins and later supplies the shading. The order of the list
                // matters only for ties, which go to the earlier lobe.
                if (inside > field) {
                    field = inside;
                    top = &p;
                }
            }
            if (top == nullptr) continue;
            // Broad ragged edges: low-frequency noise only, no speckle.
            field += (TileFbm(px, py, kSize, kSize, 6, 2, seed) - 0.5f) * 0.5f;
            if (field <= 0.0f) continue;
            const float threshold = DitherThreshold(x, y);
            // Texels with a field of 0.35 or more count as fully covered. Below that the share
            // falls, so at 0.175 a texel is kept only where the dither threshold is at most 0.5.
            const float cover = std::min(field / 0.35f, 1.0f);
            if (cover < threshold) continue;
            // Light from above: each lobe's upper side is lit, the cloud's
            // lower third is in its own shade.
            const float ny = (py - top->y) / top->ry;
            const float nx = (px - top->x) / top->rx;
            // Without noise and dither, a lobe's top (ny = -1) has light 1.3 and level 2.6 and is
            // lit; its centre has 0.6 and 1.2 and shows the body tone; its bottom has -0.1 and
            // falls to the underside tone. Inside the shaded zone 0.6 is taken off, so even a
            // lobe's top only reaches level 1.4, the body tone.
            float light = 0.6f - 0.7f * ny - 0.1f * nx;
            if (py > top->base - top->shade) light -= 0.6f;
            light += (TileFbm(px, py, kSize, kSize, 12, 2, seed + 7) - 0.5f) * 0.2f;
            // The dither threshold shifts the level slightly, so neighbouring tones interlock
            // instead of meeting in a hard line.
            const float level = light * 2.0f + (threshold - 0.5f) * 0.3f;
            const Colour tone = level >= 1.5f ? kLit : (level >= 0.5f ? kBody : kUnder);
            c.Set(x, y, tone);
        }
    }
    return c;
}

Canvas PaintStarSprite(int set, int frame, int size) {
    Canvas c(size, size);
    // Brightness swings between 0.3 and 1 over eight frames: set 0 is brightest at frame 0 and
    // dimmest at frame 4. The set number shifts the phase so that different sets do not blink
    // together.
    const float twinkle = 0.65f + 0.35f * std::cos((frame + set * 0.7f) * kPi / 4.0f);
    const float cx = size / 2.0f;
    const float cy = size / 2.0f;
    const Colour tint = set % 3 == 0 ? Colour{255, 244, 220, 255} : (set % 3 == 1 ? Colour{220, 232, 255, 255} : Colour{255, 255, 255, 255});
    Glow(c, cx, cy, size * 0.22f, tint, twinkle);
    c.FillRect(static_cast<int>(cx) - 1, static_cast<int>(cy) - 1, 2, 2, WithAlpha(tint, static_cast<uint8_t>(255 * twinkle)));
    const float arm = size >= 32 ? size * 0.42f : size * 0.3f;
    for (int k = 0; k < 4; ++k) {
        const float a = kPi / 2.0f * k;
        // Drawn from the tip to the centre, because Streak is faintest at its first point. The
        // arms also shorten as the star dims.
        Streak(c, cx + std::cos(a) * arm * twinkle, cy + std::sin(a) * arm * twinkle, cx, cy, 0.8f, tint, 0.5f * twinkle);
    }
    return c;
}

Canvas PaintUnderwaterFrame(std::string_view animation, int frame, const Palette& p) {
    const bool bubbles = animation.starts_with("bubbles");
    const int size = bubbles ? 32 : 64;
    Canvas c(size, size);
    // One generator state for all frames of an animation keeps plants and bubbles the same shape
    // while only their phase moves.
    Rng stable(SeedOf(animation));
    const float phase = frame * kPi / 4.0f;
    if (bubbles) {
        const int count = Has(animation, "sparse") ? 4 : (Has(animation, "burst") ? 10 : 7);
        for (int i = 0; i < count; ++i) {
            const float x = stable.Range(8.0f, 24.0f);
            const float r = Has(animation, "large") ? stable.Range(2.0f, 4.0f) : stable.Range(1.0f, 2.5f);
            // Height above the bottom row, rising 4 pixels per frame and wrapping at 32, so frame
            // 8 would equal frame 0. A bubble at 30 is at 2 one frame later.
            const float y = std::fmod(stable.Range(0.0f, 32.0f) + frame * 4.0f, 32.0f);
            const float wob = Has(animation, "wobble") ? std::sin(phase + i) * 2.0f : 0.0f;
            c.FillCircle(x + wob, 31.0f - y, r, p["Pale Sky"]);
            c.FillCircle(x + wob - r * 0.3f, 31.0f - y - r * 0.3f, std::max(0.6f, r * 0.35f), p["Candle White"]);
        }
        c.BinaryAlpha();
        return c;
    }
    // Later matches replace earlier ones, so a name with both "red" and "coral" gets the coral
    // colours.
    Ramp green = MakeRamp(p, "Pine Shadow", "Fir", "Moor Grass");
    if (Has(animation, "red")) green = MakeRamp(p, "Dried Blood", "Blood", "Crimson");
    if (Has(animation, "olive")) green = MakeRamp(p, "Moss Shadow", "Moor Grass", "Dry Heath");
    if (Has(animation, "rust")) green = MakeRamp(p, "Dark Loam", "Saddle", "Sandstone");
    if (Has(animation, "coral")) green = MakeRamp(p, "Blood", "Banner Rose", "Lilac Glow");
    const bool radial = Has(animation, "anemone") || Has(animation, "coral") || Has(animation, "fan");
    const int fronds = radial ? 9 : (Has(animation, "sparse") || Has(animation, "wiry") ? 3 : 5);
    const float tall = Has(animation, "short") || Has(animation, "low") ? 26.0f : 56.0f;
    for (int i = 0; i < fronds; ++i) {
        // Radial kinds fan nine fronds from one root, 0.25 radians apart and up to 1 radian to
        // either side. The others stand in a row 5 pixels apart and lean only slightly.
        const float spread = radial ? (i - (fronds - 1) / 2.0f) * 0.25f : (i - (fronds - 1) / 2.0f) * 0.08f;
        const float baseX = 32.0f + (radial ? 0.0f : (i - (fronds - 1) / 2.0f) * 5.0f);
        const float h = tall * stable.Range(0.7f, 1.0f);
        const float sway = std::sin(phase + i * 0.9f) * (radial ? 2.0f : 5.0f);
        const float width = Has(animation, "ribbon") || Has(animation, "blade") || Has(animation, "wide") ? 3.0f : 2.0f;
        float px = baseX;
        float py = 63.0f;
        for (int s = 1; s <= 6; ++s) {
            const float u = s / 6.0f;
            // Sway grows with the square of the height, so the root stays fixed and the tip moves
            // most.
            const float nx = baseX + std::sin(spread) * h * u + sway * u * u;
            const float ny = 63.0f - std::cos(spread) * h * u;
            // Widths taper so that the segments join smoothly: with u = 0.5 this one ends at 0.75
            // of the width and the next begins at about 0.77. The third and sixth segments take
            // the other tone, as banding.
            c.FillCapsule(px, py, nx, ny, width * (1.1f - 0.5f * u), width * (1.0f - 0.5f * u), green.Tone(s % 3 == 0 ? 2 : 1));
            px = nx;
            py = ny;
        }
        // After the loop px and py hold the frond's tip.
        if (Has(animation, "bladder")) c.FillCircle(px, py, 2.5f, green.light);
        if (radial) c.FillCircle(px, py, 2.0f, green.light);
    }
    c.BinaryAlpha();
    c.Outline(p["Deep Sea"]);
    return c;
}

Canvas PaintRidingOverlay(const Palette& p) {
    Canvas c(640, 360);
    const Ramp coat = MakeRamp(p, "Dark Loam", "Oak Bark", "Saddle");
    const Ramp mane = MakeRamp(p, "Abyss", "Peat", "Dark Loam");
    const Ramp leather = MakeRamp(p, "Peat", "Dried Blood", "Blood");
    // The neck rises from the bottom edge toward the head, seen from the saddle.
    c.FillPolygon({250, 360, 390, 360, 362, 250, 346, 200, 294, 200, 278, 250}, coat.mid);
    // The light and dark strips lie over the middle tone painted before them and model the neck as
    // lit from the left, so they must come after it.
    c.FillPolygon({250, 360, 290, 360, 300, 250, 294, 200, 278, 250}, coat.light);
    c.FillPolygon({360, 360, 390, 360, 362, 250, 352, 220, 340, 300}, coat.dark);
    // The head: wide between the ears, narrowing toward the muzzle beyond.
    c.FillEllipse(320, 196, 42, 26, coat.mid);
    c.FillEllipse(306, 190, 16, 12, coat.light);
    c.FillEllipse(320, 172, 20, 16, coat.dark);
    // Ears.
    c.FillPolygon({282, 188, 296, 186, 286, 148}, coat.mid);
    c.FillPolygon({344, 186, 358, 188, 354, 148}, coat.mid);
    c.FillPolygon({286, 184, 292, 184, 288, 160}, coat.dark);
    c.FillPolygon({348, 184, 354, 184, 352, 160}, coat.dark);
    // Mane down the middle of the neck.
    for (int y = 206; y < 360; y += 6) {
        const float x = 320.0f + std::sin(y * 0.09f) * 6.0f;
        // Tufts are 10 high but 6 apart, so they overlap without gaps. Stepping y by 6 raises y /
        // 6 by one, which alternates the two tones.
        c.FillEllipse(x, static_cast<float>(y), 12, 5, (y / 6) % 2 ? mane.mid : mane.light);
    }
    // Bridle and reins.
    c.FillRect(282, 204, 76, 5, leather.mid);
    c.FillCircle(284, 206, 4, p["Brass"]);
    c.FillCircle(356, 206, 4, p["Brass"]);
    // The reins run from the brass rings to the bottom edge, ending 10 pixels outside the neck on
    // both sides.
    c.FillCapsule(284, 208, 240, 360, 3, 3, leather.dark);
    c.FillCapsule(356, 208, 400, 360, 3, 3, leather.dark);
    c.Outline(p["Abyss"]);
    return c;
}

}  // namespace vantrel::assetgen
