/*
 * Sells one skill level for gold. Every check comes before the first change, so a refusal leaves
 * gold and profile as they were.
 */
#include <string>

#include "rules/character/character_profile.h"
#include "rules/character/character_validation.h"
#include "rules/character/levels.h"

namespace vantrel {

bool CharacterProfile::Train(SkillId id, int32_t trainerMaximum, uint64_t& gold, std::string& error) {
    // A valid profile has only catalogue skills, so the progression lookup below cannot throw once
    // gold is spent.
    if (!ValidateCharacterProfile(*this, error, false)) return false;
    const auto it = skills.find(id);
    if (it == skills.end() || trainerMaximum < 1 || trainerMaximum > kMaxSkillLevel) {
        error = "Training unavailable";
        return false;
    }
    if (it->second.level >= trainerMaximum) {
        error = "This trainer can teach you no further";
        return false;
    }
    const auto cost = static_cast<uint64_t>(TrainingCost(it->second.level));
    if (gold < cost) {
        error = "Not enough Gold";
        return false;
    }
    gold -= cost;
    // The result needs no check: the skill exists and its level is below trainerMaximum, itself at
    // most 100.
    RaiseSkillLevel(id);
    // A bought level develops the attribute as much as practising it would.
    const SkillProgression& row = FindSkillProgression(id);
    // The quotient is the units one level takes: Small Arms gives 40 / 1 = 40, worth 40 x 0.025 =
    // 1 attribute point.
    GrowAttribute(id, row.practicePerLevel / row.practiceRate);
    error.clear();
    return true;
}

}  // namespace vantrel
