#pragma once

#include <sstream>
#include <string>

#include "rules/items/item_registry.h"

namespace vantrel::testing {

// The catalogue as the game runs with it: compiled defaults, ranked variants,
// frozen. Built once per test program.
inline const ItemRegistry& GameItems() {
    static const ItemRegistry registry = [] {
        ItemRegistry r = ItemRegistry::LoadCompiledDefaults();
        r.AddRankedVariants();
        r.Freeze();
        return r;
    }();
    return registry;
}

// Applies `text` as an override text named "items.hm".
inline bool ApplyItemsText(ItemRegistry& registry, const std::string& text, std::string& error) {
    std::istringstream input(text);
    return registry.ParseText(input, "items.hm", error);
}

}  // namespace vantrel::testing
