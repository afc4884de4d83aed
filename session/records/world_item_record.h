#pragma once

#include <cstdint>

#include "core/math/world_position.h"

namespace vantrel {

// An item's centre above the ground or floor it lies on. One constant for
// every place that sets an item down (a drop, a placement, a load), so that a
// saved item loads at the very height it was saved at.
inline constexpr float kWorldItemRestHeight = 0.175f + 0.02f;

// An item instance lying in the world: the persistent truth about it, saved
// with the game. Its entity exists only while the place it lies in is loaded.
struct WorldItemRecord {
    uint64_t id = 0;         // the ItemStore instance lying here
    WorldPosition position;  // local y is the ground or floor height + 0.195
    uint64_t spaceKey = 0;   // the building or dungeon space it lies in; 0 outdoors

    friend bool operator==(const WorldItemRecord&, const WorldItemRecord&) = default;
};

}  // namespace vantrel
