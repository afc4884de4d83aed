#pragma once

#include <string>

#include "rules/character/character_profile.h"

namespace vantrel {

// The one check of a whole profile. `creation` adds the limits of a new
// character: attributes 10 to 30, skills 5 to 25 without practice, no growth,
// no legacy skills, and at most 20 attribute and 20 skill points spent.
// Returns true with `error` cleared, or false with the first failing rule's
// message. Changes nothing else.
bool ValidateCharacterProfile(const CharacterProfile& profile, std::string& error, bool creation);

}  // namespace vantrel
