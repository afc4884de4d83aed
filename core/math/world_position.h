#pragma once

#include <cstdint>

#include "core/math/tile_coord.h"
#include "core/math/vec3.h"

namespace vantrel {

// A tile plus a single-precision offset from that tile's centre. Normalised
// positions keep local x and z in [-64, 64); local y is height above zero.
// Every boolean operation is all-or-nothing: on false the position (or the
// output argument) is left untouched.
struct WorldPosition {
    int64_t tileX = 0;
    int64_t tileZ = 0;
    float localX = 0.0f;
    float localY = 0.0f;
    float localZ = 0.0f;

    TileCoord Tile() const { return {tileX, tileZ}; }

    bool Normalize();
    bool Offset(const Vec3& delta);
    // out = other - this in units; fails beyond 8 tiles on either axis.
    bool DeltaTo(const WorldPosition& other, Vec3& out) const;
    // This position measured from the centre of `reference`; fails beyond 8 tiles.
    bool InTileFrame(TileCoord reference, Vec3& out) const;
    // Finite, normalised, and at least one tile away from the 64-bit edges.
    bool IsValidPlacement() const;

    double WorldX() const { return static_cast<double>(tileX) * 128.0 + static_cast<double>(localX); }
    double WorldZ() const { return static_cast<double>(tileZ) * 128.0 + static_cast<double>(localZ); }

    // Tile (0, 0) plus the float locals, normalised when they can be split.
    static WorldPosition FromWorldXZ(double x, double z);
    // Horizontal distance in double precision; height is ignored.
    static double PlanarDistance(const WorldPosition& a, const WorldPosition& b);

    friend bool operator==(const WorldPosition&, const WorldPosition&) = default;
};

// hypot(dx, dz) < limit (<= when `inclusive`), answered as the root would
// answer it; the root is taken only where the squares are too close to
// call, which saves it in the sweeps that ask this millions of times.
bool HypotWithin(double dx, double dz, double limit, bool inclusive);

// Horizontal distance from p to the segment a-b, in world coordinates.
double DistanceToSegment(const WorldPosition& p, const WorldPosition& a, const WorldPosition& b);

}  // namespace vantrel
