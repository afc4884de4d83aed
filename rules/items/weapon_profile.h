#pragma once

#include <cstdint>
#include <string>

namespace vantrel {

// Kinds of weapon. "Sword" covers every one-handed weapon that is not a dagger
// (swords, maces, axes); "greatsword" every two-handed melee weapon. 0 is the
// unarmed profile's type and is valid in a profile, never given by a text.
enum WeaponType : int32_t {
    kWeaponTypeUnarmed = 0,
    kWeaponTypeDagger = 1,
    kWeaponTypeSword = 2,
    kWeaponTypeGreatsword = 3,
    kWeaponTypeBow = 4,
};

enum Handedness : int32_t {
    kHandednessOneHanded = 0,
    kHandednessTwoHandedMelee = 1,
    kHandednessTwoHandedRanged = 2,  // exactly the bows
};

// How a weapon swings, hits and shoots. Times in seconds, distances in world
// units (metres). The bow fields mean nothing for melee weapons.
//
// The profile belongs to combat, but the item rules must check it wherever a
// definition enters the item registry, and the check needs the skill
// catalogue; it lives here, in rules, so that items can use it without rules
// depending on the actors layer.
struct WeaponProfile {
    int32_t weaponType = kWeaponTypeSword;
    int32_t handedness = kHandednessOneHanded;
    int32_t baseDamage = 15;            // a normal hit
    float reach = 2.5f;                 // melee reach
    float attackTime = 0.14f;           // a normal swing
    float recoveryTime = 0.16f;         // after a normal swing
    float powerMultiplier = 1.5f;       // damage factor of a power attack
    float powerChargeTime = 0.65f;      // hold this long for a power attack
    float powerAttackTime = 0.3f;       // a power swing
    float powerRecoveryTime = 0.55f;    // after a power swing
    uint16_t governingSkill = 15;       // skill that trains with and scales the weapon
    float fullDrawTime = 1.0f;          // bow: seconds to a full draw
    float projectileSpeed = 32.0f;      // bow: arrow speed, units per second
    float projectileLifetime = 4.0f;    // bow: seconds an arrow flies
    float minDrawDamage = 0.2f;         // bow: damage fraction of the weakest shot
    std::string ammunitionId = "arrow"; // bow: item id of the ammunition consumed

    // The only rule on profile numbers: known type, handedness and skill;
    // "twoHandedRanged" exactly for bows; base damage 1 to 1000; every time,
    // speed and lifetime finite in (0, 100]; reach at most 10; power
    // multiplier 1 to 10; a power swing no quicker than a normal one and a
    // longer power recovery; minimum draw damage in (0, 1].
    bool IsValid() const;

    friend bool operator==(const WeaponProfile&, const WeaponProfile&) = default;
};

}  // namespace vantrel
