/*
 * Holds the castable spells: a table of built-in ones and two separate power spells. Each is a
 * function-local static built on first use and returned by const reference, so the spans and
 * pointers given out stay valid. FindSpell checks the two power ids and then scans the table.
 */
#include "rules/magic/spells.h"

#include <array>

namespace vantrel {
namespace {

// Wraps the single effect in the list that SpellDefinition expects. Nothing is validated here, so
// a new row has to keep to the effect rules by itself.
SpellDefinition Spell(int32_t id, const char* name, int32_t cost, float castTime, SpellEffect effect, int32_t school) {
    return {id, name, cost, castTime, {effect}, school};
}

// Built on first use rather than as a namespace-scope object so that callers
// running during static initialisation (compiled item defaults) always see it.
const std::array<SpellDefinition, kBuiltInSpellCount>& SpellTable() {
    // The inner braces give kind, magnitude, duration, reserved and target: Summon is kind 8 with
    // magnitude 8 for 40 seconds. The effect kind is not the spell id, as spell 8 is a Heal effect
    // of kind 2.
    static const std::array<SpellDefinition, kBuiltInSpellCount> table = {{
        Spell(1, "Fireball", 20, 0.8f, {1, 25, 0.0f, 0.0f, kSpellTargetTarget}, 0),
        Spell(2, "Heal", 15, 0.6f, {2, 30, 0.0f, 0.0f, kSpellTargetSelf}, 1),
        Spell(3, "Open", 15, 0.4f, {3, 60, 0.0f, 0.0f, kSpellTargetTarget}, 2),
        Spell(4, "Levitation", 20, 0.6f, {4, 1, 20.0f, 0.0f, kSpellTargetSelf}, 2),
        Spell(5, "Slowfall", 12, 0.4f, {5, 1, 30.0f, 0.0f, kSpellTargetSelf}, 2),
        Spell(6, "Lightning", 24, 0.5f, {6, 22, 0.0f, 0.0f, kSpellTargetTarget}, 0),
        Spell(7, "Frost", 20, 0.7f, {7, 20, 0.0f, 0.0f, kSpellTargetTarget}, 0),
        Spell(8, "Healing", 15, 0.6f, {2, 25, 0.0f, 0.0f, kSpellTargetSelf}, 1),
        Spell(9, "Opening", 20, 0.4f, {3, 80, 0.0f, 0.0f, kSpellTargetTarget}, 2),
        Spell(10, "Summon", 30, 0.8f, {8, 8, 40.0f, 0.0f, kSpellTargetSelf}, 3),
        Spell(11, "Ward", 25, 0.5f, {9, 30, 30.0f, 0.0f, kSpellTargetSelf}, 5),
        Spell(12, "Invisibility", 25, 0.6f, {10, 1, 20.0f, 0.0f, kSpellTargetSelf}, 4),
        Spell(13, "Feather", 15, 0.4f, {11, 30, 60.0f, 0.0f, kSpellTargetSelf}, 2),
        Spell(14, "Water Breathing", 18, 0.5f, {12, 1, 60.0f, 0.0f, kSpellTargetSelf}, 2),
    }};
    return table;
}

// Kept out of the table so that BuiltInSpells stays at ids 1 to 14. Both power spells have no mana
// cost and no cast time.
const SpellDefinition& SecondLifePowerSpell() {
    static const SpellDefinition spell =
        Spell(kSecondLifePowerSpellId, "Second Life [Power]", 0, 0.0f, {8, 12, 40.0f, 0.0f, kSpellTargetSelf}, 3);
    return spell;
}

const SpellDefinition& OpenPowerSpell() {
    static const SpellDefinition spell =
        Spell(kOpenPowerSpellId, "Open [Power]", 0, 0.0f, {3, 40, 0.0f, 0.0f, kSpellTargetTarget}, 2);
    return spell;
}

}  // namespace

std::span<const SpellDefinition> BuiltInSpells() { return SpellTable(); }

const SpellDefinition* FindSpell(int32_t id) {
    if (id == kSecondLifePowerSpellId) return &SecondLifePowerSpell();
    if (id == kOpenPowerSpellId) return &OpenPowerSpell();
    // Compares stored ids rather than indexing, so 0, negative ids and 15 simply match nothing and
    // give nullptr.
    for (const SpellDefinition& spell : SpellTable()) {
        if (spell.id == id) return &spell;
    }
    return nullptr;
}

}  // namespace vantrel
