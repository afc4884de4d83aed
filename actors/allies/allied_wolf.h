#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "core/math/world_position.h"
#include "core/world/entity.h"

namespace vantrel {

class CreatureEntity;
class World;

// Deals the ally's strike to a creature of its world.
using AllyStrikeCallback = std::function<void(EntityID target, int32_t damage)>;
// Whether the ally may attack a creature.
using AllyHostilityFilter = std::function<bool(const CreatureEntity&)>;

inline constexpr float kAllyStrikeCooldown = 1.2f;  // seconds between strikes
inline constexpr float kAllySightRange = 12.0f;     // units, planar
inline constexpr float kAllyStrikeRange = 1.8f;
inline constexpr float kAllySpeed = 3.0f;           // units per second
inline constexpr float kAllyTint[3] = {0.55f, 0.8f, 1.0f};

// The summoned spirit wolf: it follows the player's body `owner`, strikes
// hostile creatures near the owner for `damage` every 1.2 s and retires
// itself when its `lifetime` (seconds) runs out or the owner is gone. It
// looks like a wolf creature, tinted pale blue, but nothing can hit, damage,
// target or loot it. `world` must outlive the wolf. Throws what configuring a
// wolf's look throws when the character art lacks the wolf.
std::unique_ptr<Entity> MakeAlliedWolf(World& world, EntityID owner, const WorldPosition& position, int32_t damage,
                                       float lifetime, AllyStrikeCallback strike, AllyHostilityFilter hostile);

}  // namespace vantrel
