#pragma once

#include "core/math/ray.h"
#include "core/math/tile_coord.h"

namespace vantrel {

// An eye in a tile: local position and view angles in degrees (positive
// pitch looks down, yaw 0 looks along -z).
struct ViewPose {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float pitch = 0.0f;
    float yaw = 0.0f;
};

// The ray along the view: direction (cos p sin y, -sin p, -cos y cos p).
Ray MakeViewRay(const ViewPose& pose, TileCoord tile);

}  // namespace vantrel
