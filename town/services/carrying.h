#pragma once

#include <cstdint>
#include <string_view>

namespace vantrel {

class Inventory;
class ItemRegistry;

// What the carried items weigh: each slot's definition weight x quantity,
// summed in double precision. Gold weighs nothing; slots whose instance or
// definition is missing are skipped.
float CarriedWeight(const Inventory& inventory, const ItemRegistry& registry);

// Whether `count` more items of the definition fit under `capacity` with
// what is carried already (0.00001 of tolerance). Never for an unknown
// definition or a count of 0; gold always fits.
bool CanCarry(const Inventory& inventory, const ItemRegistry& registry, float capacity, std::string_view definitionId,
              uint32_t count);

}  // namespace vantrel
