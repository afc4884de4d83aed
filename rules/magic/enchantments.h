#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rules/magic/spell_effects.h"

namespace vantrel {

// Magic an item carries. Item definitions name it by `id`; the current charge
// lives in each item instance, not here.
struct EnchantmentDefinition {
    std::string id;
    std::string name;
    std::vector<SpellEffect> effects;
    int32_t trigger = kTriggerConstantEffect;  // EnchantmentTrigger
    uint32_t allowedItemClasses = 0;           // bit n allows ItemClass n
    float chargeCapacity = 0.0f;               // a new instance starts full
    float costPerUse = 0.0f;                   // charge spent per triggering
    float rechargeRate = 0.0f;                 // charge per unit of elapsed time given to a recharge
};

// The elemental strike enchantments of ranked weapons: "rank_<e>_<r>" for
// element e 1 Fire, 2 Lightning, 3 Frost and rank r 1 to 5, element-major.
std::span<const EnchantmentDefinition> GeneratedEnchantments();
// "ward_constant", "fire_strike", "healing_use", "opening_use", in that order.
std::span<const EnchantmentDefinition> NamedEnchantments();

// The enchantment with exactly that id, or nullptr; the record lives for the
// program's life.
const EnchantmentDefinition* FindEnchantment(std::string_view id);

// "Constant Effect", "On Use", "On Strike"; "Unknown" for any other value.
std::string_view EnchantmentTriggerName(int32_t trigger);

}  // namespace vantrel
