#pragma once

#include <cstdint>
#include <string_view>

namespace vantrel {

// The 64-bit mixer behind every seeded choice: the output step of SplitMix64.
// Pure; identical on every machine.
constexpr uint64_t HashMix64(uint64_t x) {
    uint64_t z = x + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// A tag of 1 to 8 ASCII characters read big-endian: the last character is the
// least significant byte ("POPUL" is 0x504F50554C). Every tag in the code is
// written as a named constant of this, shifted when bytes must stay free for
// a counter: constexpr uint64_t kTagHuman = TagValue("HUMAN") << 24.
constexpr uint64_t TagValue(std::string_view tag) {
    uint64_t value = 0;
    for (char c : tag) value = (value << 8) | static_cast<uint8_t>(c);
    return value;
}

// A uniform number in [0, 1) from the top 53 bits of a hash: (h >> 11) x 2^-53.
constexpr double UnitFromHash(uint64_t h) { return static_cast<double>(h >> 11) * 0x1.0p-53; }

// UnitFromHash of HashMix64(a): a uniform draw from a key not mixed yet.
constexpr double HashUnitInterval(uint64_t a) { return UnitFromHash(HashMix64(a)); }

// HashUnitInterval(x) rounded to float; in [0, 1).
constexpr float HashUnitFloat(uint64_t x) { return static_cast<float>(HashUnitInterval(x)); }

// The SplitMix64 finaliser without its golden-ratio increment, and its low
// 24 bits as a float in [0, 1): the k-th number drawn for an object with
// base A is FinalMixUnit24(A + k) (stars, clouds, aquatic plants).
constexpr uint64_t FinalMix64(uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ull;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebull;
    x ^= x >> 31;
    return x;
}
constexpr float FinalMixUnit24(uint64_t x) { return static_cast<float>(FinalMix64(x) & 0xFFFFFF) * (1.0f / 16777216.0f); }

}  // namespace vantrel
