#pragma once

#include <cstdint>
#include <string>

#include "core/math/tile_coord.h"
#include "core/math/vec3.h"
#include "core/math/world_position.h"

namespace vantrel {

// A fixed, never-rotated box of level geometry: drawn with its material,
// blocks movement, rays and overlaps. Spans centre +- size / 2.
struct StaticBox {
    WorldPosition centre;
    Vec3 size;  // full extents in units
    std::string material;
};

// Bounds measured in the frame of one reference tile.
struct Aabb {
    float minX = 0.0f, minY = 0.0f, minZ = 0.0f;
    float maxX = 0.0f, maxY = 0.0f, maxZ = 0.0f;

    // All six finite and each minimum at most its maximum.
    bool IsValid() const;
};

// False when the box centre is more than 8 tiles from `reference` or not finite.
bool StaticBoxBounds(const StaticBox& box, TileCoord reference, Aabb& out);

// One 8 x 8 x 8-unit cell of the box grid, in world coordinates:
// x in [8i, 8i + 8), height in [8j, 8j + 8), z in [8k, 8k + 8).
struct GridCell {
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;

    friend bool operator==(const GridCell&, const GridCell&) = default;
};

struct GridCellHasher {
    size_t operator()(const GridCell& c) const noexcept;
};

inline constexpr double kBoxGridCellSize = 8.0;

// Inclusive range of cells touched by a box with the given world centre and
// half extents. A maximum lying exactly on a boundary also touches the cell
// beyond it.
struct GridCellRange {
    GridCell first;
    GridCell last;

    // Number of cells, in double so that huge ranges cannot overflow.
    double CellCount() const;
};

GridCellRange CellRangeOf(const WorldPosition& centre, const Vec3& half);

}  // namespace vantrel
