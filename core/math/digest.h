#pragma once

#include <bit>
#include <cstdint>
#include <string_view>

#include "core/math/hash.h"
#include "core/math/world_position.h"

namespace vantrel {

// Folds values one by one into a 64-bit digest through HashMix64: equal
// sequences give equal digests on every machine. Floats count by their bits,
// so -0 and 0 differ, and a string by its length and bytes.
class Digest64 {
public:
    explicit Digest64(uint64_t start = 0) : state_(start) {}

    void Add(uint64_t v) { state_ = HashMix64(state_ ^ v); }
    void Add(int64_t v) { Add(static_cast<uint64_t>(v)); }
    void Add(int32_t v) { Add(static_cast<uint64_t>(static_cast<uint32_t>(v))); }
    void Add(uint32_t v) { Add(static_cast<uint64_t>(v)); }
    void Add(float v) { Add(static_cast<uint64_t>(std::bit_cast<uint32_t>(v))); }
    void Add(double v) { Add(std::bit_cast<uint64_t>(v)); }
    void Add(std::string_view s) {
        Add(static_cast<uint64_t>(s.size()));
        for (char c : s) Add(static_cast<uint64_t>(static_cast<uint8_t>(c)));
    }
    void Add(const WorldPosition& p) {
        Add(p.tileX);
        Add(p.tileZ);
        Add(p.localX);
        Add(p.localY);
        Add(p.localZ);
    }
    uint64_t Value() const { return state_; }

private:
    uint64_t state_;
};

}  // namespace vantrel
