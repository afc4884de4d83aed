// Turning a released attack into a strike or shot: refusals, fatigue, the
// damage it will deal and its timing.
#include <algorithm>
#include <cmath>

#include "core/tuning/tuning_registry.h"
#include "core/world/sound_cue.h"
#include "rules/items/item_definition.h"
#include "rules/items/item_registry.h"
#include "rules/items/item_sound_keys.h"
#include "session/game_session.h"

namespace vantrel {
namespace {

constexpr size_t kStrengthAttribute = 0;
constexpr size_t kAgilityAttribute = 2;
constexpr float kMinimumDraw = 0.15f;
constexpr float kLungeSeconds = 0.18f;

}  // namespace

bool GameSession::BeginStrike(bool power, float fraction) {
    PlayerCombatState& c = combat;
    if (vitals.health < 1) return ShowActionNotice("DEAD");
    if (!weaponDrawn) return ShowActionNotice("Weapon Sheathed");
    if (blockHeld || c.state == PlayerActionState::Blocking) return ShowActionNotice("Cannot attack while blocking");
    if (c.state != PlayerActionState::Ready || c.busyTime > 0.0f) return ShowActionNotice("Action in progress");

    const WeaponProfile& profileOfWeapon = c.activeProfile;
    const bool bow = profileOfWeapon.handedness == kHandednessTwoHandedRanged;
    const float s = PlayerSkillShare(profileOfWeapon.governingSkill);
    const int32_t base = std::max(
        1, static_cast<int32_t>(std::ceil((1.0f - GameplayTuning(tuning_keys::kSkillEfficiency) * s) *
                                          GameplayTuning(tuning_keys::kAttackCost))));
    const int32_t cost =
        power ? static_cast<int32_t>(std::ceil(static_cast<float>(base) * GameplayTuning(tuning_keys::kPowerCost)))
              : base;
    if (bow && CountCarriedArrows(*this) == 0) return ShowActionNotice("No compatible arrows.");

    const float share =
        vitals.maxFatigue > 0 ? static_cast<float>(vitals.fatigue) / static_cast<float>(vitals.maxFatigue) : 0.0f;
    vitals.fatigue = std::max(vitals.fatigue - cost, 0);
    BreakConcealment();
    combatMessage.clear();
    if (!bow) {
        const ItemInstance* weapon = itemStore.Find(c.activeWeaponItem);
        const ItemDefinition* definition = weapon != nullptr ? itemRegistry.Find(weapon->definitionId) : nullptr;
        CueSink("weapon." + WeaponSoundKey(definition) + ".swing");
    }
    c.drawFraction = std::clamp(fraction, 0.0f, 1.0f);

    float multiplier = 1.0f;
    if (bow) {
        multiplier = profileOfWeapon.minDrawDamage + (1.0f - profileOfWeapon.minDrawDamage) * c.drawFraction;
    } else {
        c.strikeParity = c.strikeCounter % 2;
        ++c.strikeCounter;
        if (power) multiplier = profileOfWeapon.powerMultiplier * GameplayTuning(tuning_keys::kPowerDamage);
    }

    const int32_t strength =
        profile.EffectiveAttribute(kStrengthAttribute, signPower.Running() ? signPower.bonusPoints : 0);
    const float fatigueShare = std::clamp(share, 0.0f, 1.0f);
    const float weaponScale = GameplayTuning(tuning_keys::kWeaponDamage);
    int32_t damage = 1;
    if (bow) {
        const float agility = std::clamp(
            1.0f + (profile.EffectiveAttribute(kAgilityAttribute, 0) - 10) * 0.005f, 0.9f, 1.25f);
        damage = std::max(1, static_cast<int32_t>(std::lround(multiplier * profileOfWeapon.baseDamage * weaponScale *
                                                              (1.0f + s * GameplayTuning(tuning_keys::kSkillEffect)) *
                                                              agility)));
    } else if (profileOfWeapon.weaponType != kWeaponTypeUnarmed) {
        damage = std::max(1, static_cast<int32_t>(std::lround(multiplier * profileOfWeapon.baseDamage * weaponScale *
                                                              (1.0f + (strength - 10) * 0.01f + s) *
                                                              (fatigueShare + 0.5f))));
    } else {
        const int32_t fist = std::max(
            1, static_cast<int32_t>(std::lround((s * 36.0f + strength * 0.4f) * (fatigueShare + 0.5f))));
        damage = static_cast<int32_t>(std::lround(multiplier * static_cast<float>(fist)));
    }
    c.strikeDamage = damage;
    c.strikeReach = profileOfWeapon.reach;

    float duration = 0.0f;
    if (bow) {
        c.state = PlayerActionState::Shot;
        duration = profileOfWeapon.attackTime;
        c.timeToImpact = std::max(kMinimumDraw - c.chargeTime, 0.0f);
    } else {
        c.state = power ? PlayerActionState::PowerStrike : PlayerActionState::Strike;
        const float impactShare = GameplayTuning(tuning_keys::kImpactFraction);
        duration = std::max(GameplayTuning(tuning_keys::kPlayerWindup) / impactShare,
                            power ? profileOfWeapon.powerAttackTime : profileOfWeapon.attackTime);
        c.timeToImpact = duration * impactShare;
    }
    c.strikePending = true;
    c.actionTimeLeft = std::max(duration, c.timeToImpact);
    const float recovery = power ? profileOfWeapon.powerRecoveryTime : profileOfWeapon.recoveryTime;
    c.busyTime = c.actionTimeLeft + recovery * (c.dualWield ? 0.55f : 1.0f);

    c.action.sequence += 1;
    c.action.kind = static_cast<int32_t>(c.state);
    c.action.elapsed = 0.0f;
    c.action.duration = c.busyTime;
    const bool bareHands = profileOfWeapon.weaponType == kWeaponTypeUnarmed;
    if (c.dualWield) {
        c.action.leftHand = c.handToggle;
    } else if (bareHands) {
        c.action.leftHand = EquippedItemDefinition(kEquipmentSlotOffHand) == nullptr && !c.handToggle;
    } else {
        c.action.leftHand = false;
    }
    if (c.dualWield || bareHands) c.handToggle = !c.handToggle;

    if (power && locomotion.movingForward) {
        if (const Entity* body = PlayerBody()) {
            c.lungeTime = kLungeSeconds;
            c.lungeYaw = body->yaw;
        }
    }
    if (c.timeToImpact == 0.0f) {
        c.strikePending = false;
        if (c.state == PlayerActionState::Shot && ConsumeArrow()) LaunchArrow();
    }
    return true;
}

}  // namespace vantrel
