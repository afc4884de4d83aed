#pragma once

#include <cstdint>

namespace vantrel {

class CreatureEntity;

// What one step of a creature's spell after-effects came to.
struct CreatureAfterEffectStep {
    bool frostEnded = false;  // the frost ran out within this step
    bool burnEnded = false;   // the burning ran out within this step
    int32_t burnDamage = 0;   // whole points of burning to deal now
};

// Burning deals this many points per second it runs.
inline constexpr float kBurnDamagePerSecond = 3.0f;
// The least time a fire or frost touch leaves on a creature.
inline constexpr float kBurnSeconds = 4.0f;
inline constexpr float kFrostSeconds = 6.0f;

// Runs the frost and burning the player's spells left on a creature for dt
// seconds: both times run down, and burning carries its fraction of a point
// to the next step. The caller deals the damage, credited to the creature's
// burn source. Nothing for a dt that is not finite and positive.
CreatureAfterEffectStep StepCreatureAfterEffects(CreatureEntity& creature, float dt);

}  // namespace vantrel
