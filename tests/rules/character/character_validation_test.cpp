/*
 * Runs ValidateCharacterProfile over tables of small edits to a default profile. Each row goes
 * through Check, which applies the edit, validates and compares both the result and the exact
 * message. The creation flag selects between the strict rules for a new character and the wider
 * ones for a character already in play, so several values appear in both forms. The last test
 * breaks several rules at once to fix the order in which they are reported.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "rules/character/character_validation.h"

namespace vantrel {
namespace {

// One edit and its expected outcome. The edit starts from a valid default profile, so a row that
// breaks one rule shows that rule's message alone.
struct Case {
    const char* what;
    std::function<void(CharacterProfile&)> change;
    // True applies the rules for a new character; false those for a loaded one.
    bool creation;
    // Also decides the expected return value, so a row can't ask for success and a message at the
    // same time.
    const char* error;  // "" when valid
};

void Check(const Case& c) {
    CharacterProfile p;
    c.change(p);
    // The old text must be gone in both outcomes: replaced on failure, emptied on success.
    std::string error = "stale";
    EXPECT_EQ(ValidateCharacterProfile(p, error, c.creation), *c.error == '\0') << c.what;
    EXPECT_EQ(error, c.error) << c.what;
}

// Replaces all six values at once, for rows where the total matters as well as the single
// attribute.
void SetAttributes(CharacterProfile& p, std::array<int32_t, 6> values) { p.attributes = values; }

TEST(ValidateCharacterProfile, Names) {
    // The length limits are tested on both sides: 1 and 24 pass, 0 and 25 fail. Spaces are allowed
    // inside a name but not at its ends. Printable means ASCII up to the tilde (0x7E): DEL is the
    // very next code and is refused, and so are the bytes of a UTF-8 letter outside ASCII.
    const Case cases[] = {
        {"one letter", [](CharacterProfile& p) { p.name = "A"; }, true, ""},
        {"24 letters", [](CharacterProfile& p) { p.name = std::string(24, 'x'); }, true, ""},
        {"inner space", [](CharacterProfile& p) { p.name = "Ash Vell ~"; }, true, ""},
        {"empty", [](CharacterProfile& p) { p.name = ""; }, false, "Enter a name of 1 to 24 printable characters"},
        {"25 letters", [](CharacterProfile& p) { p.name = std::string(25, 'x'); }, false,
         "Enter a name of 1 to 24 printable characters"},
        {"leading space", [](CharacterProfile& p) { p.name = " Ash"; }, false,
         "Enter a name of 1 to 24 printable characters"},
        {"trailing space", [](CharacterProfile& p) { p.name = "Ash "; }, false,
         "Enter a name of 1 to 24 printable characters"},
        {"tab", [](CharacterProfile& p) { p.name = "A\tsh"; }, false, "Enter a name of 1 to 24 printable characters"},
        {"non-ASCII", [](CharacterProfile& p) { p.name = "\xC3\xA9mile"; }, false,
         "Enter a name of 1 to 24 printable characters"},
        {"DEL", [](CharacterProfile& p) { p.name = "Ash\x7F"; }, false,
         "Enter a name of 1 to 24 printable characters"},
    };
    for (const Case& c : cases) Check(c);
}

// Attributes run from 1 to 100 in play but from 10 to 30 at creation. Credit lies from 0 up to but
// not including 1, since a whole credit would already be a point. At creation, credit and growth
// must be 0 and the provenance flag unset.
TEST(ValidateCharacterProfile, IdentityAttributesCreditsAndGrowth) {
    // The creation budget is 20 points above a base of 10 each: 30 and five 10s spends exactly 20,
    // and so does 20, 20 and four 10s, while 30 and 11 spends 21. The row with Strength 31 lowers
    // another attribute to 9, which keeps the total at 20, so only the range rule can refuse it.
    // The growth limit of 540 equals six attributes raised from 10 to 100, 6 x 90.
    const Case cases[] = {
        {"female, Shadow, Second Life, Night",
         [](CharacterProfile& p) { p.gender = 1, p.identitySign = 7, p.power = 7, p.timeAffinity = 3; }, true, ""},
        {"gender 2", [](CharacterProfile& p) { p.gender = 2; }, false, "Select valid identity choices"},
        {"sign 0", [](CharacterProfile& p) { p.identitySign = 0; }, false, "Select valid identity choices"},
        {"power 8", [](CharacterProfile& p) { p.power = 8; }, false, "Select valid identity choices"},
        {"affinity 4", [](CharacterProfile& p) { p.timeAffinity = 4; }, false, "Select valid identity choices"},

        {"attribute 0", [](CharacterProfile& p) { p.attributes[3] = 0; }, false, "Attribute outside allowed range"},
        {"attribute 101", [](CharacterProfile& p) { p.attributes[3] = 101; }, false,
         "Attribute outside allowed range"},
        {"attribute 100 loaded", [](CharacterProfile& p) { p.attributes[3] = 100; }, false, ""},
        {"creation Strength 31", [](CharacterProfile& p) { SetAttributes(p, {31, 10, 10, 10, 10, 9}); }, true,
         "Attribute outside allowed range"},
        {"creation attribute 9", [](CharacterProfile& p) { p.attributes[5] = 9; }, true,
         "Attribute outside allowed range"},
        {"creation 30 and five 10s", [](CharacterProfile& p) { SetAttributes(p, {30, 10, 10, 10, 10, 10}); }, true, ""},
        {"creation 20, 20 and four 10s", [](CharacterProfile& p) { SetAttributes(p, {20, 20, 10, 10, 10, 10}); },
         true, ""},
        {"creation 21 points", [](CharacterProfile& p) { SetAttributes(p, {30, 11, 10, 10, 10, 10}); }, true,
         "Starting point budget exceeded"},

        {"credit 0.5 loaded", [](CharacterProfile& p) { p.attributeCredits[2] = 0.5f; }, false, ""},
        {"credit 1", [](CharacterProfile& p) { p.attributeCredits[2] = 1.0f; }, false, "Invalid attribute credit"},
        {"credit -0.1", [](CharacterProfile& p) { p.attributeCredits[2] = -0.1f; }, false,
         "Invalid attribute credit"},
        {"credit NaN", [](CharacterProfile& p) { p.attributeCredits[2] = std::numeric_limits<float>::quiet_NaN(); },
         false, "Invalid attribute credit"},
        {"creation credit", [](CharacterProfile& p) { p.attributeCredits[2] = 0.5f; }, true,
         "Invalid attribute credit"},

        {"growth 540", [](CharacterProfile& p) { p.earnedGrowth = 540; }, false, ""},
        {"growth 541", [](CharacterProfile& p) { p.earnedGrowth = 541; }, false, "Invalid earned growth"},
        {"growth -1", [](CharacterProfile& p) { p.earnedGrowth = -1; }, false, "Invalid earned growth"},
        {"creation growth", [](CharacterProfile& p) { p.earnedGrowth = 1; }, true, "Invalid earned growth"},
        {"creation provenance", [](CharacterProfile& p) { p.growthProvenance = true; }, true,
         "Invalid earned growth"},
        {"provenance loaded", [](CharacterProfile& p) { p.growthProvenance = true; }, false, ""},
    };
    for (const Case& c : cases) Check(c);
}

// Catalogue skills and legacy skills live in separate maps with their own rules. The roster must
// hold exactly the 21 catalogue ids: a wrong count and a wrong id at the right count give
// different messages. Up to three legacy skills may be carried by a loaded character, none by a
// new one, and a catalogue id isn't accepted among them.
TEST(ValidateCharacterProfile, SkillsAndLegacySkills) {
    // Practice must stay below the amount that buys the next level: 2.9 passes for Lockpick and
    // 3.0 doesn't. A legacy skill at level 5 is capped at 30 in the same way, but at level 100 it
    // may still hold 219.5, where a catalogue skill at 100 must hold 0. Creation skills range from
    // 5 to 25 with 20 points to spend: 15 and 15 uses 10 + 10, while 25 and 6 uses 20 + 1. A
    // non-zero running remainder at creation shares the budget message.
    const Case cases[] = {
        {"three legacy skills",
         [](CharacterProfile& p) { p.legacySkills = {{6, {1, 0.0f}}, {7, {100, 219.5f}}, {21, {5, 29.0f}}}; }, false,
         ""},
        {"creation legacy", [](CharacterProfile& p) { p.legacySkills[6] = {5, 0.0f}; }, true, "Invalid legacy skills"},
        {"four legacy skills",
         [](CharacterProfile& p) { p.legacySkills = {{6, {}}, {7, {}}, {21, {}}, {25, {}}}; }, false,
         "Invalid legacy skills"},
        {"legacy id of a catalogue skill", [](CharacterProfile& p) { p.legacySkills[5] = {5, 0.0f}; }, false,
         "Invalid legacy skill value"},
        {"legacy practice at cap", [](CharacterProfile& p) { p.legacySkills[6] = {5, 30.0f}; }, false,
         "Invalid legacy skill value"},
        {"legacy level 0", [](CharacterProfile& p) { p.legacySkills[6] = {0, 0.0f}; }, false,
         "Invalid legacy skill value"},

        {"20 skills", [](CharacterProfile& p) { p.skills.erase(kSkillBlock); }, false, "Incomplete skill roster"},
        {"22 skills", [](CharacterProfile& p) { p.skills[6] = {}; }, false, "Incomplete skill roster"},
        {"foreign skill replacing one",
         [](CharacterProfile& p) { p.skills.erase(kSkillBlock), p.skills[6] = {}; }, false,
         "Invalid skill value or practice"},
        {"practice at threshold", [](CharacterProfile& p) { p.skills[kSkillLockpick] = {10, 3.0f}; }, false,
         "Invalid skill value or practice"},
        {"practice below threshold", [](CharacterProfile& p) { p.skills[kSkillLockpick] = {10, 2.9f}; }, false, ""},
        {"practice at 100", [](CharacterProfile& p) { p.skills[kSkillBlock] = {100, 1.0f}; }, false,
         "Invalid skill value or practice"},
        {"level 101", [](CharacterProfile& p) { p.skills[kSkillBlock] = {101, 0.0f}; }, false,
         "Invalid skill value or practice"},
        {"negative practice", [](CharacterProfile& p) { p.skills[kSkillBlock] = {6, -0.5f}; }, false,
         "Invalid skill value or practice"},

        {"creation two skills at 15",
         [](CharacterProfile& p) { p.skills[kSkillBlock].level = 15, p.skills[kSkillArchery].level = 15; }, true, ""},
        {"creation skill at 26", [](CharacterProfile& p) { p.skills[kSkillBlock].level = 26; }, true,
         "Invalid starting skill allocation"},
        {"creation skill at 4", [](CharacterProfile& p) { p.skills[kSkillBlock].level = 4; }, true,
         "Invalid starting skill allocation"},
        {"creation practice", [](CharacterProfile& p) { p.skills[kSkillBlock].practice = 1.0f; }, true,
         "Invalid starting skill allocation"},
        {"creation 21 skill points",
         [](CharacterProfile& p) { p.skills[kSkillBlock].level = 25, p.skills[kSkillArchery].level = 6; }, true,
         "Starting point budget exceeded"},

        {"remainder 49.5", [](CharacterProfile& p) { p.runningRemainder = 49.5f; }, false, ""},
        {"remainder 50", [](CharacterProfile& p) { p.runningRemainder = 50.0f; }, false,
         "Invalid running distance remainder"},
        {"remainder -1", [](CharacterProfile& p) { p.runningRemainder = -1.0f; }, false,
         "Invalid running distance remainder"},
        {"creation remainder", [](CharacterProfile& p) { p.runningRemainder = 1.0f; }, true,
         "Starting point budget exceeded"},
    };
    for (const Case& c : cases) Check(c);
}

TEST(ValidateCharacterProfile, ReportsTheFirstFailingRule) {
    // Name, attribute and roster are all wrong here. Only the first is reported, so changing the
    // order of the rules changes what the player is told.
    CharacterProfile p;
    p.name = "";
    p.attributes[0] = 0;
    p.skills.clear();
    std::string error;
    EXPECT_FALSE(ValidateCharacterProfile(p, error, false));
    EXPECT_EQ(error, "Enter a name of 1 to 24 printable characters");
    p.name = "Ash";
    // With the name repaired, the attribute is reported ahead of the empty roster.
    EXPECT_FALSE(ValidateCharacterProfile(p, error, false));
    EXPECT_EQ(error, "Attribute outside allowed range");
}

}  // namespace
}  // namespace vantrel
