/*
 * Turns each entry of the flower catalogue into a stackable miscellaneous item and defines it in
 * the registry. The first refused definition throws with the registry's error text; nothing here
 * undoes the flowers defined before it.
 */
#include <stdexcept>

#include "content/catalogue/flower_catalogue.h"
#include "rules/items/item_registry.h"

namespace vantrel {

void RegisterFlowerItems(ItemRegistry& registry) {
    std::string error;
    for (const FlowerItemDefinition& flower : FlowerItemDefinitions()) {
        ItemDefinition d;
        d.id = flower.id;
        d.name = flower.name;
        d.description = flower.description;
        d.category = kItemCategoryMiscellaneous;
        d.stackable = true;
        d.maxStack = static_cast<uint32_t>(flower.max_stack);
        d.value = flower.value;
        d.weight = flower.weight;
        if (!registry.Define(d, error)) throw std::runtime_error(error);
    }
}

}  // namespace vantrel
