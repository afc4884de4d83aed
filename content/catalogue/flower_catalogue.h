#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// A wild flower as it stands in the world and as it is carried once picked.
// The texts point at compiled-in constants.
struct FlowerVariant {
    const char* item_id;        // "flower_<NN>_<colour>", e.g. "flower_04_gold"
    const char* display_name;   // e.g. "Small Gold Daisy"
    const char* decoration_id;  // its "wilderness_flowers" decoration row
};

// The 96 variants: species 00-23, each natural, red, blue, then ivory or gold.
// Built on first call, never changed; rows stay put until the program ends.
const std::vector<FlowerVariant>& FlowerCatalogue();

// The variant with that item id / decoration id (exact, case-sensitive), or
// null. A null decoration lookup means the plant cannot be picked.
const FlowerVariant* FindFlowerByItemId(std::string_view item_id);
const FlowerVariant* FindFlowerByDecorationId(std::string_view decoration_id);

// Everything the item registry defines for one flower item.
struct FlowerItemDefinition {
    std::string_view id;
    std::string_view name;
    std::string description;  // "Harvested <name>. An ordinary flower; ..."
    int32_t value = 0;        // gold
    float weight = 0.0f;
    int32_t max_stack = 0;    // stackable miscellaneous items
};

// One definition per catalogue row, in catalogue order.
std::vector<FlowerItemDefinition> FlowerItemDefinitions();

}  // namespace vantrel
