/*
 * Prices single items and tests the shop hours.
 */
#include "town/services/trade_terms.h"

#include <cmath>

#include "rules/items/item_registry.h"

namespace vantrel {

int32_t ItemPrice(const ItemRegistry& registry, std::string_view definitionId, bool buying) {
    const ItemDefinition* definition = registry.Find(definitionId);
    if (definition == nullptr) return 0;
    // A value of 7 sells for 3.
    return static_cast<int32_t>(std::floor(static_cast<float>(definition->value) * (buying ? 1.0f : 0.5f)));
}

// At 7200 the difference wraps to 4294945696 and fails; 72000 gives exactly 43200 and fails too.
bool IsRetailHours(uint32_t secondOfDay) {
    // Unsigned wrap-around turns the early hours into large values.
    return secondOfDay - kRetailOpensAt < kRetailHoursLength;
}

}  // namespace vantrel
