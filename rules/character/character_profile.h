#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "rules/character/attributes.h"
#include "rules/character/skills.h"

namespace vantrel {

struct SkillState {
    int32_t level = 5;
    float practice = 0.0f;  // progress toward the next level, below the skill's practice per level

    friend bool operator==(const SkillState&, const SkillState&) = default;
};

// The player's character sheet: a plain value. The game session owns the
// player's; character creation edits a draft; saved games store every field.
// Operations that change it refuse bad input by returning false or doing
// nothing; ValidateCharacterProfile (rules/character_validation.h) is the one
// check of a whole profile.
struct CharacterProfile {
    std::string name = "Adventurer";  // 1 to 24 printable ASCII characters
    uint8_t gender = 0;               // 0 "Male", 1 "Female"; no rule depends on it
    uint16_t identitySign = 1;        // IdentitySignCatalogue id
    uint16_t power = 1;               // PowerCatalogue id
    uint16_t timeAffinity = 1;        // TimeAffinityCatalogue id
    std::array<int32_t, kAttributeCount> attributes = {10, 10, 10, 10, 10, 10};  // stored (base) values
    std::map<SkillId, SkillState> skills;        // every catalogue skill once validated
    std::map<SkillId, SkillState> legacySkills;  // ids 6, 7, 21 from older characters: kept, never raised
    std::array<float, kAttributeCount> attributeCredits = {};  // progress toward the next point, in [0, 1)
    int32_t earnedGrowth = 0;         // attribute points gained through play, 0 to 540; gives the level
    bool growthProvenance = false;    // saved beside earnedGrowth; false for a new character
    float runningRemainder = 0.0f;    // metres run not yet turned into practice, in [0, 50)

    // The default character: every catalogue skill at level 5 with no practice.
    CharacterProfile();

    // The stored value; 0 for an index above 5.
    int32_t BaseAttribute(size_t index) const;
    // The identity sign's bonus; 0 for an index above 5 or an unknown sign.
    int32_t InnateBonus(size_t index) const;
    // Stored + innate + `bonus` (the active effects' bonus), clamped to
    // 1..100000; 0 for an index above 5.
    int32_t EffectiveAttribute(size_t index, int32_t bonus) const;

    // clamp(level + bonus, 1, 100); 0 when the profile lacks the skill
    // (legacy skills are not consulted).
    int32_t SkillLevel(SkillId id, int32_t bonus) const;

    // Adds `amount` units of practice, raising as many levels as it pays for,
    // and with `growAttribute` also credits the governing attribute. False
    // (nothing changed) for a skill the profile lacks or an amount that is
    // not finite, not positive, or above 1000000.
    bool AddSkillPractice(SkillId id, float amount, bool growAttribute);

    // Credits the skill's governing attribute with `amount` units of growth;
    // whole points raise the attribute (up to 100) and the earned growth.
    // Ignores unknown skills and amounts that are not finite and positive.
    void GrowAttribute(SkillId id, double amount);

    // One level up for a catalogue skill the profile has, below 100; reaching
    // 100 clears the practice. False when nothing was raised.
    bool RaiseSkillLevel(SkillId id);

    // The level, from 1, that the earned growth reaches (rules/levels.h).
    int32_t Level() const;

    // Buys one level of `id` from a trainer teaching up to `trainerMaximum`.
    // On false, `error` holds the reason and gold and profile are unchanged;
    // on true, `error` is cleared.
    bool Train(SkillId id, int32_t trainerMaximum, uint64_t& gold, std::string& error);

    // 20 + sum of (10 - stored value); negative when over the creation budget.
    int64_t UnspentAttributePoints() const;
    // 20 + sum over skills of (5 - level); negative when over the creation budget.
    int64_t UnspentSkillPoints() const;

    friend bool operator==(const CharacterProfile&, const CharacterProfile&) = default;
};

struct DerivedStats {
    int32_t maxHealth = 0;
    float carryingCapacity = 0.0f;
    float speedFactor = 1.0f;  // 0.9 to 1.3
};

// From the effective attributes without active-effect bonuses.
DerivedStats ComputeDerivedStats(const CharacterProfile& profile);

}  // namespace vantrel
