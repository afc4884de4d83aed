/*
 * Exercises CharacterProfile and the catalogues it draws on. Practice feeds two separate tracks:
 * it fills a skill towards its next level, and on request it also builds fractional credit that
 * turns into points of the skill's governing attribute. Attribute points gained that way count as
 * earned growth. Several tests copy the whole profile first and compare it afterwards, so a
 * refused call that changed even one field would fail.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "rules/character/character_profile.h"
#include "rules/character/character_validation.h"
#include "rules/character/identity_choices.h"

namespace vantrel {
namespace {

TEST(CharacterProfile, DefaultIsAValidNewCharacter) {
    const CharacterProfile p;
    EXPECT_EQ(p.name, "Adventurer");
    ASSERT_EQ(p.skills.size(), 21u);
    // at() throws for a missing id, so together with the size check this ties the default skills
    // to the catalogue.
    for (const SkillDefinition& skill : SkillCatalogue()) EXPECT_EQ(p.skills.at(skill.id), (SkillState{5, 0.0f}));
    for (int32_t value : p.attributes) EXPECT_EQ(value, 10);
    EXPECT_EQ(p.Level(), 1);
    // Starts non-empty to show that a successful validation clears the message.
    std::string error = "stale";
    EXPECT_TRUE(ValidateCharacterProfile(p, error, true));
    EXPECT_EQ(error, "");
}

TEST(CharacterProfile, CataloguesHaveTheirRowsInDisplayOrder) {
    EXPECT_EQ(SkillCatalogue().front().name, "Unarmoured");
    EXPECT_EQ(SkillCatalogue().back().name, "Lockpick");
    EXPECT_EQ(FindSkillDefinition(kSkillSwimming)->governingAttribute, kAttributeSpeed);
    EXPECT_EQ(FindSkillDefinition(6), nullptr);
    EXPECT_EQ(AttributeCatalogue()[kAttributeWillpower].name, "Willpower");
    EXPECT_EQ(IdentitySignCatalogue().front().name, "Lion");
    EXPECT_EQ(FindIdentityChoice(PowerCatalogue(), kPowerSecondLife)->name, "Second Life");
    EXPECT_EQ(FindIdentityChoice(TimeAffinityCatalogue(), 4), nullptr);
    for (const SkillDefinition& skill : SkillCatalogue()) {
        EXPECT_EQ(FindSkillProgression(skill.id).skill, skill.id);
    }
    // An unknown id makes this lookup throw, whereas FindSkillDefinition returns null for one.
    EXPECT_THROW(FindSkillProgression(21), std::invalid_argument);
    // Both results fit 20 + 2 x level with the level held to 1..100: 20 + 2 x 1 = 22 and 20 + 2 x
    // 100 = 220.
    EXPECT_EQ(PracticeCapForLevel(0), 22.0f);
    EXPECT_EQ(PracticeCapForLevel(150), 220.0f);
}

TEST(CharacterProfile, SkillClassNames) {
    struct Case {
        SkillId id;
        const char* name;
    };
    // Retired ids such as 6 and ids with no skill at all, such as 0 and 25, share the fallback
    // name.
    const Case cases[] = {{1, "Warrior"}, {16, "Warrior"}, {24, "Mage"}, {4, "Mage"},  {23, "Thief"},
                          {5, "Thief"},   {6, "Legacy"},   {21, "Legacy"}, {0, "Legacy"}, {25, "Legacy"}};
    for (const Case& c : cases) EXPECT_EQ(SkillClassName(c.id), c.name) << c.id;
}

TEST(CharacterProfile, EffectiveAttributeAddsSignAndBonusThenClamps) {
    CharacterProfile p;
    p.identitySign = 2;  // Lion: Strength +9
    EXPECT_EQ(p.InnateBonus(kAttributeStrength), 9);
    EXPECT_EQ(p.EffectiveAttribute(kAttributeStrength, 0), 19);
    // 10 + 9 - 30 = -11, which is raised to the minimum of 1.
    EXPECT_EQ(p.EffectiveAttribute(kAttributeStrength, -30), 1);
    EXPECT_EQ(p.EffectiveAttribute(kAttributeStrength, 200000), 100000);
    p.attributes[kAttributeStrength] = std::numeric_limits<int32_t>::max();
    // Two values at the int32 maximum would overflow a 32-bit sum; the result must still be the
    // upper limit.
    EXPECT_EQ(p.EffectiveAttribute(kAttributeStrength, std::numeric_limits<int32_t>::max()), 100000);
    // A bad attribute index gives 0, a value the clamp to 1..100000 can't produce for a real
    // attribute.
    EXPECT_EQ(p.EffectiveAttribute(6, 5), 0);
    EXPECT_EQ(p.BaseAttribute(6), 0);
    EXPECT_EQ(p.InnateBonus(6), 0);
    p.identitySign = 8;
    EXPECT_EQ(p.InnateBonus(kAttributeStrength), 0);
    EXPECT_EQ(IdentitySignBonus(7, kAttributeAgility), 6);
    EXPECT_EQ(IdentitySignBonus(0, kAttributeStrength), 0);
}

TEST(CharacterProfile, DerivedStats) {
    CharacterProfile p;  // sign 1, Sun: Strength and Intelligence +9
    DerivedStats stats = ComputeDerivedStats(p);
    EXPECT_EQ(stats.maxHealth, 100);
    // Strength is 10 + 9 = 19 here, as the sign's bonus counts towards capacity.
    EXPECT_EQ(stats.carryingCapacity, 78.0f);
    EXPECT_EQ(stats.speedFactor, 1.0f);

    p.attributes[kAttributeSpeed] = 100;
    // The 0.964 below is 0.004 per point under Speed 10. The same slope would give 1.36 at Speed
    // 100, so 1.3 is a ceiling.
    EXPECT_EQ(ComputeDerivedStats(p).speedFactor, 1.3f);
    p.attributes[kAttributeSpeed] = 1;
    EXPECT_FLOAT_EQ(ComputeDerivedStats(p).speedFactor, 0.964f);
    p.identitySign = 2;  // Lion: Endurance +9
    // 11 + 9 = 20 Endurance, ten above the default, brings 50 more health.
    p.attributes[kAttributeEndurance] = 11;
    EXPECT_EQ(ComputeDerivedStats(p).maxHealth, 150);
}

TEST(CharacterProfile, PracticeRaisesLevelsAndKeepsTheRemainder) {
    CharacterProfile p;
    EXPECT_TRUE(p.AddSkillPractice(kSkillLockpick, 7.0f, false));  // 3 per level
    // 7 = 2 x 3 + 1, so two levels are gained and 1 is left over. Agility stays at 10 because the
    // last argument turns attribute growth off.
    EXPECT_EQ(p.skills[kSkillLockpick], (SkillState{7, 1.0f}));
    EXPECT_EQ(p.attributes[kAttributeAgility], 10);

    // Enough for many levels at once stops at 100 with no practice left.
    p.skills[kSkillSmallArms] = {99, 39.0f};
    EXPECT_TRUE(p.AddSkillPractice(kSkillSmallArms, 1000.0f, false));
    EXPECT_EQ(p.skills[kSkillSmallArms], (SkillState{100, 0.0f}));
    // Practice at level 100 is accepted but not stored, so true doesn't mean that anything
    // changed.
    EXPECT_TRUE(p.AddSkillPractice(kSkillSmallArms, 5.0f, false));
    EXPECT_EQ(p.skills[kSkillSmallArms], (SkillState{100, 0.0f}));

    // A hair below the threshold counts as reaching it.
    p.skills[kSkillBlock] = {5, 19.999998f};
    // The sum is under a millionth short of Block's 20. The level is granted and practice becomes
    // exactly 0, not a tiny negative remainder.
    EXPECT_TRUE(p.AddSkillPractice(kSkillBlock, 0.0000012f, false));
    EXPECT_EQ(p.skills[kSkillBlock], (SkillState{6, 0.0f}));
}

TEST(CharacterProfile, PracticeRefusesBadAmountsAndUnknownSkills) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    CharacterProfile p;
    // The legacy entry exists in the profile, so the refusal below comes from the kind of skill
    // and not from a missing entry.
    p.legacySkills[6] = {5, 0.0f};
    const CharacterProfile before = p;
    // 1000000 itself is the largest amount allowed. Floats of this size are 1/16 apart, so
    // 1000000.125 is a distinct value just above it.
    for (float amount : {0.0f, -1.0f, 1000000.125f, nan, inf}) {
        EXPECT_FALSE(p.AddSkillPractice(kSkillRunning, amount, true)) << amount;
    }
    EXPECT_FALSE(p.AddSkillPractice(6, 1.0f, true));   // legacy
    EXPECT_FALSE(p.AddSkillPractice(99, 1.0f, true));  // unknown
    EXPECT_EQ(p, before);
    EXPECT_TRUE(p.AddSkillPractice(kSkillRunning, 1000000.0f, false));
}

TEST(CharacterProfile, PracticeWithGrowthCreditsTheGoverningAttribute) {
    CharacterProfile p;
    EXPECT_TRUE(p.AddSkillPractice(kSkillRunning, 600.0f, true));  // 0.001 Speed per metre
    // 600 metres is half of Running's 1200 per level, so the skill level holds; 600 x 0.001 leaves
    // 0.6 credit, short of a whole point.
    EXPECT_EQ(p.skills[kSkillRunning], (SkillState{5, 600.0f}));
    EXPECT_FLOAT_EQ(p.attributeCredits[kAttributeSpeed], 0.6f);
    EXPECT_EQ(p.attributes[kAttributeSpeed], 10);
}

TEST(CharacterProfile, GrowAttributeTurnsWholeCreditIntoPoints) {
    CharacterProfile p;
    p.GrowAttribute(kSkillSmallArms, 40.0);  // 40 x 0.025: exactly one point
    EXPECT_EQ(p.attributes[kAttributeStrength], 11);
    EXPECT_EQ(p.earnedGrowth, 1);
    EXPECT_EQ(p.attributeCredits[kAttributeStrength], 0.0f);

    // Gains stop at 100 and clear the credit; only the point gained counts.
    p.attributes[kAttributeAgility] = 99;
    p.attributeCredits[kAttributeAgility] = 0.9f;
    // 0.9 + 2.5 = 3.4 would be worth three points, but from 99 only one fits below the limit.
    p.GrowAttribute(kSkillLockpick, 5.0);  // 0.5 per unit: 2.5 points
    EXPECT_EQ(p.attributes[kAttributeAgility], 100);
    EXPECT_EQ(p.earnedGrowth, 2);
    EXPECT_EQ(p.attributeCredits[kAttributeAgility], 0.0f);

    // Credit that is already stored is dropped as well once the attribute stands at 100.
    p.attributeCredits[kAttributeAgility] = 0.5f;
    p.GrowAttribute(kSkillLockpick, 5.0);
    EXPECT_EQ(p.attributes[kAttributeAgility], 100);
    EXPECT_EQ(p.attributeCredits[kAttributeAgility], 0.0f);
    EXPECT_EQ(p.earnedGrowth, 2);

    const CharacterProfile before = p;
    // A legacy skill and zero, negative or NaN amounts are ignored silently, as this method has no
    // result to check.
    p.GrowAttribute(6, 100.0);
    p.GrowAttribute(kSkillSmallArms, 0.0);
    p.GrowAttribute(kSkillSmallArms, -5.0);
    p.GrowAttribute(kSkillSmallArms, std::nan(""));
    EXPECT_EQ(p, before);
}

TEST(CharacterProfile, RaiseSkillLevelAndSkillLevel) {
    CharacterProfile p;
    p.skills[kSkillArchery] = {99, 3.0f};
    // Reaching 100 clears the practice, as it does in AddSkillPractice.
    EXPECT_TRUE(p.RaiseSkillLevel(kSkillArchery));
    EXPECT_EQ(p.skills[kSkillArchery], (SkillState{100, 0.0f}));
    EXPECT_FALSE(p.RaiseSkillLevel(kSkillArchery));
    p.legacySkills[7] = {5, 0.0f};
    EXPECT_FALSE(p.RaiseSkillLevel(7));
    EXPECT_EQ(p.legacySkills[7].level, 5);

    EXPECT_EQ(p.SkillLevel(kSkillArchery, 10), 100);
    EXPECT_EQ(p.SkillLevel(kSkillBlock, -10), 1);
    EXPECT_EQ(p.SkillLevel(kSkillBlock, 3), 8);
    // A legacy skill counts as level 0 in play even though the profile stores level 5 for it.
    EXPECT_EQ(p.SkillLevel(7, 0), 0);
}

}  // namespace
}  // namespace vantrel
