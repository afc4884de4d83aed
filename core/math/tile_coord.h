#pragma once

#include <cstddef>
#include <cstdint>

namespace vantrel {

inline constexpr double kTileSize = 128.0;
inline constexpr double kHalfTile = 64.0;
// Two positions are compared directly only within this many tiles (1,024 units).
inline constexpr int64_t kMaxTileSpan = 8;

// A tile number pair on the x and z axes. Plain value, copied freely.
struct TileCoord {
    int64_t x = 0;
    int64_t z = 0;

    friend bool operator==(const TileCoord&, const TileCoord&) = default;

    // out = a + b when neither component overflows; out untouched otherwise.
    static bool CheckedAdd(TileCoord a, TileCoord b, TileCoord& out);
};

// FNV-1a of each tile number's 8 little-endian bytes, combined; depends only
// on the 16 bytes of the two numbers.
uint64_t TileCoordHash(TileCoord c);

struct TileCoordHasher {
    size_t operator()(TileCoord c) const noexcept { return static_cast<size_t>(TileCoordHash(c)); }
};

}  // namespace vantrel
