/*
 * Turns box geometry into the two forms that spatial tests need: float bounds relative to a
 * reference tile, and inclusive ranges of grid cells computed from world doubles. The functions
 * share no state. Cell numbers saturate at the int32 limits, and the hash and count work on the
 * resulting cells.
 */
#include "core/world/static_box.h"

#include <cmath>
#include <cstdint>

#include "core/math/hash.h"

namespace vantrel {
namespace {

// Saturates instead of overflowing: positions far beyond the int32 cell range
// (over 17 billion units out) share the edge cells.
int32_t CellIndex(double worldCoordinate) {
    const double cell = std::floor(worldCoordinate / kBoxGridCellSize);
    if (!(cell > -2147483648.0)) return INT32_MIN;  // also NaN
    if (cell > 2147483647.0) return INT32_MAX;
    return static_cast<int32_t>(cell);
}

}  // namespace

bool Aabb::IsValid() const {
    // Finiteness needs its own check, since the ordering test alone would accept bounds from minus
    // to plus infinity.
    const float values[6] = {minX, minY, minZ, maxX, maxY, maxZ};
    for (float v : values) {
        if (!std::isfinite(v)) return false;
    }
    return minX <= maxX && minY <= maxY && minZ <= maxZ;
}

bool StaticBoxBounds(const StaticBox& box, TileCoord reference, Aabb& out) {
    Vec3 c;
    if (!box.centre.InTileFrame(reference, c)) return false;
    const Vec3 h{box.size.x / 2.0f, box.size.y / 2.0f, box.size.z / 2.0f};
    out = {c.x - h.x, c.y - h.y, c.z - h.z, c.x + h.x, c.y + h.y, c.z + h.z};
    return true;
}

size_t GridCellHasher::operator()(const GridCell& c) const noexcept {
    // Going through uint32_t stops a negative number from extending its sign into the other half:
    // z = -1 would otherwise flip every bit of x.
    const uint64_t packed = (static_cast<uint64_t>(static_cast<uint32_t>(c.x)) << 32) ^
                            static_cast<uint64_t>(static_cast<uint32_t>(c.z));
    return static_cast<size_t>(HashMix64(packed ^ (static_cast<uint64_t>(static_cast<uint32_t>(c.y)) << 16)));
}

double GridCellRange::CellCount() const {
    return (static_cast<double>(last.x) - first.x + 1.0) * (static_cast<double>(last.y) - first.y + 1.0) *
           (static_cast<double>(last.z) - first.z + 1.0);
}

// A centre at 4 with half extent 4 spans 0 to 8 and so covers cells 0 and 1. Height comes straight
// from localY, as tiles divide only x and z.
GridCellRange CellRangeOf(const WorldPosition& centre, const Vec3& half) {
    const double cx = centre.WorldX();
    const double cy = static_cast<double>(centre.localY);
    const double cz = centre.WorldZ();
    GridCellRange r;
    r.first = {CellIndex(cx - half.x), CellIndex(cy - half.y), CellIndex(cz - half.z)};
    r.last = {CellIndex(cx + half.x), CellIndex(cy + half.y), CellIndex(cz + half.z)};
    return r;
}

}  // namespace vantrel
