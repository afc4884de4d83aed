#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

using SkillId = uint16_t;

inline constexpr SkillId kSkillBlock = 1;
inline constexpr SkillId kSkillLightArmour = 2;
inline constexpr SkillId kSkillHeavyArmour = 3;
inline constexpr SkillId kSkillUnarmoured = 4;
inline constexpr SkillId kSkillLockpick = 5;
inline constexpr SkillId kSkillSwimming = 8;
inline constexpr SkillId kSkillClimbing = 9;
inline constexpr SkillId kSkillRunning = 10;
inline constexpr SkillId kSkillJumping = 11;
inline constexpr SkillId kSkillRestoration = 12;
inline constexpr SkillId kSkillAlteration = 13;
inline constexpr SkillId kSkillHandToHand = 14;
inline constexpr SkillId kSkillMediumArms = 15;
inline constexpr SkillId kSkillLargeArms = 16;
inline constexpr SkillId kSkillArchery = 17;
inline constexpr SkillId kSkillDestruction = 18;
inline constexpr SkillId kSkillConjuration = 19;
inline constexpr SkillId kSkillIllusion = 20;
inline constexpr SkillId kSkillSneaking = 22;
inline constexpr SkillId kSkillSmallArms = 23;
inline constexpr SkillId kSkillWarding = 24;

inline constexpr size_t kSkillCount = 21;
inline constexpr int32_t kMaxSkillLevel = 100;

struct SkillDefinition {
    SkillId id = 0;
    std::string name;
    uint8_t governingAttribute = 0;  // attribute index 0 to 5
    std::string description;
    std::array<int32_t, 4> levelMarks = {25, 50, 75, 100};
};

// How practice turns into levels and attribute growth for one skill.
struct SkillProgression {
    SkillId skill;
    std::string_view unit;          // what one unit of practice counts, as callers measure it
    double practiceRate;            // practice gained per unit
    double practicePerLevel;        // practice needed for one level
    double attributeGrowthPerUnit;  // attribute credit per unit, when growth is asked for
};

// The 21 skills in display order; built on first use, immutable afterwards.
const std::vector<SkillDefinition>& SkillCatalogue();

// nullptr for an id outside the catalogue (ids 6, 7 and 21 are legacy only).
const SkillDefinition* FindSkillDefinition(SkillId id);

// Throws std::invalid_argument("Unknown progression skill") for an id
// outside the catalogue.
const SkillProgression& FindSkillProgression(SkillId id);

// "Warrior", "Mage" or "Thief" for catalogue skills, "Legacy" otherwise.
std::string_view SkillClassName(SkillId id);

// 2 x clamp(level, 1, 100) + 20: the practice bound of a legacy skill.
float PracticeCapForLevel(int32_t level);

// How far a level has come from the starting 5 to the top 100:
// clamp((level - 5) / 95, 0, 1). Costs and strengths scale with it.
float SkillShare(float level);

// How much a skill level cuts fatigue and mana costs: 1 at level 5 and below,
// 1 - "skill_efficiency" at level 100, linear between. The player's costs
// and those of a tiered creature both use it.
float SkillEfficiencyFactor(float level);

}  // namespace vantrel
