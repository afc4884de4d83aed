#pragma once

#include <array>
#include <span>
#include <vector>

#include "core/math/world_position.h"

namespace vantrel {

inline constexpr int kFloraLayerCount = 4;
// Spacing radius of each flora layer, units.
inline constexpr std::array<float, kFloraLayerCount> kFloraLayerRadius = {0.4f, 1.8f, 1.9f, 0.9f};

// True when a plant of a later layer than `layer` stands too close to the
// plant at `p` (within the sum of the two layers' radii, horizontally). The
// tile-flora builder removes such plants, so earlier layers give way.
// `layers[k]` holds the positions of layer k's plants, all of one tile.
bool FloraLayerConflict(int layer, const std::array<std::span<const WorldPosition>, kFloraLayerCount>& layers,
                        const WorldPosition& p);

}  // namespace vantrel
