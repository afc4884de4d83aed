/*
 * Serves the names and descriptions of character attributes from a constant table, through a view
 * that stays valid for the whole run.
 */
#include "rules/character/attributes.h"

#include <array>

namespace vantrel {
namespace {

// The size is fixed by kAttributeCount, so adding a row without raising it does not compile.
constexpr std::array<AttributeDefinition, kAttributeCount> kAttributes = {{
    {kAttributeStrength, "Strength", "Melee damage, health regeneration, active guard and carrying capacity."},
    {kAttributeEndurance, "Endurance", "Maximum health and bare-hand guard."},
    {kAttributeAgility, "Agility", "Maximum fatigue and precision."},
    {kAttributeSpeed, "Speed", "Movement speed and fatigue regeneration."},
    {kAttributeIntelligence, "Intelligence", "Governs maximum mana."},
    {kAttributeWillpower, "Willpower", "Governs mana regeneration."},
}};

}  // namespace

std::span<const AttributeDefinition> AttributeCatalogue() { return kAttributes; }

}  // namespace vantrel
