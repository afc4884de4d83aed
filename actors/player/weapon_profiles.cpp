/*
 * Supplies the fixed combat record used when no weapon is held, and the wording for a handedness.
 */
#include "actors/player/weapon_profiles.h"

#include "rules/character/skills.h"

namespace vantrel {

const WeaponProfile& UnarmedWeaponProfile() {
    // The lambda fills the record on the first call and later calls reuse it. The language
    // guarantees that this happens once even when threads race, and the returned reference stays
    // valid until the process ends.
    static const WeaponProfile unarmed = [] {
        WeaponProfile p;
        p.weaponType = kWeaponTypeUnarmed;
        p.handedness = kHandednessOneHanded;
        p.baseDamage = 10;
        p.reach = 1.7f;
        p.attackTime = 0.12f;
        p.recoveryTime = 0.18f;
        p.powerMultiplier = 1.5f;
        p.powerChargeTime = 0.65f;
        p.powerAttackTime = 0.25f;
        p.powerRecoveryTime = 0.45f;
        p.governingSkill = kSkillHandToHand;
        p.fullDrawTime = 1.0f;
        p.projectileSpeed = 32.0f;
        p.projectileLifetime = 4.0f;
        p.minDrawDamage = 0.2f;
        p.ammunitionId = "arrow";
        return p;
    }();
    return unarmed;
}

std::string WeaponClassName(int32_t handedness) {
    switch (handedness) {
        case kHandednessOneHanded: return "One-handed";
        case kHandednessTwoHandedMelee: return "Two-handed melee";
        default: return "Two-handed ranged";
    }
}

}  // namespace vantrel
