#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vantrel {

// One row of the identity catalogues chosen at character creation.
struct IdentityChoice {
    uint16_t id = 0;
    std::string name;
    std::string description;
};

inline constexpr uint16_t kPowerOpen = 4;
inline constexpr uint16_t kPowerAbsorption = 5;
inline constexpr uint16_t kPowerSecondLife = 7;

// Each returns the same immutable list for the program's life, built on first
// use, in display order.
const std::vector<IdentityChoice>& IdentitySignCatalogue();   // ids 1 to 7
const std::vector<IdentityChoice>& PowerCatalogue();          // lunar powers, ids 1 to 7
const std::vector<IdentityChoice>& TimeAffinityCatalogue();   // ids 1 to 3

// The row of `catalogue` with that id, or nullptr.
const IdentityChoice* FindIdentityChoice(const std::vector<IdentityChoice>& catalogue, uint16_t id);

// The innate bonus identity sign `sign` gives attribute `attribute`; 0 for a
// sign outside 1 to 7 or an attribute index above 5.
int32_t IdentitySignBonus(uint16_t sign, size_t attribute);

}  // namespace vantrel
