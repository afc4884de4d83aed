#pragma once

#include <functional>

#include "core/math/world_position.h"

namespace vantrel {

class SettlementWorld;

// What finishing a settlement world reads of the shaped terrain and the
// civilisation layout; the world builder fills both from its macro world and
// its site layout.
struct SettlementTerrainQueries {
    // Ground height at a position, after the height map has been shaped.
    std::function<float(const WorldPosition&)> groundHeight;
    // 0 no road within `radius`, 1 minor road, 2 major road.
    std::function<int(const WorldPosition&, bool pavingTest, float radius)> roadKindAt;
};

// Once, after the height map has been shaped: sinks raised foundations to the
// lowest ground under them, places the street lamps, and (detailed shaping)
// stretches the pier posts down to the ground.
void FitFoundationsToTerrain(SettlementWorld& world, const SettlementTerrainQueries& terrain);

}  // namespace vantrel
