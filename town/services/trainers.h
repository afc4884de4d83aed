#pragma once

#include <vector>

#include "rules/character/skills.h"

namespace vantrel {

struct HumanIdentity;
struct SettlementBuilding;

// The skills a trainer of the person's role teaches, in list order: the
// temple its two magic schools, a guild trainer the mages' or (in any other
// hall, or without a known one) the fighters' seven, a discreet contact the
// stealthy seven; nobody else any.
std::vector<SkillId> TrainerSkills(const HumanIdentity& trainer, const SettlementBuilding* home);

}  // namespace vantrel
