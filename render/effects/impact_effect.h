#pragma once

#include <string>

#include "core/math/ray.h"
#include "core/math/world_position.h"

namespace vantrel {

class World;

// What a hit shows and sounds like, worked out before anything is spawned.
struct ImpactEffect {
    int kind = 0;            // resolved: never 21
    WorldPosition position;  // just off the struck surface
    float scale = 0.85f;     // quad size, units
    std::string cueKey;      // "impact.stone", "magic.fire.impact", ...
    bool placeable = false;  // false when the position could not be normalised
};

// The effect of a hit that World::RayCast found, `hit`'s point measured in
// the tile of `origin`. Kind 21 picks by what was struck: flesh for a mobile
// entity, wood splinters for wood words or a door, metal sparks for metal,
// stone chips otherwise. A kind above 21 throws std::out_of_range.
ImpactEffect ResolveImpactEffect(const World& world, const WorldPosition& origin, const RayHit& hit, int kind);

// Sends the impact's sound cue, then places its effect flat on the struck
// surface in the world's effects block (when it has one). The cue goes out
// even when the kind then proves out of range (which throws).
void SpawnImpactEffect(World& world, const WorldPosition& origin, const RayHit& hit, int kind);

}  // namespace vantrel
