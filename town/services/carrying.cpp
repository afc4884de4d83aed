/*
 * Weighs an inventory and decides whether more of an item fits, with the second answer built on
 * the first so that both count the same slots.
 */
#include "town/services/carrying.h"

#include "rules/items/inventory.h"
#include "rules/items/item_registry.h"

namespace vantrel {
namespace {

constexpr std::string_view kGold = "gold";
constexpr double kWeightTolerance = 0.00001;

}  // namespace

float CarriedWeight(const Inventory& inventory, const ItemRegistry& registry) {
    double total = 0.0;
    for (const InventoryEntry& entry : inventory.List()) {
        const ItemInstance* item = inventory.Store().Find(entry.id);
        if (item == nullptr) continue;
        const ItemDefinition* definition = registry.Find(item->definitionId);
        if (definition == nullptr || definition->id == kGold) continue;
        total += static_cast<double>(definition->weight) * static_cast<double>(item->quantity);
    }
    return static_cast<float>(total);
}

bool CanCarry(const Inventory& inventory, const ItemRegistry& registry, float capacity, std::string_view definitionId,
              uint32_t count) {
    const ItemDefinition* definition = registry.Find(definitionId);
    if (definition == nullptr || count == 0) return false;
    // Answered before any weighing, so gold fits even when the load is already over capacity.
    if (definitionId == kGold) return true;
    const double added = static_cast<double>(definition->weight) * static_cast<double>(count);
    // With capacity 60 and 58.5 carried, three items of 0.5 reach exactly 60 and fit. The
    // tolerance keeps rounding in the float total from refusing such an exact fit.
    return static_cast<double>(capacity) + kWeightTolerance >=
           added + static_cast<double>(CarriedWeight(inventory, registry));
}

}  // namespace vantrel
