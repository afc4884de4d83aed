#pragma once

#include <functional>

#include "core/world_position.h"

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

// How strongly a position is pulled onto a settlement's plateau, 0 to 1: 1
// on a settlement's disc or around its gate-side stable, fading over the
// falloff width; 0 beyond, and on the water side of a waterfront. When
// `plateau` is not null and some settlement reaches p, receives the plateau
// heights averaged by weight. Pure; safe on any thread.
float ClearingWeight(const SettlementWorld& world, const WorldPosition& p, float* plateau);

// One height-map sample after shaping: natural height blended toward the
// plateau, then the waterfront and pad touches. Pure; safe on any thread.
float ShapedHeightAt(const SettlementWorld& world, const WorldPosition& p, float natural);

// The detailed touches of macro versions 4 and 5 (harbour channel, quay ramp,
// building and paddock pads, the stable's street corridors); the height
// unchanged without detailed shaping or where no settlement reaches.
float RefineShapedHeight(const SettlementWorld& world, const WorldPosition& p, float height);

// Reshapes a square height map of `samples` x `samples` in place, rows at
// world z = size x (row / (samples - 1) - 0.5) and columns likewise in x.
// Rows are split among up to `threads` threads (0: one per core); every
// sample is independent, so the result is the same for any thread count.
// `progress` (optional) is called from the calling thread only, with the
// rows done so far.
void ShapeHeightMap(const SettlementWorld& world, float* heights, int samples, double size, unsigned threads,
                    const std::function<void(int rowsDone)>& progress);

// Once, after the height map has been shaped: sinks raised foundations to the
// lowest ground under them, places the street lamps, and (detailed shaping)
// stretches the pier posts down to the ground.
void FitFoundationsToTerrain(SettlementWorld& world, const SettlementTerrainQueries& terrain);

}  // namespace vantrel
