/*
 * Defines the skills, how practice advances them and how a level scales costs. The catalogue holds
 * display data and the governing attribute, while kProgression holds the rates; the two are joined
 * by skill id, not by position. FindSkillDefinition answers an unknown id with nullptr, whereas
 * FindSkillProgression throws, so callers with an uncertain id test the definition first. The
 * remaining functions are small formulas over an id or a level.
 */
#include "rules/character/skills.h"

#include <algorithm>
#include <stdexcept>

#include "core/tuning/tuning_descriptors.h"
#include "core/tuning/tuning_registry.h"
#include "rules/character/attributes.h"

namespace vantrel {
namespace {

// Row order is the display order, so moving a row changes what players see but not which id it
// has. The level marks keep the defaults from SkillDefinition.
std::vector<SkillDefinition> BuildCatalogue() {
    auto row = [](SkillId id, const char* name, size_t attribute, const char* description) {
        SkillDefinition d;
        d.id = id;
        d.name = name;
        // Fits in a byte because attribute indices run from 0 to 5. GrowAttribute uses this value
        // to index its arrays without a check, so a row must name a real attribute.
        d.governingAttribute = static_cast<uint8_t>(attribute);
        d.description = description;
        return d;
    };
    return {
        row(kSkillUnarmoured, "Unarmoured", kAttributeEndurance, "Defense without armour."),
        row(kSkillDestruction, "Destruction", kAttributeWillpower, "Damage magic."),
        row(kSkillRestoration, "Restoration", kAttributeWillpower, "Restore health."),
        row(kSkillAlteration, "Alteration", kAttributeIntelligence, "Open locks, alter movement and carrying capacity."),
        row(kSkillConjuration, "Conjuration", kAttributeIntelligence, "Summon an allied creature."),
        row(kSkillIllusion, "Illusion", kAttributeIntelligence, "Conceal yourself with invisibility."),
        row(kSkillWarding, "Warding", kAttributeWillpower, "Temporary outer armour; stronger protection with skill."),
        row(kSkillMediumArms, "Medium Arms", kAttributeStrength, "One-handed swords, maces and axes."),
        row(kSkillLargeArms, "Large Arms", kAttributeStrength, "Two-handed melee weapons."),
        row(kSkillHandToHand, "Hand-to-Hand", kAttributeEndurance, "Unarmed combat."),
        row(kSkillBlock, "Block", kAttributeAgility, "Deflect incoming attacks."),
        row(kSkillHeavyArmour, "Heavy Armour", kAttributeEndurance, "Protection and reduced heavy-armour movement penalty."),
        row(kSkillSwimming, "Swimming", kAttributeSpeed, "Less fatigue and more breath; develops Speed."),
        row(kSkillRunning, "Running", kAttributeSpeed, "Less running fatigue; develops Speed."),
        row(kSkillSmallArms, "Small Arms", kAttributeStrength, "Dagger damage and efficiency."),
        row(kSkillArchery, "Archery", kAttributeAgility, "Bow damage, fatigue efficiency and launch accuracy."),
        row(kSkillLightArmour, "Light Armour", kAttributeEndurance, "Protection and reduced light-armour movement penalty."),
        row(kSkillJumping, "Jumping", kAttributeSpeed, "Higher jumps, cheaper jumps and safer landings."),
        row(kSkillClimbing, "Climbing", kAttributeStrength, "Climb faster with less fatigue."),
        row(kSkillSneaking, "Sneaking", kAttributeAgility, "Avoid detection by nearby observers."),
        row(kSkillLockpick, "Lockpick", kAttributeAgility, "Open locks with consumable picks."),
    };
}

// The numbers are practice per unit, practice per level and attribute credit per unit. Running
// needs 1200 metres for a level, which also earn 1200 x 0.001 = 1.2 attribute points. The rate
// must not be zero, since Train divides by it. A catalogue skill without a row here would make
// FindSkillProgression throw.
constexpr std::array<SkillProgression, kSkillCount> kProgression = {{
    {kSkillSmallArms, "hit", 1.0, 40.0, 0.025},
    {kSkillMediumArms, "hit", 1.0, 35.0, 0.03},
    {kSkillLargeArms, "hit", 1.0, 30.0, 0.04},
    {kSkillClimbing, "metre", 1.0, 200.0, 0.006},
    {kSkillUnarmoured, "body hit", 1.0, 25.0, 0.04},
    {kSkillLightArmour, "body hit", 1.0, 25.0, 0.04},
    {kSkillHeavyArmour, "body hit", 1.0, 25.0, 0.04},
    {kSkillHandToHand, "hit", 1.0, 35.0, 0.03},
    {kSkillSneaking, "metre", 1.0, 300.0, 0.005},
    {kSkillLockpick, "unlock", 1.0, 3.0, 0.5},
    {kSkillBlock, "block", 1.0, 20.0, 0.05},
    {kSkillArchery, "hit", 1.0, 25.0, 0.05},
    {kSkillRunning, "metre", 1.0, 1200.0, 0.001},
    {kSkillJumping, "jump", 1.0, 25.0, 0.05},
    {kSkillSwimming, "metre", 1.0, 400.0, 0.003},
    {kSkillAlteration, "effect", 1.0, 8.0, 0.2},
    {kSkillConjuration, "summon", 1.0, 8.0, 0.2},
    {kSkillIllusion, "effect", 1.0, 8.0, 0.2},
    {kSkillDestruction, "hit", 1.0, 25.0, 0.05},
    {kSkillRestoration, "heal", 1.0, 12.0, 0.1},
    {kSkillWarding, "new ward", 1.0, 8.0, 0.2},
}};

}  // namespace

const std::vector<SkillDefinition>& SkillCatalogue() {
    // Built on the first call and then shared, so pointers from FindSkillDefinition stay valid
    // while the program runs.
    static const std::vector<SkillDefinition> catalogue = BuildCatalogue();
    return catalogue;
}

const SkillDefinition* FindSkillDefinition(SkillId id) {
    for (const SkillDefinition& d : SkillCatalogue()) {
        if (d.id == id) return &d;
    }
    return nullptr;
}

const SkillProgression& FindSkillProgression(SkillId id) {
    // Returns a reference into the constant table, so callers may keep it.
    for (const SkillProgression& p : kProgression) {
        if (p.skill == id) return p;
    }
    // There is no neutral row to return: a made-up one would give wrong levels or growth.
    throw std::invalid_argument("Unknown progression skill");
}

// Thief is what remains after the two lists, so a new catalogue skill counts as Thief until its id
// is added to one. Id 17 gives "Thief", while id 6, absent from the catalogue, gives "Legacy".
std::string_view SkillClassName(SkillId id) {
    constexpr std::array<SkillId, 7> kWarrior = {1, 3, 8, 10, 14, 15, 16};
    constexpr std::array<SkillId, 7> kMage = {4, 12, 13, 18, 19, 20, 24};
    if (std::ranges::find(kWarrior, id) != kWarrior.end()) return "Warrior";
    if (std::ranges::find(kMage, id) != kMage.end()) return "Mage";
    if (FindSkillDefinition(id) != nullptr) return "Thief";
    return "Legacy";
}

float PracticeCapForLevel(int32_t level) {
    // Level 5 gives 30, and levels above 100 stay at 220. Validation writes out the same formula
    // for legacy skills, so the two must change together.
    return static_cast<float>(2 * std::clamp(level, 1, kMaxSkillLevel) + 20);
}

// Level 52.5 gives 47.5 / 95 = 0.5. The clamp keeps levels below 5 from going negative and those
// above 100 from passing 1.
float SkillShare(float level) { return std::clamp((level - 5.0f) / 95.0f, 0.0f, 1.0f); }

float SkillEfficiencyFactor(float level) {
    // The tuning value is read on each call and not kept here. With a value of 0.4, level 52.5
    // gives 1 - 0.4 x 0.5 = 0.8.
    return 1.0f - GameplayTuning(tuning_keys::kSkillEfficiency) * SkillShare(level);
}

}  // namespace vantrel
