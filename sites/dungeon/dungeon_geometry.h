#pragma once

#include <string>

#include "core/math/world_position.h"

namespace vantrel {

// One axis-aligned textured box of a dungeon's solid geometry, in the
// dungeon's own space (tile (0, 0)).
struct DungeonGeometryPart {
    WorldPosition centre;
    float sizeX = 0.0f;  // full extents
    float sizeY = 0.0f;
    float sizeZ = 0.0f;
    std::string texture;

    friend bool operator==(const DungeonGeometryPart&, const DungeonGeometryPart&) = default;
};

// Dungeon-space position of a layout-frame point (tile (0, 0), normalised).
WorldPosition DungeonPoint(float x, float y, float z);

}  // namespace vantrel
