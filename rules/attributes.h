#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace vantrel {

// Attribute indices of a character profile.
enum Attribute : size_t {
    kStrength = 0,
    kEndurance = 1,
    kAgility = 2,
    kSpeed = 3,
    kIntelligence = 4,
    kWillpower = 5,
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
