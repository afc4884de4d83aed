#pragma once

#include <functional>

#include "core/math/ray.h"
#include "core/math/vec3.h"
#include "core/math/world_position.h"

namespace vantrel {

// What the player's strikes and projectiles show of themselves, supplied by
// the renderer (which owns the effect lists of each level); an empty hook
// shows nothing. Main thread only.
struct EffectHooks {
    // The impact of a hit that World::RayCast found (the hit point measured
    // in the tile of `origin`): the effect of `kind`, 21 meaning "by what was
    // struck", with its cue.
    std::function<void(const WorldPosition& origin, const RayHit& hit, int kind)> impact;
    // A short-lived effect of `kind` at `position`, `scale` units wide,
    // oriented by `orientation` and `vector`.
    std::function<void(int kind, const WorldPosition& position, float scale, int orientation, const Vec3& vector)>
        spawn;
    // A flash over the whole view of `kind` (1 and 2 healing, 5 fire, 9
    // frost, 12 lightning, 14 any other magic); `rising` for the effects that
    // lift the player (healing, levitation, slow fall).
    std::function<void(int kind, bool rising)> overlay;
    // Drops every short-lived effect and overlay of the current level.
    std::function<void()> clear;
};

}  // namespace vantrel
