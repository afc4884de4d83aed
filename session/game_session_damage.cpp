// Damage to the player: the guard rule, ward, frontal block and armour, the
// hit itself and death.
#include <algorithm>
#include <cmath>

#include "actors/creatures/creature_combat.h"
#include "core/tuning/tuning_registry.h"
#include "core/world/sound_cue.h"
#include "rules/items/item_definition.h"
#include "session/game_session.h"

namespace vantrel {
namespace {

// Compared with the cosine of the angle between view and attacker, so a block covers about 78
// degrees to either side.
constexpr float kFrontalFacing = 0.2f;
constexpr size_t kStrengthAttribute = 0;
constexpr size_t kEnduranceAttribute = 1;

int32_t EffectiveBonus(const SignsRecord& power) { return power.Running() ? power.bonusPoints : 0; }

}  // namespace

// Ward, block and armour act in that order, each on what the one before left over. A hit that is
// used up on the way causes no hurt sound, flash or power trigger, yet the fatigue spent and the
// skill practised stay.
void GameSession::DamagePlayer(int32_t damage, uint64_t attackerKey, EntityID attackerId) {
    if (damage < 1 || vitals.health < 1) return;

    // Guards only hurt a player their faction is after, and not while the
    // player is being asked to come quietly.
    if (attackerKey != 0 && population) {
        const HumanIdentity* person = population->Find(attackerKey);
        // A guard's hit passes when their faction is hostile and no arrest demand is pending.
        // Damage with key 0, such as drowning, skips this test.
        if (person != nullptr && person->postKind == kPostGuard &&
            !(IsFactionHostile(person->settlementFactionId) && refinement.jail.pendingArrestCase == 0)) {
            return;
        }
    }

    // A ward soaks up its share before anything else sees the hit.
    int32_t remaining = damage - ArmourAbsorbedDamage(damage, WardMagnitude());
    if (remaining <= 0) return;

    World& level = CurrentWorld();
    const Entity* body = PlayerBody();
    // Callers may give the key alone; the block needs the live entity to know where the hit comes
    // from.
    if (attackerId == 0 && attackerKey != 0) attackerId = LiveEntityForKey(attackerKey);
    const Entity* attacker = attackerId != 0 ? level.FindEntity(attackerId) : nullptr;
    const int32_t bonus = EffectiveBonus(signPower);
    const int32_t strength = profile.EffectiveAttribute(kStrengthAttribute, bonus);
    const int32_t endurance = profile.EffectiveAttribute(kEnduranceAttribute, bonus);

    // A frontal block with the shield, the weapon or the bare hands.
    if ((attackerKey != 0 || attackerId != 0) && body != nullptr && attacker != nullptr && weaponDrawn &&
        combat.state == PlayerActionState::Blocking) {
        Vec3 d;
        if (body->position.DeltaTo(attacker->position, d)) {
            const float dist = std::hypot(d.x, d.z);
            const float yaw = body->yaw * 0.017453292f;
            // Yaw 0 looks along negative z: an attacker at (0, -2) in x and z gives 1, straight
            // ahead, and one at (2, 0) gives 0, which is too far to the side. A distance of 0 has
            // no direction and cannot be blocked.
            const float facing = dist > 0.0f ? (std::sin(yaw) * d.x - std::cos(yaw) * d.z) / dist : 0.0f;
            if (dist > 0.0f && facing >= kFrontalFacing) {
                const ItemDefinition* offHand = EquippedItemDefinition(kEquipmentSlotOffHand);
                const ItemDefinition* mainHand = EquippedItemDefinition(kEquipmentSlotMainHand);
                const bool shield = offHand != nullptr && offHand->offHandKind == kOffHandShield;
                const bool weapon = mainHand != nullptr && mainHand->weaponProfile.has_value();
                // A shield counts before the weapon, and bare hands use endurance: 10 points give
                // a guard of 4.
                const float strengthOfGuard =
                    shield ? offHand->guard : weapon ? mainHand->guard : 0.4f * static_cast<float>(endurance);
                const float s = PlayerSkillShare(kSkillBlock);
                const float f = vitals.maxFatigue > 0
                                    ? std::clamp(static_cast<float>(vitals.fatigue) / vitals.maxFatigue, 0.0f, 1.0f)
                                    : 0.0f;
                // Fatigue scales the guard from half to one and a half times. A guard of 4 with
                // strength 10 and no skill share stops 6 when fresh and 2 when spent.
                const float raw = strengthOfGuard * (1.0f + (strength - 10) * 0.01f + s) * (f + 0.5f);
                const int32_t blocked = std::clamp(static_cast<int32_t>(std::round(raw)), 0, remaining);
                // A block that rounds to 0 costs no fatigue and teaches nothing.
                if (blocked >= 1) {
                    if (shield) {
                        CueSink(SurfaceSoundClass(offHand->id) == "metal" ? "block.metal" : "block.wood");
                    } else {
                        CueSink(weapon ? "block.metal" : "block.fist");
                    }
                    const float cost = blocked * GameplayTuning(tuning_keys::kBlockCost) *
                                       (1.0f - GameplayTuning(tuning_keys::kSkillEfficiency) * s);
                    // The cost follows the damage stopped, not the damage dealt, and is rounded
                    // up: 2.1 takes 3 points.
                    vitals.fatigue = std::max(0, vitals.fatigue - static_cast<int32_t>(std::ceil(cost)));
                    remaining -= blocked;
                    combat.blockRecoilTime = GameplayTuning(tuning_keys::kRecoilSeconds);
                    PracticeSkill(kSkillBlock, 1.0f, true);
                }
            }
        }
    }

    // Armour takes its share of what the block left.
    const ItemDefinition* armour = EquippedItemDefinition(kEquipmentSlotBody);
    const int32_t armourClass = armour != nullptr ? armour->armorType : kArmorTypeNone;
    if (remaining > 0) {
        SkillId skill = kSkillUnarmoured;
        float rating = 0.0f;
        // Either class implies that armour is not null, which the rating below relies on.
        if (armourClass == kArmorTypeHeavy || armourClass == kArmorTypeLight) {
            skill = armourClass == kArmorTypeHeavy ? kSkillHeavyArmour : kSkillLightArmour;
            rating = static_cast<float>(armour->armour) *
                     (1.0f + GameplayTuning(tuning_keys::kSkillEffect) * PlayerSkillShare(skill));
        } else {
            // Bare skin still protects: a skill share of 0 rates 4 and a share of 0.5 rates 12.
            rating = 4.0f + 16.0f * PlayerSkillShare(kSkillUnarmoured);
        }
        remaining -= ArmourAbsorbedDamage(remaining, rating);
        PracticeSkill(skill, 1.0f, true);
    }
    if (remaining <= 0) return;

    lastAttackerKey = attackerKey;
    // Temporary health is a part of health, not a pool in front of it, so both lose the full
    // amount. With 50 health, 10 of it temporary, a hit of 15 leaves 35 and 0.
    signPower.temporaryHealth = std::max(0, signPower.temporaryHealth - remaining);
    vitals.health = std::clamp(vitals.health - remaining, 0, vitals.maxHealth);

    const std::string voice = profile.gender == 1 ? "human.female." : "human.male.";
    CueSink(voice + (vitals.health < 1 ? "death" : "hurt"));
    // Damage without an attacker key, such as drowning, has the voice but no impact sound.
    if (attackerKey != 0) {
        CueSink(armourClass == kArmorTypeHeavy   ? "impact.metal"
                : armourClass == kArmorTypeLight ? "impact.leather"
                                                 : "impact.flesh");
    }
    combat.damageFlashTime = GameplayTuning(tuning_keys::kDamageSeconds);

    // Runs after the flash was set above, so the flash has to be cleared again here. The return
    // keeps a dead player from triggering the power below.
    if (vitals.health < 1) {
        ClearEffectsOnDeath();
        combat.damageFlashTime = 0.0f;
        combat.blockRecoilTime = 0.0f;
        CancelPlayerActions();
        combat.state = PlayerActionState::Ready;
        combatMessage = RosterCharacterIds().empty() ? "DEAD - press Esc to load a save or return to menu"
                                                      : "You died. Respawning in 5 seconds.";
        combatMessageTime = 0.0f;
        return;
    }
    TriggerPowerOnHit();
}

// Fades in step with the time left: half of it gives half the tuned alpha. A dead player gets 0.
float GameSession::DamageFlashAlpha() const {
    if (vitals.health < 1) return 0.0f;
    const float share = std::clamp(combat.damageFlashTime / GameplayTuning(tuning_keys::kDamageSeconds), 0.0f, 1.0f);
    return GameplayTuning(tuning_keys::kDamageAlpha) * share;
}

}  // namespace vantrel
