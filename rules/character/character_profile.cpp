/*
 * Applies the rules that turn play into skill levels and attribute points, and computes the values
 * read from a profile. AddSkillPractice takes units of practice, passes them to GrowAttribute when
 * asked, then spends stored and new practice on levels through RaiseSkillLevel. Growth carries its
 * fraction in attributeCredits and adds whole points to both the attribute and earnedGrowth. The
 * changing methods leave values in the ranges that ValidateCharacterProfile demands, such as no
 * practice at the top level. The readers clamp their results and leave the stored values alone.
 */
#include "rules/character/character_profile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "rules/character/identity_choices.h"

namespace vantrel {
namespace {

// Guards the comparisons of accumulated practice and credit against
// thresholds: 40 x 0.025 must count as one whole point.
constexpr double kThresholdSlack = 0.000001;
constexpr float kMaxPracticeAmount = 1000000.0f;
constexpr int32_t kMaxAttribute = 100;

}  // namespace

CharacterProfile::CharacterProfile() {
    // Validation refuses a profile whose skill count differs from the catalogue's, so every
    // catalogue skill gets an entry here.
    for (const SkillDefinition& skill : SkillCatalogue()) skills[skill.id] = SkillState{};
}

int32_t CharacterProfile::BaseAttribute(size_t index) const {
    return index < kAttributeCount ? attributes[index] : 0;
}

int32_t CharacterProfile::InnateBonus(size_t index) const { return IdentitySignBonus(identitySign, index); }

int32_t CharacterProfile::EffectiveAttribute(size_t index, int32_t bonus) const {
    if (index >= kAttributeCount) return 0;
    // Summed in 64 bits so that an extreme bonus cannot overflow before the clamp.
    const int64_t sum = int64_t{attributes[index]} + InnateBonus(index) + bonus;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, 1, 100000));
}

int32_t CharacterProfile::SkillLevel(SkillId id, int32_t bonus) const {
    const auto it = skills.find(id);
    if (it == skills.end()) return 0;
    // The floor of 1 keeps a penalised skill apart from a missing one: level 5 with bonus -10
    // gives 1, while 0 means no entry.
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{it->second.level} + bonus, 1, kMaxSkillLevel));
}

bool CharacterProfile::AddSkillPractice(SkillId id, float amount, bool growAttribute) {
    const auto it = skills.find(id);
    if (it == skills.end()) return false;
    if (!std::isfinite(amount) || amount <= 0.0f || amount > kMaxPracticeAmount) return false;
    // Looked up before anything changes, because it throws for an id without a progression row.
    const SkillProgression& row = FindSkillProgression(id);
    // Runs before the level check, so a skill already at 100 still develops its attribute.
    if (growAttribute) GrowAttribute(id, amount);

    SkillState& skill = it->second;
    if (skill.level >= kMaxSkillLevel) {
        skill.practice = 0.0f;
        return true;
    }
    // Small Arms with 30 practice and 50 hits gives 80, which pays for two levels at 40 each and
    // leaves 0.
    double v = double{amount} * row.practiceRate + double{skill.practice};
    while (v + kThresholdSlack >= row.practicePerLevel) {
        v -= row.practicePerLevel;
        if (!RaiseSkillLevel(id)) break;
        if (skill.level >= kMaxSkillLevel) {
            skill.practice = 0.0f;
            return true;
        }
    }
    // The slack can let the last subtraction end just below zero, and negative practice would fail
    // validation.
    skill.practice = static_cast<float>(std::max(v, 0.0));
    return true;
}

void CharacterProfile::GrowAttribute(SkillId id, double amount) {
    const SkillDefinition* skill = FindSkillDefinition(id);
    if (skill == nullptr || !std::isfinite(amount) || amount <= 0.0) return;
    const size_t a = skill->governingAttribute;
    if (attributes[a] >= kMaxAttribute) {
        attributeCredits[a] = 0.0f;
        return;
    }
    const double v = double{attributeCredits[a]} + amount * FindSkillProgression(id).attributeGrowthPerUnit;
    if (!std::isfinite(v)) return;
    // Three unlocks at 0.5 from no credit give v = 1.5, so g is 1 and 0.5 stays as credit.
    const double g = std::floor(v + kThresholdSlack);
    // In 64 bits so that no stored value, however corrupt, can overflow.
    const int64_t gain = static_cast<int64_t>(std::min(g, double{kMaxAttribute} - attributes[a]));
    attributes[a] = static_cast<int32_t>(attributes[a] + gain);
    // Counts only points that reached the attribute: at 98 with g = 5, gain is 2.
    earnedGrowth = static_cast<int32_t>(std::clamp<int64_t>(int64_t{earnedGrowth} + gain, INT32_MIN, INT32_MAX));
    attributeCredits[a] = attributes[a] == kMaxAttribute ? 0.0f : static_cast<float>(std::max(v - g, 0.0));
}

bool CharacterProfile::RaiseSkillLevel(SkillId id) {
    const auto it = skills.find(id);
    if (it == skills.end() || FindSkillDefinition(id) == nullptr) return false;
    SkillState& skill = it->second;
    if (skill.level >= kMaxSkillLevel) return false;
    ++skill.level;
    if (skill.level == kMaxSkillLevel) skill.practice = 0.0f;
    return true;
}

DerivedStats ComputeDerivedStats(const CharacterProfile& profile) {
    const auto effective = [&](size_t i) { return static_cast<float>(profile.EffectiveAttribute(i, 0)); };
    DerivedStats stats;
    stats.maxHealth = static_cast<int32_t>(effective(kAttributeEndurance) * 5.0f + 50.0f);
    stats.carryingCapacity = effective(kAttributeStrength) * 2.0f + 40.0f;
    // Speed 10 gives 1.0, and the upper limit is reached at 85.
    stats.speedFactor = std::clamp((effective(kAttributeSpeed) - 10.0f) * 0.004f + 1.0f, 0.9f, 1.3f);
    return stats;
}

}  // namespace vantrel
