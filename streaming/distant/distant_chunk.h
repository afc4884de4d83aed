#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "content/dressing/flora/tile_flora.h"
#include "core/math/tile_coord.h"
#include "core/math/vec3.h"

namespace vantrel {

class MacroWorld;
class WorldSites;

// One triangle of the far landscape, in its tile's local frame. For terrain
// the colour index is the surface class 0..5; the facing is the slope code
// (0 nearly flat, 1..8 the compass octant of the upward normal, 1 around +x,
// stepping by 45 degrees towards +z).
struct FarFacet {
    Vec3 a, b, c;
    uint8_t colourIndex = 0;
    uint8_t facing = 0;

    friend bool operator==(const FarFacet&, const FarFacet&) = default;
};

// The low-detail picture of one 128 x 128-unit tile drawn beyond the
// resident tiles. Shared and immutable once built.
struct DistantChunk {
    TileCoord tile;
    // The 17 x 17 height-mesh vertices, vertex (r, c) at 17 r + c:
    // local x = -64 + 8 c, z = -64 + 8 r.
    std::vector<float> heights;
    std::vector<FarFacet> fullFacets;     // one per height-mesh triangle (512)
    std::vector<FarFacet> halfFacets;     // blocks of 2 x 2 cells
    std::vector<FarFacet> quarterFacets;  // blocks of 4 x 4 cells
    std::vector<Vec3> water;              // three local vertices per triangle
    std::vector<FloraInstance> trees;     // standing on the ground
    std::vector<uint64_t> buildings;      // settlement building indices of the tile
    float lowest = 0.0f;
    float highest = 0.0f;
};

// The facing of a triangle: 0 when its normal leans less than about 9
// degrees from vertical, else the octant of the normal's horizontal part.
uint8_t FarSlopeCode(const Vec3& a, const Vec3& b, const Vec3& c);

// Builds the chunk of `tile` from the macro world (with its settlement and
// dungeon worlds) and the civilisation layout. Pure: any thread may call it
// while others read the same worlds. Generator failures propagate.
std::shared_ptr<const DistantChunk> BuildDistantChunk(const MacroWorld& macro, const WorldSites& sites, TileCoord tile);

}  // namespace vantrel
