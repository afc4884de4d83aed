#pragma once

#include <cstdint>

#include "core/math/world_position.h"

namespace vantrel {

// One large rock of a tile: at most one per 32-unit cell of a 4 x 4 grid.
struct RockPlacement {
    WorldPosition position;  // the tile; local y = the lowest ground under it + 0.25
    float yaw = 0.0f;        // degrees, 0 to 360
    float scale = 1.0f;      // 0.78 to 1.13; the rock reaches 7 x scale from its centre
    uint32_t variant = 0;    // boulder mesh 0 to 4
    uint64_t cellHash = 0;

    friend bool operator==(const RockPlacement&, const RockPlacement&) = default;
};

}  // namespace vantrel
