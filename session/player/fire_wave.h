#pragma once

#include <cstdint>
#include <map>
#include <set>

#include "core/math/vec3.h"
#include "core/math/world_position.h"
#include "core/world/entity.h"

namespace vantrel {

class World;

// The ring of fire of the Lunar Wrath power: it grows from the player's body
// to kFireWaveRadius units in kFireWaveSeconds and strikes each hostile actor
// of its World once. Owned by the session; `level` is only compared with the
// session's current level, never dereferenced after that level is gone.
struct FireWave {
    float age = 0.0f;      // seconds, 0 to kFireWaveSeconds
    int32_t damage = 0;    // dealt once to each actor the front reaches
    WorldPosition centre;  // where the player's body stood when it started
    const World* level = nullptr;  // null: no wave runs
    std::set<EntityID> struck;
    std::map<EntityID, WorldPosition> previous;  // each hostile actor's position at the last step

    bool Running() const { return level != nullptr; }
};

inline constexpr float kFireWaveRadius = 6.0f;    // units
inline constexpr float kFireWaveSeconds = 0.75f;  // to grow to full radius
inline constexpr float kFireWaveReach = 0.45f;    // the front's thickness added to its radius

// When, as a fraction t of one step (0 to 1), the front meets an actor that
// moved from horizontal offset `from` to `to` (from the centre; y ignored)
// while the radius grew from `radiusBefore` to `radiusNow`: the earliest t
// with |from + t (to - from)| = radiusBefore + kFireWaveReach + t (radiusNow
// - radiusBefore). In the first step (radiusBefore 0) an actor already
// within the reach is met at t = 0. Negative when the front does not meet
// it within the step.
float FireWaveContactTime(const Vec3& from, const Vec3& to, float radiusBefore, float radiusNow);

}  // namespace vantrel
