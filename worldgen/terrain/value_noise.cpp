/*
 * Makes smooth noise by hashing the corners of a unit lattice and blending between them, then
 * combines four octaves of it into an island mask that falls to 0 at sea. The plain functions keep
 * no state. The Run classes remember the corners of their last cell, so neighbouring samples skip
 * the hashing yet give the same values, because both forms share the hashing, blending and coast
 * code.
 */
#include "worldgen/terrain/value_noise.h"

#include <algorithm>
#include <cmath>

#include "core/math/tile_data.h"

namespace vantrel {
namespace {

// TileHash(salt, (i, j)) with the salt's mix done once per call; identical
// to core's TileHash.
struct LatticeRow {
    uint64_t seedMix;
    double Value(uint64_t ix, uint64_t iy) const {
        return 2.0 * UnitFromHash(HashMix64(HashMix64(seedMix ^ ix) ^ iy)) - 1.0;
    }
};

// The four corners of the lattice cell at (ix, iy), sharing the x mixes.
struct Corners {
    double v00, v10, v01, v11;
};

// Mixing each x once and then combining it with both y values takes six hash mixes instead of
// eight. Negative indices wrap to unsigned the same way each time, so a corner has one value
// whichever cell asks for it.
Corners CornersOf(uint64_t s, int64_t ix, int64_t iy) {
    const uint64_t hx0 = HashMix64(s ^ static_cast<uint64_t>(ix));
    const uint64_t hx1 = HashMix64(s ^ static_cast<uint64_t>(ix + 1));
    const uint64_t y0 = static_cast<uint64_t>(iy);
    const uint64_t y1 = static_cast<uint64_t>(iy + 1);
    auto v = [](uint64_t h) { return 2.0 * UnitFromHash(HashMix64(h)) - 1.0; };
    return {v(hx0 ^ y0), v(hx1 ^ y0), v(hx0 ^ y1), v(hx1 ^ y1)};
}

Corners CornersAt(uint64_t salt, int64_t ix, int64_t iy) { return CornersOf(HashMix64(salt ^ kTagWorldV1), ix, iy); }

double Blend(const Corners& c, double fx, double fy) {
    // The weight 3t^2 - 2t^3 is flat at 0 and 1, so the noise has no creases along cell borders;
    // fx = 0.25 gives 0.15625.
    const double sx = fx * fx * (3.0 - 2.0 * fx);
    const double sy = fy * fy * (3.0 - 2.0 * fy);
    const double a = c.v00 + (c.v10 - c.v00) * sx;
    const double b = c.v01 + (c.v11 - c.v01) * sx;
    return a + (b - a) * sy;
}

}  // namespace

double ValueNoise(uint64_t salt, double x, double y) {
    // Floor keeps the fraction in the cell for negative input: x = -0.25 gives ix = -1 and fx =
    // 0.75.
    const double fx0 = std::floor(x);
    const double fy0 = std::floor(y);
    const int64_t ix = static_cast<int64_t>(fx0);
    const int64_t iy = static_cast<int64_t>(fy0);
    const double fx = x - static_cast<double>(ix);
    const double fy = y - static_cast<double>(iy);
    return Blend(CornersAt(salt, ix, iy), fx, fy);
}

ValueNoiseRun::ValueNoiseRun(uint64_t salt) : saltMix_(HashMix64(salt ^ kTagWorldV1)) {}

double ValueNoiseRun::Sample(double x, double y) {
    const int64_t ix = static_cast<int64_t>(std::floor(x));
    const int64_t iy = static_cast<int64_t>(std::floor(y));
    // Without valid_ the first call could take unset corners for those of its cell. Sampling order
    // changes only the speed, but Sample writes these fields, so threads must not share an
    // instance.
    if (!valid_ || ix != ix_ || iy != iy_) {
        const Corners c = CornersOf(saltMix_, ix, iy);
        v00_ = c.v00;
        v10_ = c.v10;
        v01_ = c.v01;
        v11_ = c.v11;
        ix_ = ix;
        iy_ = iy;
        valid_ = true;
    }
    return Blend({v00_, v10_, v01_, v11_}, x - static_cast<double>(ix), y - static_cast<double>(iy));
}

double LandformValueNoise(uint64_t salt, double x, double y) {
    const int32_t ix = static_cast<int32_t>(std::floor(x));
    const int32_t iy = static_cast<int32_t>(std::floor(y));
    const double fx = std::clamp(x - static_cast<double>(ix), 0.0, 1.0);
    const double fy = std::clamp(y - static_cast<double>(iy), 0.0, 1.0);
    const Corners c = CornersAt(salt, ix, iy);
    const double sx = (3.0 - 2.0 * fx) * fx * fx;
    const double sy = (3.0 - 2.0 * fy) * fy * fy;
    // The same blend as Blend, but written as a weighted sum, so its last bits can differ;
    // swapping one for the other may alter results slightly.
    const double a = c.v10 * sx + c.v00 * (1.0 - sx);
    const double b = c.v11 * sx + c.v01 * (1.0 - sx);
    return a * (1.0 - sy) + b * sy;
}

namespace {

// The coast from the four noise octaves at (x, z).
double IslandFromNoise(double x, double z, double q1, double q2, double q3, double q4) {
    const double d = std::hypot(1.04 * x, 0.96 * z);
    const double r = (0.004 * q4 + 0.012 * q3) + (0.045 * q2 + (0.19 * q1 + d));
    // The coast is centred on r = 0.6875: the ramp is 1 at 0.665 and 0 at 0.71. Positive noise
    // raises r and pulls the coast inward.
    const double w = std::clamp((0.6875 - r) / 0.045 + 0.5, 0.0, 1.0);
    // Fades the land out between 0.86 and 0.96 from the centre on the larger axis, so beyond that
    // the mask is 0 whatever the noise.
    const double e = std::clamp((0.96 - std::max(std::fabs(x), std::fabs(z))) / 0.1, 0.0, 1.0);
    return SmoothStep01(e) * SmoothStep01(w);
}

}  // namespace

double IslandMask(uint64_t salt, double x, double z) {
    return IslandFromNoise(x, z, ValueNoise(salt, 2.3 * x + 7.0, 2.3 * z + 9.0),
                           ValueNoise(salt ^ 0x7bull, 5.0 * x + 7.0, 5.0 * z + 9.0),
                           ValueNoise(salt ^ kTagBays, 18.0 * x + 31.0, 18.0 * z + 17.0),
                           ValueNoise(salt ^ kTagInle, 39.0 * x + 19.0, 39.0 * z + 43.0));
}

IslandMaskRun::IslandMaskRun(uint64_t salt)
    : q1_(salt), q2_(salt ^ 0x7bull), q3_(salt ^ kTagBays), q4_(salt ^ kTagInle) {}

double IslandMaskRun::Sample(double x, double z) {
    // Salts, scales and offsets must match IslandMask octave by octave, or the two would draw
    // different coasts.
    return IslandFromNoise(x, z, q1_.Sample(2.3 * x + 7.0, 2.3 * z + 9.0), q2_.Sample(5.0 * x + 7.0, 5.0 * z + 9.0),
                           q3_.Sample(18.0 * x + 31.0, 18.0 * z + 17.0), q4_.Sample(39.0 * x + 19.0, 39.0 * z + 43.0));
}

}  // namespace vantrel
