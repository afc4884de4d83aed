#pragma once

#include <cmath>
#include <cstdint>

#include "core/math/hash.h"
#include "core/math/tile_coord.h"
#include "core/math/world_position.h"

namespace vantrel {

// Half size of a city's square grounds, centre to wall, on both axes (units).
inline constexpr double kCityHalfExtent = 84.85281;
// A city's layout frame is 120 units to the wall; this maps it onto 84.85281.
inline constexpr double kCityFrameScale = 0.70710677;

// Tags mixed into seeds, read big-endian ("FARM" is 0x4641524D).
inline constexpr uint64_t kTagFaction2 = TagValue("FACTION2");
inline constexpr uint64_t kTagSubFaction2 = TagValue("SUBFACT2");
inline constexpr uint64_t kTagSettlement = TagValue("SETTLEMT");
inline constexpr uint64_t kTagShadowOrder = TagValue("SHADOWOR");
inline constexpr uint64_t kTagFarm = TagValue("FARM");
inline constexpr uint64_t kTagDense = TagValue("DENSE");
inline constexpr uint64_t kTagInterior = TagValue("INTERIOR");
inline constexpr uint64_t kTagPort = TagValue("LOCATIOU");
inline constexpr uint64_t kTagCarriage = TagValue("LOCATIOV");
inline constexpr uint64_t kTagShape = TagValue("SHAPE");

// The tile holding world coordinate v on one axis (tile centres lie on multiples of 128).
inline int64_t TileOfWorld(double v) { return static_cast<int64_t>(std::floor((v + kHalfTile) / kTileSize)); }

// A normalised position at world (x, z) and height y, split in double precision.
inline WorldPosition PositionAtWorld(double x, double z, float y) {
    WorldPosition p;
    p.tileX = TileOfWorld(x);
    p.tileZ = TileOfWorld(z);
    p.localX = static_cast<float>(x - static_cast<double>(p.tileX) * kTileSize);
    p.localZ = static_cast<float>(z - static_cast<double>(p.tileZ) * kTileSize);
    p.localY = y;
    p.Normalize();  // rounding can land a local on +64
    return p;
}

// Signed distance from a point at offset (dx, dz) to an axis-aligned rectangle
// of full size (width, depth) around the origin: negative inside.
inline double RectangleSignedDistance(double dx, double dz, double width, double depth) {
    const double v = std::fabs(dx) - width / 2.0;
    const double w = std::fabs(dz) - depth / 2.0;
    return std::hypot(std::fmax(v, 0.0), std::fmax(w, 0.0)) + std::fmin(std::fmax(v, w), 0.0);
}

}  // namespace vantrel
