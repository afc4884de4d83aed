#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/math/tile_coord.h"
#include "core/math/vec3.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {

// Ground of the outdoor world. Node heights on the 8-unit lattice come from
// the macro height map (road-graded with a context, flattened under
// settlements) rounded to steps of 2; between nodes the ground is two flat
// triangles per cell split along the (x0, z0)-(x0 + 8, z0 + 8) diagonal.
// The MacroWorld members GroundNodeHeight, GroundHeight, SlopeAt,
// GroundClassAt and IsOpenGround are defined with these queries. Node heights
// are cached per thread (65,536 nodes per cache, one cache with a context and
// one without) and keyed by world, context and terrain revision.

// Ground classes, also terrain material indices.
inline constexpr int kGroundShore = 0;
inline constexpr int kGroundOpen = 1;
inline constexpr int kGroundRough = 2;

// The 17 x 17 node mesh of one tile, local to its centre.
struct TileHeightMesh {
    struct Triangle {
        std::array<uint16_t, 3> index{};
        uint16_t pad = 0;
        Vec3 normal;  // unit length
    };
    // Vertex (row, column) at index 17 row + column: x = 8 column - 64,
    // z = 8 row - 64, y the node height.
    std::vector<Vec3> vertices;
    // Two per cell in z-major cell order: (d, d + 18, d + 1), (d, d + 17, d + 18)
    // with d = 17 row + column.
    std::vector<Triangle> triangles;
};

TileHeightMesh BuildTileHeightMesh(const MacroWorld& world, TileCoord tile, const RoadGrading* context);

// x / 4 - floor(x / 4), in [0, 1).
float QuarterFraction(float x);

}  // namespace vantrel
