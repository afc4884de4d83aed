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
// least significant byte ("POPUL" is 0x504F50554C). Tags in code are written
// as these constants; this helper only exists so tests can check them.
constexpr uint64_t TagValue(std::string_view tag) {
    uint64_t value = 0;
    for (char c : tag) value = (value << 8) | static_cast<uint8_t>(c);
    return value;
}

}  // namespace vantrel
