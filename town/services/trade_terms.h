#pragma once

#include <cstdint>
#include <string_view>

namespace vantrel {

class ItemRegistry;

// Shops trade from 08:00 inclusive to 20:00 exclusive of the game day.
inline constexpr uint32_t kRetailOpensAt = 28800;
inline constexpr uint32_t kRetailHoursLength = 43200;

// Gold for one unit: the definition's value when buying, half of it rounded
// down when selling. 0 for an id the registry does not hold.
int32_t ItemPrice(const ItemRegistry& registry, std::string_view definitionId, bool buying);

// Whether the shops are open at that second of the day.
bool IsRetailHours(uint32_t secondOfDay);

}  // namespace vantrel
