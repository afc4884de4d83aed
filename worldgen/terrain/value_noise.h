#pragma once

#include <cstdint>

#include "core/math/hash.h"

namespace vantrel {

// Seed tags of the macro terrain, each XORed into a seed before mixing.
inline constexpr uint64_t kTagCoast001 = TagValue("COAST001");
inline constexpr uint64_t kTagHills001 = TagValue("HILLS001");
inline constexpr uint64_t kTagSeabed = TagValue("SEABED");
inline constexpr uint64_t kTagRidge = TagValue("RIDGE");
inline constexpr uint64_t kTagPocket = TagValue("POCKET");
inline constexpr uint64_t kTagBays = TagValue("BAYS");
inline constexpr uint64_t kTagInle = TagValue("INLE");

// 2-D lattice value noise in [-1, 1): lattice values come from
// TileHash(salt, (i, j)), blended with smoothstep weights. Pure, double
// precision, identical on every machine.
double ValueNoise(uint64_t salt, double x, double y);

// ValueNoise for runs of nearby samples with one salt: the lattice corners
// are kept until a sample falls in another lattice cell. Same results as
// ValueNoise. Not shared between threads.
class ValueNoiseRun {
public:
    explicit ValueNoiseRun(uint64_t salt);
    double Sample(double x, double y);

private:
    uint64_t saltMix_;
    int64_t ix_ = 0;
    int64_t iy_ = 0;
    bool valid_ = false;
    double v00_ = 0.0, v10_ = 0.0, v01_ = 0.0, v11_ = 0.0;
};

// The landform's variant: lattice numbers truncated to 32 bits, fractions
// clamped to [0, 1], blends written as a (1 - s) + b s.
double LandformValueNoise(uint64_t salt, double x, double y);

// The version-1 coast mask in [0, 1] at mask coordinates x, z in [-1, 1]:
// a noisy island whose coast lies near radius 0.6875, and sea within 0.04 of
// the border.
double IslandMask(uint64_t salt, double x, double z);

// IslandMask for runs of nearby samples with one salt (see ValueNoiseRun).
class IslandMaskRun {
public:
    explicit IslandMaskRun(uint64_t salt);
    double Sample(double x, double z);

private:
    ValueNoiseRun q1_, q2_, q3_, q4_;
};

// t^2 (3 - 2t).
inline double SmoothStep01(double t) { return t * t * (3.0 - 2.0 * t); }

}  // namespace vantrel
