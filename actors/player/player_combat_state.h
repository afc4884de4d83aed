#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rules/items/weapon_profile.h"
#include "rules/magic/spell_effects.h"

namespace vantrel {

// The player's combat state machine.
enum class PlayerActionState : int32_t {
    Ready = 0,        // attacks, casts, drinks and unlocking may start
    Strike = 1,       // a light melee strike runs
    Blocking = 2,     // the block key is held with a drawn weapon
    Casting = 3,      // a spell or scroll cast runs
    Charging = 4,     // the attack key is held with a melee weapon or fist
    PowerStrike = 5,  // a power melee strike runs
    Recovering = 6,   // the strike has ended; the recovery runs down
    Drawing = 7,      // the attack key is held with a bow
    Shot = 8,         // a bow shot runs
};

// The last action started, which the first-person view animates.
struct PlayerActionRecord {
    uint64_t sequence = 0;
    int32_t kind = 0;        // the PlayerActionState it started: 1, 5, 8 or 3
    float elapsed = 0.0f;    // seconds
    float duration = 0.0f;   // seconds
    bool leftHand = false;
};

// What the session keeps of the player's fighting between steps. Owned by
// the session; the combat step and the strike, shot, cast and damage code
// read and write it; the combat message itself is the session's. Times are seconds; a time below 0.00001 counts as 0.
struct PlayerCombatState {
    float damageFlashTime = 0.0f;  // set when the player is hurt
    float blockRecoilTime = 0.0f;  // set when a hit is blocked
    PlayerActionState state = PlayerActionState::Ready;
    bool attackHeld = false;
    bool handToggle = false;  // false: the left fist or the main-hand weapon strikes next
    bool queuedAttack = false;
    bool queuedAttackHeld = false;
    bool queuedPower = false;
    float queuedHoldTime = 0.0f;
    int32_t strikeCounter = 0;
    int32_t strikeParity = 0;
    float chargeTime = 0.0f;
    float busyTime = 0.0f;
    float lungeTime = 0.0f;
    float lungeYaw = 0.0f;       // degrees
    float drawFraction = 0.0f;   // 0..1
    bool strikePending = false;  // the impact of the running strike or shot is still to come
    float timeToImpact = 0.0f;   // elapsed action time of the impact
    int32_t strikeDamage = 0;
    float strikeReach = 0.0f;    // units
    WeaponProfile activeProfile;
    bool dualWield = false;
    uint64_t activeWeaponItem = 0;  // 0: a fist strikes
    float actionTimeLeft = 0.0f;
    std::string activeName;         // the striking weapon or fist, or the spell or scroll cast
    PlayerActionRecord action;
    uint16_t castPracticeSkill = 0;
    std::vector<SpellEffect> pendingSpellEffects;  // released at the cast's release point
    int32_t firstEffectTarget = 0;                 // 0 self, 1 touch, 2 target
};

}  // namespace vantrel
