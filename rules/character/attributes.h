#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace vantrel {

// Attribute indices of a character profile.
enum Attribute : size_t {
    kAttributeStrength = 0,
    kAttributeEndurance = 1,
    kAttributeAgility = 2,
    kAttributeSpeed = 3,
    kAttributeIntelligence = 4,
    kAttributeWillpower = 5,
};

inline constexpr size_t kAttributeCount = 6;

struct AttributeDefinition {
    size_t index;
    std::string_view name;
    std::string_view description;
};

// The six attributes in index order; static data.
std::span<const AttributeDefinition> AttributeCatalogue();

}  // namespace vantrel
