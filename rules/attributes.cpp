/*
 * Keeps the attribute names and descriptions in a constant table and hands out a read-only view of
 * it without copying.
 */
#include "rules/attributes.h"

#include <array>

namespace vantrel {
namespace {

// Rows follow the Attribute values, so a row's position equals its index field.
constexpr std::array<AttributeDefinition, kAttributeCount> kAttributes = {{
    {kStrength, "Strength", "Melee damage, health regeneration, active guard and carrying capacity."},
    {kEndurance, "Endurance", "Maximum health and bare-hand guard."},
    {kAgility, "Agility", "Maximum fatigue and precision."},
    {kSpeed, "Speed", "Movement speed and fatigue regeneration."},
    {kIntelligence, "Intelligence", "Governs maximum mana."},
    {kWillpower, "Willpower", "Governs mana regeneration."},
}};

}  // namespace

std::span<const AttributeDefinition> AttributeCatalogue() { return kAttributes; }

}  // namespace vantrel
