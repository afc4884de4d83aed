/*
 * Checks the spell table, the effect kinds and schools it refers to, and the validator for effect
 * lists. FindSpell serves both the built-in spells and the two powers, whose ids lie far above the
 * rest. Each spell's effect names a kind, and the kind names a school that must match the spell's
 * own. ValidateSpellEffects applies the limits of each kind to a list, and a single bad effect
 * makes the whole list invalid.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "rules/magic/spell_effects.h"
#include "rules/magic/spells.h"

namespace vantrel {
namespace {

TEST(FindSpell, FindsPowersAndBuiltInSpellsById) {
    struct Case {
        int32_t id;
        const char* name;  // nullptr: no spell
    };
    // Besides the two powers, the ids 15, 0 and -1 probe just outside the built-in range of 1 to
    // 14.
    const Case cases[] = {
        {65001, "Second Life [Power]"}, {65002, "Open [Power]"}, {1, "Fireball"}, {8, "Healing"},
        {14, "Water Breathing"},        {15, nullptr},           {0, nullptr},    {-1, nullptr},
    };
    for (const Case& c : cases) {
        const SpellDefinition* spell = FindSpell(c.id);
        if (c.name == nullptr) {
            EXPECT_EQ(spell, nullptr) << c.id;
        } else {
            ASSERT_NE(spell, nullptr) << c.id;
            EXPECT_EQ(spell->name, c.name);
            EXPECT_EQ(spell->id, c.id);
        }
    }
    const SpellDefinition* secondLife = FindSpell(kSecondLifePowerSpellId);
    EXPECT_EQ(secondLife->cost, 0);
    // The whole list is compared, so adding a second effect to this power would fail here too.
    EXPECT_EQ(secondLife->effects, (std::vector<SpellEffect>{{8, 12, 40.0f, 0.0f, kSpellTargetSelf}}));
}

TEST(FindSpell, EveryCastableSpellIsConsistentWithItsEffectKind) {
    ASSERT_EQ(BuiltInSpells().size(), 14u);
    std::vector<const SpellDefinition*> spells;
    for (int32_t id = 1; id <= 14; ++id) {
        // The built-in table must stay in id order without gaps, since the spell with id n is
        // expected at index n - 1.
        EXPECT_EQ(BuiltInSpells()[static_cast<size_t>(id - 1)].id, id);
        spells.push_back(FindSpell(id));
    }
    // The powers are not among the fourteen built-in spells, so they are added by hand to get the
    // same checks.
    spells.push_back(FindSpell(kSecondLifePowerSpellId));
    spells.push_back(FindSpell(kOpenPowerSpellId));
    for (const SpellDefinition* spell : spells) {
        // Stops the test on an empty list, because effects[0] is read below.
        ASSERT_EQ(spell->effects.size(), 1u) << spell->name;
        EXPECT_TRUE(ValidateSpellEffects(spell->effects)) << spell->name;
        EXPECT_EQ(FindSpellEffectKind(spell->effects[0].kind)->school, spell->school) << spell->name;
    }
}

TEST(SpellEffectKinds, TablesAreKeyedByKindAndSchool) {
    ASSERT_EQ(SpellEffectKinds().size(), 12u);
    // Kinds run from 1 to 12 without a gap. The behaviour number equals the kind throughout, so
    // renumbering one means renumbering the other.
    for (int32_t kind = 1; kind <= 12; ++kind) {
        EXPECT_EQ(FindSpellEffectKind(kind)->kind, kind);
        EXPECT_EQ(FindSpellEffectKind(kind)->behaviour, kind);
    }
    EXPECT_EQ(FindSpellEffectKind(0), nullptr);
    EXPECT_EQ(FindSpellEffectKind(13), nullptr);
    EXPECT_EQ(FindSpellEffectKind(12)->name, "Water Breathing");
    EXPECT_TRUE(FindSpellEffectKind(kEffectKindLightning)->offensive);
    EXPECT_FALSE(FindSpellEffectKind(kEffectKindHeal)->offensive);

    EXPECT_EQ(FindMagicSchool(5)->name, "Warding");
    EXPECT_EQ(FindMagicSchool(5)->governingSkill, 24);
    EXPECT_EQ(FindMagicSchool(6), nullptr);
    EXPECT_EQ(FindMagicSchool(-1), nullptr);
    EXPECT_EQ(SpellTargetName(kSpellTargetTouch), "Touch");
    EXPECT_EQ(SpellTargetName(3), "Unknown");
}

TEST(ValidateSpellEffects, ListSizeIsOneToThirtyTwo) {
    // This effect is valid by itself, so only the length of the list can decide the results below.
    const SpellEffect heal{kEffectKindHeal, 10, 0.0f, 0.0f, kSpellTargetSelf};
    EXPECT_FALSE(ValidateSpellEffects({}));
    EXPECT_TRUE(ValidateSpellEffects(std::vector<SpellEffect>(32, heal)));
    EXPECT_FALSE(ValidateSpellEffects(std::vector<SpellEffect>(33, heal)));
}

TEST(ValidateSpellEffects, ChecksEveryFieldOfEachEffect) {
    // NaN makes every ordered comparison false, so a check that only refuses values below 0 or
    // above the maximum would let it through. The rows below require it to be refused.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        SpellEffect effect;
        bool valid;
    };
    // The rows sit on the limits: levitation takes a duration of 300 but not 300.5, and healing
    // takes a magnitude of 1000000 but neither 0 nor 1000001. Which targets are allowed depends on
    // the kind, so self suits healing but not a fireball.
    const Case cases[] = {
        {{kEffectKindFireball, 25, 0.0f, 0.0f, kSpellTargetTarget}, true},
        {{kEffectKindFireball, 25, 0.0f, 0.0f, kSpellTargetSelf}, false},  // not a self effect
        {{kEffectKindFireball, 25, 1.0f, 0.0f, kSpellTargetTarget}, false},  // takes no duration
        {{kEffectKindHeal, 30, 0.0f, 0.0f, kSpellTargetTarget}, false},    // self only
        {{kEffectKindHeal, 30, 0.0f, 0.0f, 3}, false},
        {{kEffectKindHeal, 30, 0.0f, 0.0f, -1}, false},
        {{0, 30, 0.0f, 0.0f, kSpellTargetSelf}, false},
        {{13, 30, 0.0f, 0.0f, kSpellTargetSelf}, false},
        {{kEffectKindLevitation, 1, 300.0f, 0.0f, kSpellTargetSelf}, true},
        {{kEffectKindLevitation, 1, 300.5f, 0.0f, kSpellTargetSelf}, false},
        {{kEffectKindLevitation, 1, -1.0f, 0.0f, kSpellTargetSelf}, false},
        {{kEffectKindLevitation, 1, nan, 0.0f, kSpellTargetSelf}, false},
        {{kEffectKindLevitation, 1, inf, 0.0f, kSpellTargetSelf}, false},
        {{kEffectKindLevitation, 1, 20.0f, 0.5f, kSpellTargetSelf}, false},
        {{kEffectKindLevitation, 1, 20.0f, nan, kSpellTargetSelf}, false},
        {{kEffectKindHeal, 0, 0.0f, 0.0f, kSpellTargetSelf}, false},
        {{kEffectKindHeal, 1000000, 0.0f, 0.0f, kSpellTargetSelf}, true},
        {{kEffectKindHeal, 1000001, 0.0f, 0.0f, kSpellTargetSelf}, false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const SpellEffect& e = cases[i].effect;
        EXPECT_EQ(ValidateSpellEffects(std::vector<SpellEffect>{e}), cases[i].valid) << "case " << i;
        // One bad effect spoils an otherwise valid list, wherever it stands.
        const SpellEffect good{kEffectKindHeal, 5, 0.0f, 0.0f, kSpellTargetSelf};
        // Placing the effect between two good ones catches a validator that looks only at the
        // first or the last entry.
        EXPECT_EQ(ValidateSpellEffects(std::vector<SpellEffect>{good, e, good}), cases[i].valid) << "case " << i;
    }
}

}  // namespace
}  // namespace vantrel
