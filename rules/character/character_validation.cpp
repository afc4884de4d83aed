/*
 * Checks a whole profile field by field and reports the first rule it breaks. FirstProblem returns
 * a fixed message or nullptr, and ValidateCharacterProfile turns that into the bool and error
 * text. The same pass serves existing and new characters, with the `creation` conditions
 * tightening individual checks. Order matters, since it decides which message appears and lets
 * later steps rely on earlier ones.
 */
#include "rules/character/character_validation.h"

#include <cmath>

#include "rules/character/identity_choices.h"

namespace vantrel {
namespace {

constexpr size_t kMaxNameLength = 24;
constexpr uint32_t kMaxEarnedGrowth = 540;
constexpr size_t kMaxLegacySkills = 3;
constexpr float kMaxRunningRemainder = 50.0f;

bool NameIsValid(const std::string& name) {
    if (name.empty() || name.size() > kMaxNameLength) return false;
    if (name.front() == ' ' || name.back() == ' ') return false;
    for (char c : name) {
        // Read as unsigned, the bytes of multi-byte UTF-8 letters lie above 126, so names with
        // accented letters are refused.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte > 126) return false;
    }
    return true;
}

bool InRange(int32_t value, int32_t lo, int32_t hi) { return value >= lo && value <= hi; }

bool IsLegacySkillId(SkillId id) { return id == 6 || id == 7 || id == 21; }

const char* FirstProblem(const CharacterProfile& p, bool creation) {
    if (!NameIsValid(p.name)) return "Enter a name of 1 to 24 printable characters";

    if (p.gender > 1 || FindIdentityChoice(IdentitySignCatalogue(), p.identitySign) == nullptr ||
        FindIdentityChoice(PowerCatalogue(), p.power) == nullptr ||
        FindIdentityChoice(TimeAffinityCatalogue(), p.timeAffinity) == nullptr) {
        return "Select valid identity choices";
    }

    for (int32_t value : p.attributes) {
        if (!InRange(value, 1, 100) || (creation && !InRange(value, 10, 30))) return "Attribute outside allowed range";
    }

    for (float credit : p.attributeCredits) {
        // The finite test is needed because NaN compares false with both bounds and would pass
        // them.
        if (!std::isfinite(credit) || credit < 0.0f || credit >= 1.0f || (creation && credit != 0.0f)) {
            return "Invalid attribute credit";
        }
    }

    // The cast also catches negative values: -1 becomes 4294967295, far above the limit.
    if (static_cast<uint32_t>(p.earnedGrowth) > kMaxEarnedGrowth ||
        (creation && (p.earnedGrowth != 0 || p.growthProvenance))) {
        return "Invalid earned growth";
    }

    if (p.legacySkills.size() > kMaxLegacySkills || (creation && !p.legacySkills.empty())) {
        return "Invalid legacy skills";
    }
    for (const auto& [id, skill] : p.legacySkills) {
        // The practice bound grows with the level: at level 5 it must stay below 30.
        if (!IsLegacySkillId(id) || !InRange(skill.level, 1, 100) || !std::isfinite(skill.practice) ||
            skill.practice < 0.0f || skill.practice >= static_cast<float>(skill.level * 2 + 20)) {
            return "Invalid legacy skill value";
        }
    }

    // Map keys are unique, so an equal count plus the catalogue check on each id below proves that
    // no skill is missing.
    if (p.skills.size() != SkillCatalogue().size()) return "Incomplete skill roster";
    for (const auto& [id, skill] : p.skills) {
        // The definition test must come first, because FindSkillProgression throws for an unknown
        // id.
        if (FindSkillDefinition(id) == nullptr || !InRange(skill.level, 1, kMaxSkillLevel) ||
            !std::isfinite(skill.practice) || skill.practice < 0.0f ||
            double{skill.practice} >= FindSkillProgression(id).practicePerLevel ||
            (skill.level == kMaxSkillLevel && skill.practice != 0.0f)) {
            return "Invalid skill value or practice";
        }
        if (creation && (!InRange(skill.level, 5, 25) || skill.practice != 0.0f)) {
            return "Invalid starting skill allocation";
        }
    }

    if (!std::isfinite(p.runningRemainder) || p.runningRemainder < 0.0f ||
        p.runningRemainder >= kMaxRunningRemainder) {
        return "Invalid running distance remainder";
    }

    // Creation minimums equal the defaults of 10 and 5, so lowering one value cannot pay for
    // another. Two attributes at 20 leave 0 points and pass; one more point gives -1 and fails.
    if (creation && (p.UnspentAttributePoints() < 0 || p.UnspentSkillPoints() < 0 || p.runningRemainder != 0.0f)) {
        return "Starting point budget exceeded";
    }
    return nullptr;
}

}  // namespace

bool ValidateCharacterProfile(const CharacterProfile& profile, std::string& error, bool creation) {
    if (const char* problem = FirstProblem(profile, creation)) {
        error = problem;
        return false;
    }
    error.clear();
    return true;
}

}  // namespace vantrel
