/*
 * Runs down a creature's frost and burn timers by one step and turns burn time into whole damage
 * points, keeping the fraction on the creature.
 */
#include "actors/creatures/creature_after_effects.h"

#include <algorithm>
#include <cmath>

#include "actors/creatures/creature_entity.h"

namespace vantrel {

CreatureAfterEffectStep StepCreatureAfterEffects(CreatureEntity& creature, float dt) {
    CreatureAfterEffectStep step;
    if (!std::isfinite(dt) || dt <= 0.0f) return step;
    // Both flags read the timers before they are reduced below.
    step.frostEnded = creature.slowTime > 0.0f && creature.slowTime <= dt;
    step.burnEnded = creature.burnSeconds > 0.0f && creature.burnSeconds <= dt;
    creature.slowTime = std::max(creature.slowTime - dt, 0.0f);
    if (creature.burnSeconds > 0.0f) {
        const float burn = std::min(creature.burnSeconds, dt);
        creature.burnSeconds -= burn;
        // With 0.8 carried and 0.1 seconds left, 0.8 + 0.3 deals 1 and carries 0.1.
        creature.burnRemainder += kBurnDamagePerSecond * burn;
        const float whole = std::floor(creature.burnRemainder);
        creature.burnRemainder -= whole;
        step.burnDamage = static_cast<int32_t>(whole);
    }
    return step;
}

}  // namespace vantrel
