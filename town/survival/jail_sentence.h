#pragma once

#include <cstdint>
#include <map>

#include "rules/character/character_profile.h"

namespace vantrel {

// What a served sentence of `years` (the case's offences) does to the
// skills: every skill's peak level is raised to its level; of the skills
// above level 5, the first three in the order of HashMix64(skill id ^ the
// case's serial) lose `years` levels, never below 5, and their practice.
// The choice depends only on the serial and the skill ids.
// Every skill's peak level raised to its level now, while the map has room
// (a skill without an entry gets one only below `mostEntries`).
void RaisePeakSkillLevels(const std::map<SkillId, SkillState>& skills, std::map<uint16_t, int32_t>& peakLevels,
                          size_t mostEntries);

void ApplySentenceSkillLoss(std::map<SkillId, SkillState>& skills, std::map<uint16_t, int32_t>& peakLevels,
                            uint64_t caseSerial, int32_t years);

}  // namespace vantrel
