#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "rules/magic/spell_effects.h"

namespace vantrel {

// A castable spell: one of the 14 built-in spells (ids 1 to 14) or the
// castable form of a lunar power (kSecondLifePowerSpellId, kOpenPowerSpellId).
struct SpellDefinition {
    int32_t id = 0;
    std::string name;
    int32_t cost = 0;          // base mana cost before skill scaling
    float castTime = 0.0f;     // seconds
    std::vector<SpellEffect> effects;
    int32_t school = 0;        // index into MagicSchools()
};

inline constexpr int32_t kBuiltInSpellCount = 14;
inline constexpr int32_t kSecondLifePowerSpellId = 65001;
inline constexpr int32_t kOpenPowerSpellId = 65002;

// The 14 built-in spells in id order; immutable for the program's life.
std::span<const SpellDefinition> BuiltInSpells();

// The spell or power spell with that id, or nullptr. The returned record lives
// for the program's life. Power spells are matched first.
const SpellDefinition* FindSpell(int32_t id);

}  // namespace vantrel
