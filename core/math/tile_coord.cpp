/*
 * Adds tile numbers without overflow and hashes a tile for use as a container key.
 */
#include "core/math/tile_coord.h"

#include <limits>

namespace vantrel {
namespace {

bool CheckedAddComponent(int64_t a, int64_t b, int64_t& out) {
    // Tests the limit before adding, since signed overflow is undefined: a = INT64_MAX with b = 1
    // is refused.
    if (b > 0 && a > std::numeric_limits<int64_t>::max() - b) return false;
    if (b < 0 && a < std::numeric_limits<int64_t>::min() - b) return false;
    out = a + b;
    return true;
}

uint64_t Fnv1a64(int64_t value) {
    uint64_t h = 0xCBF29CE484222325ull;
    const uint64_t bits = static_cast<uint64_t>(value);
    for (int i = 0; i < 8; ++i) {
        h ^= (bits >> (8 * i)) & 0xFFu;
        h *= 0x100000001B3ull;
    }
    return h;
}

}  // namespace

bool TileCoord::CheckedAdd(TileCoord a, TileCoord b, TileCoord& out) {
    TileCoord sum;
    if (!CheckedAddComponent(a.x, b.x, sum.x)) return false;
    if (!CheckedAddComponent(a.z, b.z, sum.z)) return false;
    out = sum;
    return true;
}

uint64_t TileCoordHash(TileCoord c) {
    const uint64_t h1 = Fnv1a64(c.x);
    const uint64_t h2 = Fnv1a64(c.z);
    // The two hashes are mixed unequally; a plain XOR would give tiles (1, 2) and (2, 1) the same
    // value.
    return h1 ^ (h2 + 0x9E3779B9ull + (h1 << 6) + (h1 >> 2));
}

}  // namespace vantrel
