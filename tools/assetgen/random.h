#pragma once

#include <cmath>
#include <cstdint>
#include <string_view>

namespace vantrel::assetgen {

// FNV-1a 64 of a file's relative path: every file draws from its own stream,
// so adding or changing one file never changes another.
constexpr uint64_t SeedOf(std::string_view text) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (char c : text) {
        h ^= static_cast<uint8_t>(c);
        h *= 0x100000001b3ull;
    }
    return h;
}

// SplitMix64: a small, fast, well-mixed stream.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    float Unit() { return static_cast<float>(Next() >> 40) * (1.0f / 16777216.0f); }
    float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
    int Int(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<uint64_t>(n)); }

private:
    uint64_t state_;
};

// Lattice value in [0, 1) of integer point (x, y) for a seed.
inline float LatticeValue(int x, int y, uint64_t seed) {
    uint64_t h = seed ^ (static_cast<uint64_t>(static_cast<uint32_t>(x)) * 0x9E3779B97F4A7C15ull) ^
                 (static_cast<uint64_t>(static_cast<uint32_t>(y)) * 0xC2B2AE3D27D4EB4Full);
    h = (h ^ (h >> 31)) * 0xBF58476D1CE4E5B9ull;
    h = (h ^ (h >> 29)) * 0x94D049BB133111EBull;
    h ^= h >> 32;
    return static_cast<float>(h & 0xFFFFFF) * (1.0f / 16777216.0f);
}

// Smooth value noise over a lattice that repeats every `period` cells in both
// directions, sampled at (u, v) in cell units. In [0, 1).
inline float PeriodicNoise(float u, float v, int period, uint64_t seed) {
    const float fu = std::floor(u);
    const float fv = std::floor(v);
    const int x0 = static_cast<int>(fu);
    const int y0 = static_cast<int>(fv);
    float tu = u - fu;
    float tv = v - fv;
    tu = tu * tu * (3.0f - 2.0f * tu);
    tv = tv * tv * (3.0f - 2.0f * tv);
    auto at = [&](int x, int y) {
        return LatticeValue(((x % period) + period) % period, ((y % period) + period) % period, seed);
    };
    const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * tu;
    const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * tu;
    return a + (b - a) * tv;
}

// Fractal sum of periodic noise for a picture of w x h pixels that tiles:
// octave k has 2^k x `cells` lattice cells across the picture. In [0, 1).
inline float TileFbm(float x, float y, int w, int h, int cells, int octaves, uint64_t seed) {
    float sum = 0.0f;
    float amplitude = 1.0f;
    float total = 0.0f;
    int period = cells;
    for (int k = 0; k < octaves; ++k) {
        sum += amplitude * PeriodicNoise(x / w * period, y / h * period, period, seed + static_cast<uint64_t>(k) * 977);
        total += amplitude;
        amplitude *= 0.5f;
        period *= 2;
    }
    return sum / total;
}

}  // namespace vantrel::assetgen
