// Spell casting: the cast key, the checks before a cast, and the effects of
// spells, scrolls, enchanted arrows and On Strike weapons on their target.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "actors/creatures/creature_after_effects.h"
#include "actors/creatures/creature_entity.h"
#include "actors/player/weapon_projectile.h"
#include "core/tuning/tuning_registry.h"
#include "core/world/interaction.h"
#include "core/world/sound_cue.h"
#include "rules/magic/enchantments.h"
#include "rules/magic/spell_sound_name.h"
#include "rules/magic/spells.h"
#include "session/game_session.h"

namespace vantrel {
namespace {

// Compared with profile.power. Each value only counts together with its matching spell id in
// IsSignPowerSpell.
constexpr uint16_t kPowerOpen = 4;
constexpr uint16_t kPowerSecondLife = 7;
constexpr float kUtilityLimit = 300.0f;  // largest magnitude of a utility effect
// Used for the ray that places the flash of an open effect. The lock itself is found separately by
// LockInReach.
constexpr double kCastReach = 2.5;
constexpr float kCastMessageSeconds = 2.0f;

// A bolt: how fast and how long it flies, how big it looks.
constexpr float kBoltSpeed = 24.0f;     // units per second
// At 24 units per second, a bolt that keeps its speed and meets nothing covers 96 units in these 4
// seconds.
constexpr float kBoltLifetime = 4.0f;   // seconds
constexpr float kBoltScale = 0.16f;

// The impact flash a touch of each damage kind leaves on its target.
constexpr int32_t kFireImpactEffect = 6;
// The fire, frost and lightning values equal the impact numbers in BoltLookOf (6, 10, 13), so a
// touch and a bolt of one kind flash alike. Change both places together.
constexpr int32_t kFrostImpactEffect = 10;
constexpr int32_t kLightningImpactEffect = 13;
constexpr int32_t kOpenImpactEffect = 15;
constexpr float kImpactRaise = 0.7f;
constexpr float kImpactSize = 0.8f;

// How a bolt of a damage kind looks: its core, trail and impact effects and
// its tint.
struct BoltLook {
    int32_t core;
    int32_t trail;
    int32_t impact;
    float tint[3];
};

// Fireball and frost are matched by kind and everything else gets the last look, so a new damage
// kind would look like lightning until it has its own row here.
BoltLook BoltLookOf(int32_t kind) {
    if (kind == kEffectKindFireball) return {3, 4, 6, {1.0f, 0.25f, 0.04f}};
    if (kind == kEffectKindFrost) return {7, 8, 10, {0.35f, 0.8f, 1.0f}};
    return {11, 12, 13, {0.75f, 0.6f, 1.0f}};
}

// The answer comes from the effect table's offensive flag. A kind without a row there counts as
// harmless, so it is neither held back as a bolt nor checked for a living target.
bool IsDamageKind(int32_t kind) {
    const SpellEffectKind* row = FindSpellEffectKind(kind);
    return row != nullptr && row->offensive;
}

// A power spell the character's sign grants.
bool IsSignPowerSpell(uint32_t id, uint16_t power) {
    // Both the id and the power must match. A character with a different power who selects one of
    // these ids goes through the ordinary spell path instead.
    return (id == static_cast<uint32_t>(kSecondLifePowerSpellId) && power == kPowerSecondLife) ||
           (id == static_cast<uint32_t>(kOpenPowerSpellId) && power == kPowerOpen);
}

}  // namespace

// Runs in three stages: refuse, pay, then start. Every check comes before any mana or charge is
// taken, so a refused cast costs nothing. The effects begin through BeginCastEffects before the
// Casting state is filled in.
bool GameSession::BeginSpellCast() {
    // With the hook set, the request is handed over and none of the local checks, costs or effects
    // below run here.
    if (lanActionHook) {
        lanActionHook("cast", 0);
        return true;
    }
    PlayerCombatState& c = combat;
    if (vitals.health <= 0) return ShowActionNotice("DEAD");
    // A raised guard does not prevent a cast, but any other action state does, and so does
    // remaining busy time.
    if ((c.state != PlayerActionState::Ready && c.state != PlayerActionState::Blocking) || c.busyTime > 0.0f)
        return ShowActionNotice("Action in progress");
    // Drops any queued attack along with its hold data, so a swing asked for earlier does not
    // carry over into the cast. This happens even if a later check refuses the spell.
    c.queuedAttack = false;
    c.queuedAttackHeld = false;
    c.queuedPower = false;
    c.queuedHoldTime = 0.0f;

    // The sign's power is not a spell: the lunar power performs it.
    if (IsSignPowerSpell(selectedSpell, profile.power)) return UseLunarPower();

    const SpellDefinition* spell = FindSpell(static_cast<int32_t>(selectedSpell));
    if (spell == nullptr) return ShowActionNotice("No spell selected");
    const bool learnt = std::find(spellbook.begin(), spellbook.end(), selectedSpell) != spellbook.end();
    uint64_t chargedItem = 0;
    int32_t manaCost = 0;
    // A spell missing from the spellbook can still be cast from an item that holds it. The item
    // pays with charge and mana is left alone, while a learnt spell pays with mana only.
    if (!learnt) {
        chargedItem = ChargedItemForSpell(selectedSpell, true);
        if (chargedItem == 0) return ShowActionNotice("Not enough Charge");
    } else {
        manaCost = SpellManaCost(selectedSpell);
        if (vitals.mana < manaCost) return ShowActionNotice("Not enough Mana");
    }
    // Target 0 makes the check look for whatever is in reach. It must stay ahead of the payment
    // below.
    if (!ValidateCastEffects(spell->effects, 0)) return false;

    UpdateEffectReadyFlags();
    // Concealment ends before the effects begin, so an invisibility spell cast here is not
    // cancelled by its own cast.
    BreakConcealment();

    uint16_t practice = 0;
    if (!learnt) {
        const ItemInstance* item = itemStore.Find(chargedItem);
        const EnchantmentDefinition* enchantment = FindEnchantment(item->enchantmentId);
        // Charge drops by one use: an item at 10 with a cost of 4 is left with 6.
        itemStore.SetCharge(chargedItem, item->charge - enchantment->costPerUse);
    } else {
        vitals.mana -= manaCost;
        // Only a learnt spell names a skill. Practice stays 0 for an item's spell, and the later
        // steps read 0 as "earns no practice".
        practice = SchoolSkill(spell->school);
    }

    // Must be set before BeginCastEffects, which passes this field on when the effects are
    // released at once.
    c.castPracticeSkill = practice;
    BeginCastEffects(ScaledSpellEffects(selectedSpell));

    c.state = PlayerActionState::Casting;
    c.actionTimeLeft = spell->castTime;
    c.activeName = spell->name;
    // The sequence number goes up with each cast, so two casts in a row differ even when kind and
    // duration are the same.
    c.action.sequence += 1;
    c.action.kind = static_cast<int32_t>(PlayerActionState::Casting);
    c.action.elapsed = 0.0f;
    c.action.duration = spell->castTime;
    c.action.leftHand = false;
    // Stores the target mode of the first effect only. A spell without effects stores 0, which
    // also avoids calling front() on an empty list.
    c.firstEffectTarget = spell->effects.empty() ? 0 : spell->effects.front().target;
    return true;
}

// Splits spells in two. If any effect is a damage kind aimed at a distance, the whole list waits
// in pendingSpellEffects, including its harmless effects. Otherwise everything is released
// immediately through CastOrReleaseSpell.
void GameSession::BeginCastEffects(const std::vector<SpellEffect>& effects) {
    if (!effects.empty()) CueSink("magic." + SpellSchoolSoundName(effects.front().kind) + ".start");
    // Cleared even when no bolt follows, so effects left from an earlier cast cannot be released
    // with this one.
    combat.pendingSpellEffects.clear();
    const bool bolt = std::any_of(effects.begin(), effects.end(), [](const SpellEffect& e) {
        return e.target == kSpellTargetTarget && IsDamageKind(e.kind);
    });
    if (bolt) {
        combat.pendingSpellEffects = effects;
        return;
    }
    CastOrReleaseSpell(effects, 0, combat.castPracticeSkill);
}

// Changes no magic state, so it can run before a cost is paid and again on release. The first
// failing effect refuses the whole list. An explicit target is kept, and 0 is replaced by the
// target in reach.
bool GameSession::ValidateCastEffects(const std::vector<SpellEffect>& effects, EntityID target) {
    if (target == 0) target = TargetInReach();
    if (vitals.health <= 0 || !ValidateSpellEffects(effects)) return ShowActionNotice("Invalid magic effect");
    for (const SpellEffect& effect : effects) {
        if (effect.kind > kEffectKindFrost) {
            // Kinds above frost need a duration greater than zero and a magnitude of at most 300,
            // so 300 passes and 301 is refused.
            if (effect.duration <= 0.0f || static_cast<float>(effect.magnitude) > kUtilityLimit)
                return ShowActionNotice("Invalid utility magic duration or magnitude");
            WorldPosition spot;
            // Only tests that a spot exists. The spot found is dropped, and SummonAlliedWolf is
            // called later without it.
            if (effect.kind == kEffectKindSummon && !FindSummonSpot(spot))
                return ShowActionNotice("No safe space for a summon");
        } else if (effect.kind == kEffectKindOpen) {
            const LockInfo lock = LockInReach();
            if (!lock.locked) return ShowActionNotice("No locked target in reach");
            // An opened lock needs room for a mark in the world state, so a full state refuses the
            // spell before the attempt.
            if (!HasRoomForMark(lock.lockId)) return ShowActionNotice("World state limit reached");
        } else if (IsDamageKind(effect.kind) && effect.target == kSpellTargetTouch) {
            const Entity* entity = target != 0 ? CurrentWorld().FindEntity(target) : nullptr;
            if (entity == nullptr || entity->retired || !entity->IsAlive()) return ShowActionNotice("No living target");
        }
    }
    return true;
}

// Applies a list of effects in order, after checking it again because the world may have changed
// since the cast began. Sounds and overlays belong to a cast alone; a hit skips them. Practice for
// the gathered effects is added once at the end, while an opened lock adds its own.
bool GameSession::CastOrReleaseSpell(const std::vector<SpellEffect>& effects, EntityID target,
                                     uint16_t practiceSkill) {
    // A call without a target is a cast leaving the hand; one with a target
    // is a hit of a bolt, an arrow or a weapon.
    const bool cast = target == 0;
    if (cast) {
        const bool touch = std::any_of(effects.begin(), effects.end(), [](const SpellEffect& e) {
            return e.target == kSpellTargetTouch && IsDamageKind(e.kind);
        });
        // Only touch damage needs a target here. If nothing is in reach it stays 0 and the check
        // below refuses the spell.
        if (touch) target = TargetInReach();
    }
    if (!ValidateCastEffects(effects, target)) return false;
    combatMessage.clear();

    World& level = CurrentWorld();
    const Entity* body = PlayerBody();
    if (cast && !effects.empty()) {
        // The first effect alone picks the release sound and overlay, whatever follows it in the
        // list.
        const int32_t first = effects.front().kind;
        CueSink("magic." + SpellSchoolSoundName(first) + ".release");
        if (effectHooks.overlay) {
            const bool rising =
                first == kEffectKindHeal || first == kEffectKindLevitation || first == kEffectKindSlowfall;
            if (first == kEffectKindHeal) {
                effectHooks.overlay(1, rising);
                effectHooks.overlay(2, rising);
            } else {
                effectHooks.overlay(first == kEffectKindFireball  ? 5
                                    : first == kEffectKindFrost   ? 9
                                    : first == kEffectKindLightning ? 12
                                                                    : 14,
                                    rising);
            }
        }
        RayHit hit;
        if (first == kEffectKindOpen && body != nullptr && effectHooks.impact &&
            level.FindInteractionTarget(ActivePlayerEntityId(), hit, kCastReach)) {
            effectHooks.impact(body->position, hit, kOpenImpactEffect);
        }
    }

    // Without a roster the caster is recorded as 0. This id goes with bolts and burns, so a later
    // hit or burn can be traced to the right character.
    const uint64_t character = RosterCharacterIds().empty() ? 0 : activeCharacterId;
    BreathUtilityRecord& timed = breathAndUtility;
    // Turns true when an effect achieved something worth practice, such as health that really rose
    // or a timed effect that was free to start.
    bool counted = false;
    for (const SpellEffect& effect : effects) {
        switch (effect.kind) {
            case kEffectKindHeal:
                if (effect.magnitude >= 1 && vitals.health >= 1) {
                    const int32_t before = vitals.health;
                    // Healing stops at the cap: 95 health with a cap of 100 and magnitude 20 gives
                    // 100. At full health nothing rises, so nothing is counted.
                    vitals.health = std::min(vitals.health + effect.magnitude, HealingCap());
                    counted = counted || vitals.health > before;
                }
                break;
            case kEffectKindOpen: {
                const LockInfo lock = LockInReach();
                // A learnt Alteration spell opens by the caster's skill level. An item or weapon
                // passes practice 0 and so uses the effect's own magnitude.
                const float x = static_cast<float>(practiceSkill == kSkillAlteration
                                                       ? profile.SkillLevel(kSkillAlteration, 0)
                                                       : effect.magnitude);
                if (RollChance(UnlockChance(lock.level, x))) {
                    // The order matters: OpenLock runs first, and practice follows only if it
                    // succeeds. A failed roll earns nothing and leaves a message.
                    if (OpenLock(lock, lock.strength) && practiceSkill != 0 && vitals.health > 0 &&
                        profile.AddSkillPractice(practiceSkill, GameplayTuning(tuning_keys::kPracticeRate), true)) {
                        RecomputeDerivedStats();
                    }
                } else {
                    combatMessage = "Open failed; lock remains locked";
                    combatMessageTime = kCastMessageSeconds;
                }
                break;
            }
            case kEffectKindLevitation:
                // CanStartTimedEffect is asked before the timer is written, and it stands left of
                // the || so it runs each time. Asked afterwards, it would see the effect this cast
                // has just started.
                counted = CanStartTimedEffect(effect.kind) || counted;
                // The longer time wins and times do not add up: with 10 seconds left, a 6 second
                // cast leaves 10.
                levitationTimer = std::max(levitationTimer, effect.duration);
                break;
            case kEffectKindSlowfall:
                counted = CanStartTimedEffect(effect.kind) || counted;
                slowfallTimer = std::max(slowfallTimer, effect.duration);
                break;
            case kEffectKindSummon: {
                // Read before the summon for the same reason as the timed effects: the wolf itself
                // could change the answer.
                const bool fresh = CanStartTimedEffect(effect.kind);
                if (SummonAlliedWolf(effect.magnitude, effect.duration) && fresh) counted = true;
                break;
            }
            case kEffectKindWard:
                counted = CanStartTimedEffect(effect.kind) || counted;
                // Unlike levitation and slowfall, a ward replaces the running one in both strength
                // and time, even when the new one is weaker or shorter.
                timed.wardMagnitude = static_cast<float>(effect.magnitude);
                timed.wardSeconds = effect.duration;
                combatMessage = "Ward active";
                combatMessageTime = kCastMessageSeconds;
                break;
            case kEffectKindInvisibility:
                counted = CanStartTimedEffect(effect.kind) || counted;
                timed.invisibilitySeconds = effect.duration;
                // Updates the stance at once with zero elapsed time, so the new invisibility need
                // not wait for the next update.
                UpdateStance(0.0f);
                combatMessage = "Invisible until you attack, cast or interact";
                combatMessageTime = kCastMessageSeconds;
                break;
            case kEffectKindFeather:
                counted = CanStartTimedEffect(effect.kind) || counted;
                timed.featherMagnitude = static_cast<float>(effect.magnitude);
                timed.featherSeconds = effect.duration;
                // Derived stats must be rebuilt after the feather fields are set, since they are
                // worked out from stored values.
                RecomputeDerivedStats();
                combatMessage = "Feather: carrying capacity increased";
                combatMessageTime = kCastMessageSeconds;
                break;
            case kEffectKindWaterBreathing:
                counted = CanStartTimedEffect(effect.kind) || counted;
                timed.waterBreathingSeconds = effect.duration;
                // Breath is refilled and the unfinished part of drowning damage dropped, so no
                // harm carries over from before the spell.
                timed.breath = 1.0f;
                timed.drowningRemainder = 0.0f;
                break;
            case kEffectKindFireball:
            case kEffectKindLightning:
            case kEffectKindFrost:
                if (effect.target == kSpellTargetTouch) {
                    // The damage call stands left of the ||. The other way round, an already
                    // counted effect would skip the blow.
                    counted = ApplyTouchDamage(effect, target, character) || counted;
                } else {
                    // A bolt does not set counted, because nothing has been hit yet.
                    LaunchSpellBolt(effect, practiceSkill, character);
                }
                break;
            default: break;
        }
    }

    TickEffectEndTimers(0.0);
    if (counted && practiceSkill != 0 && vitals.health > 0 &&
        profile.AddSkillPractice(practiceSkill, GameplayTuning(tuning_keys::kPracticeRate), true)) {
        RecomputeDerivedStats();
    }
    return true;
}

// Returns whether the damage was accepted, which is what earns practice. The lasting part of each
// kind goes only to a creature that survives the blow.
bool GameSession::ApplyTouchDamage(const SpellEffect& effect, EntityID target, uint64_t character) {
    if (!DamageCreature(target, effect.magnitude)) return false;
    World& level = CurrentWorld();
    Entity* entity = level.FindEntity(target);
    // Looked up after the damage, so a target that is gone by now still counts as hit but gets no
    // flash or sound.
    if (entity == nullptr || entity->retired) return true;
    const std::string part = SpellSchoolSoundName(effect.kind);
    WorldPosition at = entity->position;
    // Raises the flash above the entity's position. Normalize then brings the changed local
    // coordinates back into their valid form.
    at.localY += kImpactRaise;
    at.Normalize();
    const int32_t flash = effect.kind == kEffectKindFireball ? kFireImpactEffect
                          : effect.kind == kEffectKindFrost  ? kFrostImpactEffect
                                                             : kLightningImpactEffect;
    if (effectHooks.spawn) effectHooks.spawn(flash, at, kImpactSize, 0, Vec3{});
    CueSink("magic." + part + ".impact", &level, entity->position, entity->id);
    auto* creature = dynamic_cast<CreatureEntity*>(entity);
    if (creature == nullptr || !creature->IsAlive()) return true;
    if (effect.kind == kEffectKindFireball) {
        // Repeated hits refresh the burn up to its full length instead of adding to it. The latest
        // caster becomes the burner.
        creature->burnSeconds = std::max(creature->burnSeconds, kBurnSeconds);
        creature->burnerId = character;
    } else if (effect.kind == kEffectKindFrost) {
        creature->slowTime = std::max(creature->slowTime, kFrostSeconds);
    } else {
        // Lightning takes twice its magnitude in mana, never below zero: magnitude 10 takes 20, so
        // a creature with 15 ends at 0.
        creature->mana = std::max(creature->mana - 2.0f * static_cast<float>(effect.magnitude), 0.0f);
    }
    return true;
}

// Builds one projectile along the player's view and hands it to the world. Damage is dealt later
// by the hit callback, which goes back through CastOrReleaseSpell.
void GameSession::LaunchSpellBolt(const SpellEffect& effect, uint16_t practiceSkill, uint64_t character) {
    const Entity* body = PlayerBody();
    if (body == nullptr) return;
    World& level = CurrentWorld();
    const Ray view =
        MakeViewRay({body->position.localX, body->position.localY, body->position.localZ, body->pitch, body->yaw},
                    body->position.Tile());
    const int32_t kind = effect.kind;
    // The bolt's own flight earns nothing: the hit practises, through the
    // touch it becomes.
    auto onHit = [this, character, &level, kind, practiceSkill](EntityID hit, int32_t damage) {
        // The hit comes some time after the cast, so it runs as the character who cast it, in the
        // world the bolt was launched in. That puts health checks and practice on the right
        // character.
        RunAsCharacter(character, level, [&] {
            const Entity* struck = CurrentWorld().FindEntity(hit);
            if (struck == nullptr || struck->retired || !struck->IsAlive()) return;
            // The effect is rebuilt as a touch. Left as a distant target, it would launch another
            // bolt on each hit.
            CastOrReleaseSpell({SpellEffect{kind, damage, 0.0f, 0.0f, kSpellTargetTouch}}, hit, practiceSkill);
        });
    };
    const bool outdoors = CurrentSpace().first == kSpaceOutdoors;
    // Outdoors a position is accepted only while its tile is held by streaming. In other spaces
    // every position passes.
    auto positionCheck = [this, outdoors](const WorldPosition& p) { return !outdoors || StreamingHoldsTile(p); };

    auto bolt = std::make_unique<WeaponProjectile>(level, ActivePlayerEntityId(), body->position,
                                                   Vec3{view.dirX, view.dirY, view.dirZ}, kBoltSpeed,
                                                   effect.magnitude, kBoltLifetime, std::move(onHit),
                                                   std::move(positionCheck));
    const BoltLook look = BoltLookOf(kind);
    bolt->coreEffect = look.core;
    bolt->trailEffect = look.trail;
    bolt->impactEffect = look.impact;
    bolt->effects = effectHooks;
    bolt->visual.kind = 0;
    bolt->SetScale(Vec3{kBoltScale, kBoltScale, kBoltScale});
    std::copy(look.tint, look.tint + 3, bolt->visual.tint);
    // Looks and hooks are set before this line because the move hands the bolt to the world and
    // leaves the local pointer empty.
    level.AddEntity(std::move(bolt));
}

// Spends a weapon's charge on a blow and applies its effects to the struck entity. It stops
// without cost if the weapon, its On Strike enchantment, enough charge or the target is lacking.
void GameSession::TriggerOnStrikeEnchantment(uint64_t weaponItemId, EntityID target) {
    const ItemInstance* weapon = itemStore.Find(weaponItemId);
    if (weapon == nullptr) return;
    const EnchantmentDefinition* enchantment = FindEnchantment(weapon->enchantmentId);
    if (enchantment == nullptr || enchantment->trigger != kTriggerOnStrike || weapon->charge < enchantment->costPerUse)
        return;
    const Entity* entity = CurrentWorld().FindEntity(target);
    if (entity == nullptr || entity->retired) return;
    const bool alive = entity->IsAlive();
    // Checked before the charge is taken, so a refused effect on a living target costs nothing. A
    // dead target skips the check, since no effects will be applied.
    if (alive && !ValidateCastEffects(enchantment->effects, target)) return;
    // The charge goes with the blow, even one that has already killed.
    itemStore.SetCharge(weaponItemId, weapon->charge - enchantment->costPerUse);
    // The given target marks this as a hit rather than a cast, and practice 0 means the weapon's
    // magic trains no skill.
    if (alive) CastOrReleaseSpell(enchantment->effects, target, 0);
}

}  // namespace vantrel
