/*
 * Starts from a default profile and replaces only its first three attributes, so skills, identity
 * and the other attributes keep their defaults.
 */
#include "rules/character/legacy_attributes.h"

#include <algorithm>

namespace vantrel {

CharacterProfile ProfileFromLegacyAttributes(int32_t strength, int32_t endurance, int32_t agility) {
    CharacterProfile profile;
    profile.attributes[0] = std::clamp(strength, 1, 100);
    profile.attributes[1] = std::clamp(endurance, 1, 100);
    profile.attributes[2] = std::clamp(agility, 1, 100);
    return profile;
}

}  // namespace vantrel
