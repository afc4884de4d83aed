#pragma once

#include <cstdint>
#include <string>

#include "rules/items/weapon_profile.h"

namespace vantrel {

// The profile of bare hands: base damage 10, reach 1.7, quick swings,
// governed by Hand-to-Hand. One constant record for the whole process.
const WeaponProfile& UnarmedWeaponProfile();

// "One-handed", "Two-handed melee", and "Two-handed ranged" for any other
// handedness.
std::string WeaponClassName(int32_t handedness);

}  // namespace vantrel
