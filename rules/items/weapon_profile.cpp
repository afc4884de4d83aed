/*
 * Checks that a weapon's type, handedness, damage, skill and timings fit together, stopping at the
 * first rule broken. Shared limits come first and tighter ones after.
 */
#include "rules/items/weapon_profile.h"

#include <cmath>
#include <initializer_list>

#include "rules/character/skills.h"

namespace vantrel {

bool WeaponProfile::IsValid() const {
    if (weaponType < kWeaponTypeUnarmed || weaponType > kWeaponTypeBow) return false;
    if (handedness < kHandednessOneHanded || handedness > kHandednessTwoHandedRanged) return false;
    if (baseDamage < 1 || baseDamage > 1000) return false;
    if (FindSkillDefinition(governingSkill) == nullptr) return false;
    // Bows must be two-handed ranged, and nothing else may be.
    if ((handedness == kHandednessTwoHandedRanged) != (weaponType == kWeaponTypeBow)) return false;
    // Every value must be finite and positive, even draw and projectile values on melee weapons.
    // Ruling out NaN here matters, since it would slip through comparisons such as the reach limit
    // below.
    for (float v : {reach, attackTime, recoveryTime, powerMultiplier, powerChargeTime, powerAttackTime,
                    powerRecoveryTime, fullDrawTime, projectileSpeed, projectileLifetime}) {
        if (!std::isfinite(v) || v <= 0.0f || v > 100.0f) return false;
    }
    if (reach > 10.0f) return false;
    if (powerMultiplier < 1.0f || powerMultiplier > 10.0f) return false;
    if (attackTime > powerAttackTime) return false;
    if (!(recoveryTime < powerRecoveryTime)) return false;
    return std::isfinite(minDrawDamage) && minDrawDamage > 0.0f && minDrawDamage <= 1.0f;
}

}  // namespace vantrel
