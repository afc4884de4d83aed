#pragma once

#include <cstdint>

#include "rules/character/character_profile.h"

namespace vantrel {

// The sheet of a record kept before characters had one: a fresh profile
// whose strength, endurance and agility are the record's old values, brought
// into a character's 1 to 100 (old values run up to 1109).
CharacterProfile ProfileFromLegacyAttributes(int32_t strength, int32_t endurance, int32_t agility);

}  // namespace vantrel
