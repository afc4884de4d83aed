/*
 * Turns seconds under water into lost breath and then into whole points of drowning damage, with
 * the fraction kept for the next step.
 */
#include "session/player/breath.h"

#include <algorithm>
#include <cmath>

#include "rules/character/skills.h"

namespace vantrel {

float BreathCapacitySeconds(int32_t swimmingLevel) {
    return 30.0f + 60.0f * SkillShare(static_cast<float>(swimmingLevel));
}

int32_t StepBreathUnderWater(BreathUtilityRecord& record, float dt, float waterBreathingLeft, int32_t swimmingLevel) {
    const float uncovered = std::max(dt - waterBreathingLeft, 0.0f);
    const float capacity = BreathCapacitySeconds(swimmingLevel);
    // With 0.01 breath at capacity 30, 0.3 seconds are covered; a 0.6 second step drowns for 0.3,
    // making 1.5 points: 1 dealt, 0.5 carried.
    const float breathless = std::max(uncovered - record.breath * capacity, 0.0f);
    record.breath = std::max(record.breath - uncovered / capacity, 0.0f);
    if (breathless <= 0.0f) return 0;
    record.drowningRemainder += 5.0f * breathless;
    const float whole = std::floor(record.drowningRemainder);
    record.drowningRemainder -= whole;
    return static_cast<int32_t>(whole);
}

}  // namespace vantrel
