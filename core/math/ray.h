#pragma once

#include <cstdint>

#include "core/math/tile_coord.h"

namespace vantrel {

using EntityID = uint32_t;

// A ray measured in the frame of one reference tile: the origin is a local
// position of `tile`, the direction any non-zero length.
struct Ray {
    float originX = 0.0f, originY = 0.0f, originZ = 0.0f;
    float dirX = 0.0f, dirY = 0.0f, dirZ = -1.0f;
    TileCoord tile;
};

// What a ray struck first. `id` is 0 for static geometry; `distance` is along
// the normalised direction; point and normal are in the ray's frame, and the
// normal is zero when the ray starts inside the struck box.
struct RayHit {
    EntityID id = 0;
    float distance = 0.0f;
    float pointX = 0.0f, pointY = 0.0f, pointZ = 0.0f;
    float normalX = 0.0f, normalY = 0.0f, normalZ = 0.0f;
};

}  // namespace vantrel
