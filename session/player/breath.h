#pragma once

#include <cstdint>

#include "session/records/refinement_state.h"

namespace vantrel {

// Seconds a full breath lasts under water: 30 at Swimming 5, 90 at 100,
// linear between.
float BreathCapacitySeconds(int32_t swimmingLevel);

// One step of `dt` seconds under water without water breathing from a worn
// item. `waterBreathingLeft` is the timed water breathing the step started
// with: it covers that much of the step. The rest uses up breath; what is
// left once breath runs out drowns at 5 health points per second, carried
// in the record's remainder. Returns the whole points to deal now.
int32_t StepBreathUnderWater(BreathUtilityRecord& record, float dt, float waterBreathingLeft, int32_t swimmingLevel);

}  // namespace vantrel
