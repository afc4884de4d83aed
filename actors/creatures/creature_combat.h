#pragma once

#include <cstdint>

#include "core/world/entity.h"

namespace vantrel {

class World;

// A tiered creature's skill (5, 23, 41, 59, 77 for tiers 1 to 5) and
// attribute bonus (0 to 60).
int32_t CreatureSkill(int32_t tier);
int32_t CreatureAttributeBonus(int32_t tier);

// 1 + "skill_effect" x clamp((skill - 5) / 95, 0, 1).
float SkillEffectFactor(int32_t skill);

// The part of a hit that armour (or a ward) of `rating` takes:
// floor(damage x clamp(rating / (rating + 40), 0, 0.6)), within [0, damage].
int32_t ArmourAbsorbedDamage(int32_t damage, float rating);

// Can `viewer` see `target` within `range`? An invisible player body never;
// a player body's visibility scales the range; the target must be in front
// (beyond 1 unit), within 3 units of the viewer's level, and in line of sight.
bool IsTargetInStrikeReach(const World& world, const Entity& viewer, const Entity& target, float range);

}  // namespace vantrel
