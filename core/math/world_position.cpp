/*
 * Moves and compares positions held as a 64-bit tile plus a float offset, which keeps fine detail
 * far from the origin. Normalize and Offset pass each axis through SplitAxis and write the members
 * only after both axes succeed. DeltaTo and InTileFrame subtract tile numbers first, through
 * TileSpan, while PlanarDistance and DistanceToSegment work on whole world coordinates in double.
 */
#include "core/math/world_position.h"

#include <cmath>
#include <limits>

namespace vantrel {
namespace {

// 2^63 is exact as a double while INT64_MAX is not, so the upper range test uses >= against this
// value.
constexpr double kTwoPow63 = 9223372036854775808.0;
constexpr double kFloatMax = 3.4028234663852886e38;

// Splits v (measured from the centre of tile t) into a tile and a local part
// in [-64, 64). Fails without writing on non-finite input or tile overflow.
bool SplitAxis(int64_t t, double v, int64_t& tileOut, float& localOut) {
    if (!std::isfinite(v)) return false;
    // Multiplying by 1/128 is exact, and the added 64 puts the boundaries on tile edges: v = 64
    // gives k = 1 and local -64, v = -64.5 gives k = -1 and local 63.5.
    const double k = std::floor((v + 64.0) * 0.0078125);
    // Converting a double outside the int64 range is undefined, so this must come before the cast.
    if (k < -kTwoPow63 || k >= kTwoPow63) return false;
    const int64_t step = static_cast<int64_t>(k);
    if (step > 0 && t > std::numeric_limits<int64_t>::max() - step) return false;
    if (step < 0 && t < std::numeric_limits<int64_t>::min() - step) return false;
    int64_t tile = t + step;
    float local = static_cast<float>(v - k * 128.0);
    // Narrowing to float can round a value just below 64 up to 64, which belongs to the next tile
    // as -64.
    if (local >= 64.0f) {
        if (tile == std::numeric_limits<int64_t>::max()) return false;
        tile += 1;
        local -= 128.0f;
    }
    if (!(local >= -64.0f && local < 64.0f)) return false;
    tileOut = tile;
    localOut = local;
    return true;
}

// Exact tile difference b - a, refused beyond the comparison span.
bool TileSpan(int64_t a, int64_t b, int64_t& out) {
    // Compare without overflow: the difference of two int64 can exceed int64.
    if (b >= a) {
        // Unsigned subtraction gives the exact distance even from INT64_MIN to INT64_MAX, where
        // the signed difference would overflow.
        const uint64_t d = static_cast<uint64_t>(b) - static_cast<uint64_t>(a);
        if (d > static_cast<uint64_t>(kMaxTileSpan)) return false;
        out = static_cast<int64_t>(d);
    } else {
        const uint64_t d = static_cast<uint64_t>(a) - static_cast<uint64_t>(b);
        if (d > static_cast<uint64_t>(kMaxTileSpan)) return false;
        out = -static_cast<int64_t>(d);
    }
    return true;
}

}  // namespace

bool WorldPosition::Normalize() {
    if (!std::isfinite(localY) || std::fabs(static_cast<double>(localY)) > kFloatMax) return false;
    // Already normalised (NaN fails these tests): splitting would change nothing.
    if (localX >= -64.0f && localX < 64.0f && localZ >= -64.0f && localZ < 64.0f) return true;
    int64_t newTileX = 0;
    int64_t newTileZ = 0;
    float newX = 0.0f;
    float newZ = 0.0f;
    // Both axes go to temporaries first, so a failure on z cannot leave x already moved.
    if (!SplitAxis(tileX, localX, newTileX, newX)) return false;
    if (!SplitAxis(tileZ, localZ, newTileZ, newZ)) return false;
    tileX = newTileX;
    tileZ = newTileZ;
    localX = newX;
    localZ = newZ;
    return true;
}

bool WorldPosition::Offset(const Vec3& delta) {
    // Summed in double so that a height beyond the float range is caught before it is narrowed.
    const double y = static_cast<double>(localY) + static_cast<double>(delta.y);
    if (!std::isfinite(y) || std::fabs(y) > kFloatMax) return false;
    int64_t newTileX = 0;
    int64_t newTileZ = 0;
    float newX = 0.0f;
    float newZ = 0.0f;
    if (!SplitAxis(tileX, static_cast<double>(localX) + static_cast<double>(delta.x), newTileX, newX)) return false;
    if (!SplitAxis(tileZ, static_cast<double>(localZ) + static_cast<double>(delta.z), newTileZ, newZ)) return false;
    tileX = newTileX;
    tileZ = newTileZ;
    localX = newX;
    localY = static_cast<float>(y);
    localZ = newZ;
    return true;
}

bool WorldPosition::DeltaTo(const WorldPosition& other, Vec3& out) const {
    int64_t dx = 0;
    int64_t dz = 0;
    if (!TileSpan(tileX, other.tileX, dx) || !TileSpan(tileZ, other.tileZ, dz)) return false;
    // From tile 5 at local 60 to tile 6 at local -60 this gives -60 + 128 - 60 = 8.
    out.x = static_cast<float>(static_cast<double>(other.localX) + static_cast<double>(dx) * 128.0 -
                               static_cast<double>(localX));
    out.z = static_cast<float>(static_cast<double>(other.localZ) + static_cast<double>(dz) * 128.0 -
                               static_cast<double>(localZ));
    out.y = other.localY - localY;
    return true;
}

bool WorldPosition::InTileFrame(TileCoord reference, Vec3& out) const {
    int64_t dx = 0;
    int64_t dz = 0;
    if (!TileSpan(reference.x, tileX, dx) || !TileSpan(reference.z, tileZ, dz)) return false;
    if (!std::isfinite(localX) || !std::isfinite(localY) || !std::isfinite(localZ)) return false;
    out.x = static_cast<float>(static_cast<double>(localX) + static_cast<double>(dx) * 128.0);
    out.y = localY;
    out.z = static_cast<float>(static_cast<double>(localZ) + static_cast<double>(dz) * 128.0);
    return true;
}

bool WorldPosition::IsValidPlacement() const {
    if (!std::isfinite(localX) || !std::isfinite(localY) || !std::isfinite(localZ)) return false;
    if (!(localX >= -64.0f && localX < 64.0f && localZ >= -64.0f && localZ < 64.0f)) return false;
    TileCoord scratch;
    // Both sums must fit, so all eight neighbouring tiles have valid numbers; the sums themselves
    // are discarded.
    return TileCoord::CheckedAdd(Tile(), {-1, -1}, scratch) && TileCoord::CheckedAdd(Tile(), {1, 1}, scratch);
}

WorldPosition WorldPosition::FromWorldXZ(double x, double z) {
    WorldPosition p;
    p.localX = static_cast<float>(x);
    p.localZ = static_cast<float>(z);
    p.Normalize();  // an unsplittable value keeps its float locals on tile (0, 0)
    return p;
}

double WorldPosition::PlanarDistance(const WorldPosition& a, const WorldPosition& b) {
    return std::hypot(a.WorldX() - b.WorldX(), a.WorldZ() - b.WorldZ());
}

bool HypotWithin(double dx, double dz, double limit, bool inclusive) {
    const double square = dx * dx + dz * dz;
    // Squaring would lose the sign of a negative limit, so that case goes straight to the root,
    // where no distance can be below it.
    if (limit >= 0.0) {
        const double limitSquare = limit * limit;
        // The narrow band absorbs rounding in the squares: for limit 10, a square above
        // 100.0000001 is outside, one below 99.9999999 is inside, and the rest take the root.
        if (square > limitSquare * (1.0 + 1e-9)) return false;
        if (square < limitSquare * (1.0 - 1e-9)) return true;
    }
    const double d = std::hypot(dx, dz);
    return inclusive ? d <= limit : d < limit;
}

double DistanceToSegment(const WorldPosition& p, const WorldPosition& a, const WorldPosition& b) {
    const double dx = b.WorldX() - a.WorldX();
    const double dz = b.WorldZ() - a.WorldZ();
    const double px = p.WorldX() - a.WorldX();
    const double pz = p.WorldZ() - a.WorldZ();
    const double len2 = dx * dx + dz * dz;
    double t = 0.0;
    // When a and b coincide there is no direction to project on; t stays 0 and the result is the
    // distance to a.
    if (len2 != 0.0) {
        t = (px * dx + pz * dz) / len2;
        // Clamping measures to the nearer end when p lies past the segment: from (0, 0) to (10, 0)
        // with p at (13, 4), t falls from 1.3 to 1 and the result is 5.
        if (t < 0.0) t = 0.0;
        if (t > 1.0) t = 1.0;
    }
    return std::hypot(px - t * dx, pz - t * dz);
}

}  // namespace vantrel
