// The player's combat actions: the attack, block and sheathe keys, the
// choice of the striking weapon or fist, and the per-step combat update.
#include <algorithm>
#include <cmath>
#include <vector>

#include "actors/player/player_entity.h"
#include "actors/player/weapon_profiles.h"
#include "core/world/sound_cue.h"
#include "rules/items/item_definition.h"
#include "rules/items/item_registry.h"
#include "rules/items/item_sound_keys.h"
#include "session/game_session.h"

namespace vantrel {
namespace {

constexpr float kMinimumDraw = 0.15f;        // seconds a bow must be drawn to shoot
constexpr float kTimeEpsilon = 0.00001f;     // shorter times count as 0
constexpr float kLungeFactor = 1.7857143f;   // 7.5 units per second of lunge
constexpr float kCombatMessageSeconds = 2.0f;

// Recovering is left out: these are the states in which actionTimeLeft still runs and a pending
// hit can land.
bool IsStrikeState(PlayerActionState s) {
    return s == PlayerActionState::Strike || s == PlayerActionState::PowerStrike || s == PlayerActionState::Shot;
}

}  // namespace

// A two-handed grip is ruled out first. After that both hands need an item with a weapon profile,
// so an off-hand item without one leaves the player single-handed.
bool GameSession::IsDualWielding() const {
    if (equipment.TwoHanded()) return false;
    const ItemDefinition* main = EquippedItemDefinition(kEquipmentSlotMainHand);
    const ItemDefinition* off = EquippedItemDefinition(kEquipmentSlotOffHand);
    return main != nullptr && off != nullptr && main->weaponProfile && off->weaponProfile;
}

std::string GameSession::CombatStanceText() const {
    if (IsDualWielding()) return "Dual Wield";
    const ItemDefinition* main = EquippedItemDefinition(kEquipmentSlotMainHand);
    if (main != nullptr && main->weaponProfile) return main->name + " / " + WeaponClassName(main->weaponProfile->handedness);
    return "Hand-to-Hand";
}

// Copies the striking hand's profile and name into the combat state, where the charge, draw and
// release code reads them. handToggle picks the off hand while dual wielding and is read here, not
// flipped.
void GameSession::SelectActiveWeapon() {
    PlayerCombatState& c = combat;
    c.dualWield = IsDualWielding();
    const uint8_t slot = c.dualWield && c.handToggle ? kEquipmentSlotOffHand : kEquipmentSlotMainHand;
    c.activeWeaponItem = equipment.At(slot);
    const ItemDefinition* striking = EquippedItemDefinition(slot);
    if (striking != nullptr && striking->weaponProfile) {
        c.activeProfile = *striking->weaponProfile;
        c.activeName = striking->name;
        return;
    }
    // No weapon in the chosen slot means fists. Any item in the off hand makes it the right fist;
    // with that hand empty, handToggle chooses between the two.
    c.activeProfile = UnarmedWeaponProfile();
    const bool offHandHeld = EquippedItemDefinition(kEquipmentSlotOffHand) != nullptr;
    c.activeName = offHandHeld || c.handToggle ? "Right Fist" : "Left Fist";
}

// With the LAN hook set, the press is passed on and no local state changes. Otherwise a press with
// the weapon sheathed just draws it, and a further press is needed to strike.
void GameSession::PressAttack() {
    if (lanActionHook) {
        lanActionHook("attack", 0);
        return;
    }
    PlayerCombatState& c = combat;
    if (vitals.health <= 0) return;
    if (!weaponDrawn) {
        ToggleWeaponSheathed();
        return;
    }
    // An attack still held, or one already waiting, swallows further presses without a notice, so
    // at most one follow-up can be stored.
    if (c.attackHeld || c.queuedAttack) return;
    const bool striking = c.state == PlayerActionState::Strike || c.state == PlayerActionState::PowerStrike ||
                          c.state == PlayerActionState::Recovering;
    // A press during a melee strike or its recovery is stored with its own hold clock, and
    // UpdateCombatActions starts it once the player is Ready. Ranged weapons don't queue and fall
    // through to the notice below.
    if (!blockHeld && c.activeProfile.handedness != kHandednessTwoHandedRanged && striking) {
        c.queuedAttack = true;
        c.queuedAttackHeld = true;
        c.queuedHoldTime = 0.0f;
        return;
    }
    // busyTime is tested as well as the state, because the player can be Ready while it is still
    // running, for instance after sheathing and drawing again.
    if (c.state != PlayerActionState::Ready || blockHeld || c.busyTime > 0.0f) {
        ShowActionNotice("Action in progress");
        return;
    }
    // The weapon is chosen before the state, since its profile decides between drawing a bow and
    // charging a blow.
    SelectActiveWeapon();
    c.attackHeld = true;
    c.chargeTime = 0.0f;
    c.drawFraction = 0.0f;
    combatMessage.clear();
    if (c.activeProfile.handedness == kHandednessTwoHandedRanged) {
        c.state = PlayerActionState::Drawing;
        CueSink("bow.draw");
    } else {
        c.state = PlayerActionState::Charging;
    }
}

// Ends one of two holds. For a queued press it just fixes whether the later strike is a power
// strike; for a live one it starts the strike at once.
void GameSession::ReleaseAttack() {
    if (lanActionHook) {
        lanActionHook("release", 0);
        return;
    }
    PlayerCombatState& c = combat;
    if (c.queuedAttackHeld) {
        c.queuedAttackHeld = false;
        // UpdateCombatActions caps queuedHoldTime at powerChargeTime, so a long enough hold meets
        // this test by equality.
        if (c.queuedHoldTime >= c.activeProfile.powerChargeTime) c.queuedPower = true;
        return;
    }
    if (!c.attackHeld) return;
    c.attackHeld = false;
    bool power = false;
    // A negative fraction goes to BeginStrike for melee blows; a bow replaces it with a value from
    // 0 to 1.
    float fraction = -1.0f;
    if (c.state == PlayerActionState::Charging) {
        power = c.chargeTime >= c.activeProfile.powerChargeTime;
    } else if (c.state == PlayerActionState::Drawing) {
        // A bow let go after less than 0.15 seconds is lowered without a shot.
        if (c.chargeTime < kMinimumDraw) {
            c.state = PlayerActionState::Ready;
            c.drawFraction = 0.0f;
            return;
        }
        // With a fullDrawTime of 1.2 seconds, for example, release after 0.6 gives 0.5, and
        // anything past 1.2 gives 1.
        fraction = std::clamp(c.chargeTime / c.activeProfile.fullDrawTime, 0.0f, 1.0f);
    } else {
        return;
    }
    c.state = PlayerActionState::Ready;
    BeginStrike(power, fraction);
}

// blockHeld follows the key even when the player is dead, casting or sheathed. The state may not
// change then, but the end of a cast, the end of recovery and drawing the weapon read the flag
// later and raise the guard.
void GameSession::SetBlockHeld(bool held) {
    if (lanActionHook) {
        lanActionHook("block", held ? 1 : 0);
        return;
    }
    PlayerCombatState& c = combat;
    if (held) {
        c.queuedAttack = false;
        c.queuedAttackHeld = false;
        c.queuedPower = false;
        c.queuedHoldTime = 0.0f;
    }
    blockHeld = held;
    if (vitals.health <= 0 || c.state == PlayerActionState::Casting) return;
    if (held && weaponDrawn) {
        // Raising the guard gives up a blow that has not landed yet, along with any charge and
        // lunge. busyTime is kept, so blocking does not shorten the recovery.
        c.strikePending = false;
        c.attackHeld = false;
        c.lungeTime = 0.0f;
        c.state = PlayerActionState::Blocking;
    } else if (!held && c.state == PlayerActionState::Blocking) {
        // Lowering the guard with 0.3 seconds of busyTime left gives Recovering, and
        // UpdateCombatActions moves on to Ready when that reaches 0.
        c.state = c.busyTime > 0.0f ? PlayerActionState::Recovering : PlayerActionState::Ready;
    }
}

void GameSession::ToggleWeaponSheathed() {
    if (lanActionHook) {
        lanActionHook("sheathe", 0);
        return;
    }
    PlayerCombatState& c = combat;
    c.queuedAttack = false;
    c.queuedAttackHeld = false;
    c.queuedPower = false;
    c.queuedHoldTime = 0.0f;
    weaponDrawn = !weaponDrawn;
    CueSink("weapon." + WeaponSoundKey(EquippedItemDefinition(kEquipmentSlotMainHand)) +
            (weaponDrawn ? ".draw" : ".stow"));
    combatMessage = weaponDrawn ? "Weapon Unsheathed" : "Weapon Sheathed";
    combatMessageTime = kCombatMessageSeconds;
    c.attackHeld = false;
    c.lungeTime = 0.0f;
    // A cast in progress goes on; the weapon flag has changed, and the cast's end reads it to
    // choose between Blocking and Ready.
    if (c.state == PlayerActionState::Casting) return;
    if (weaponDrawn) {
        // A block key held while the weapon was sheathed takes effect now, without a new press.
        SetBlockHeld(blockHeld);
    } else {
        c.strikePending = false;
        c.actionTimeLeft = 0.0f;
        c.state = PlayerActionState::Ready;
    }
}

// Stops movement, climbing and combat input together. A running cast keeps its state and pending
// effects, and busyTime is kept, so cancelling is no way round a recovery.
void GameSession::CancelPlayerActions() {
    if (lanActionHook) {
        lanActionHook("clear", 0);
        return;
    }
    PlayerLocomotion& m = locomotion;
    if (auto* player = dynamic_cast<PlayerEntity*>(PlayerBody())) player->speed = 0.0f;
    m.jumpRequest = false;
    m.ascendHeld = false;
    m.descendHeld = false;
    m.movingForward = false;
    m.verticalSpeed = 0.0f;
    m.climb.climbing = false;
    m.climb.pushTimer = 0.0f;
    m.climb.gripLossTimer = 0.0f;
    m.climb.wallId = 0;
    // A swimmer keeps the swim mode while in water and is set to the surface mode otherwise;
    // anyone else has it cleared.
    if (IsSwimming()) {
        m.swimVelocity = Vec3{};
        if (!IsInWater()) m.swimMode = kSwimSurface;
    } else {
        m.swimMode = kSwimNone;
    }

    PlayerCombatState& c = combat;
    c.queuedAttack = false;
    c.queuedAttackHeld = false;
    c.queuedPower = false;
    c.queuedHoldTime = 0.0f;
    c.strikePending = false;
    blockHeld = false;
    c.attackHeld = false;
    c.lungeTime = 0.0f;
    if (c.state != PlayerActionState::Casting)
        c.state = c.busyTime > 0.0f ? PlayerActionState::Recovering : PlayerActionState::Ready;
}

// The order matters: timers first, then lunge, charge, cast, strike, recovery and the queued
// attack. A strike that ends can therefore pass through recovery into the queued one within a
// single step.
void GameSession::UpdateCombatActions(float dt) {
    PlayerCombatState& c = combat;
    if (vitals.health < 1) {
        c.queuedAttack = false;
        c.queuedAttackHeld = false;
        c.queuedPower = false;
        c.queuedHoldTime = 0.0f;
        c.pendingSpellEffects.clear();
        c.strikePending = false;
        c.damageFlashTime = 0.0f;
        c.blockRecoilTime = 0.0f;
        return;
    }
    // Rejects zero, negative, infinite and NaN steps. It stands after the death branch, so a dead
    // player's pending actions are cleared even on such a step.
    if (!std::isfinite(dt) || !(dt > 0.0f)) return;

    c.damageFlashTime = std::max(0.0f, c.damageFlashTime - dt);
    c.blockRecoilTime = std::max(0.0f, c.blockRecoilTime - dt);
    c.action.elapsed += dt;
    if (c.queuedAttackHeld) c.queuedHoldTime = std::min(c.queuedHoldTime + dt, c.activeProfile.powerChargeTime);
    if (combatMessageTime > 0.0f) {
        combatMessageTime -= dt;
        if (combatMessageTime <= 0.0f) {
            combatMessageTime = 0.0f;
            combatMessage.clear();
        }
    }
    c.busyTime = std::max(0.0f, c.busyTime - dt);
    // Tiny remainders become exactly 0, because the recovery and queue tests below compare
    // busyTime with 0.0f.
    if (c.busyTime < kTimeEpsilon) c.busyTime = 0.0f;

    if (c.lungeTime > 0.0f) {
        // The last step is cut to the time left: with 0.05 seconds remaining and a dt of 0.1, the
        // body moves for 0.05 seconds, about 0.375 units.
        const float step = std::min(dt, c.lungeTime);
        c.lungeTime -= step;
        if (Entity* body = PlayerBody()) {
            const WorldPosition before = body->position;
            const float yaw = body->yaw;
            // The body is turned to the lunge's direction for the move alone, then gets its own
            // yaw back, so looking around doesn't bend the lunge.
            body->SetYaw(c.lungeYaw);
            CurrentWorld().MoveEntity(body->id, 1.0f, 0.0f, step, kLungeFactor, false);
            body->SetYaw(yaw);
            // A lunge that ends on a tile streaming does not hold is undone by restoring the
            // position from before the move.
            if (!StreamingHoldsTile(body->position)) body->SetPosition(before);
        }
    }

    if (c.state == PlayerActionState::Charging || c.state == PlayerActionState::Drawing) {
        const WeaponProfile& p = c.activeProfile;
        // The cap is the longer of the two times, so neither a full draw nor a power charge is cut
        // short by the other.
        c.chargeTime = std::min(c.chargeTime + dt, std::max(p.fullDrawTime, p.powerChargeTime));
        c.drawFraction = std::min(c.chargeTime / p.fullDrawTime, 1.0f);
        if (c.state == PlayerActionState::Drawing && !c.attackHeld && c.chargeTime >= kMinimumDraw) {
            c.state = PlayerActionState::Ready;
            BeginStrike(false, c.drawFraction);
        }
        return;
    }

    if (c.state == PlayerActionState::Casting) {
        // A bolt leaves the hand at 82 percent of the cast.
        if (!c.pendingSpellEffects.empty() && c.action.elapsed + 0.000001f >= 0.82f * c.action.duration) {
            // The swap empties the pending list before the release, so later steps of the same
            // cast do not release it again.
            std::vector<SpellEffect> released;
            released.swap(c.pendingSpellEffects);
            CastOrReleaseSpell(released, 0, c.castPracticeSkill);
        }
        c.actionTimeLeft = std::max(0.0f, c.actionTimeLeft - dt);
        if (c.actionTimeLeft <= kTimeEpsilon) {
            // A message already showing, such as one set while the spell was released, is kept
            // instead of being overwritten.
            if (combatMessage.empty()) combatMessage = "Cast complete: " + c.activeName;
            combatMessageTime = kCombatMessageSeconds;
            c.state = blockHeld && weaponDrawn ? PlayerActionState::Blocking : PlayerActionState::Ready;
        }
        return;
    }

    if (IsStrikeState(c.state)) {
        // elapsed was advanced above, so the hit falls in the first step that reaches
        // timeToImpact. Clearing strikePending first limits the strike to one hit or one arrow.
        if (c.strikePending && c.action.elapsed + 0.000001f >= c.timeToImpact) {
            c.strikePending = false;
            if (c.state == PlayerActionState::Shot) {
                if (ConsumeArrow()) LaunchArrow();
            } else {
                ResolveStrikeRay(c.strikeDamage, c.strikeReach);
            }
        }
        c.actionTimeLeft = std::max(0.0f, c.actionTimeLeft - dt);
        if (c.actionTimeLeft > kTimeEpsilon) return;
        c.state = PlayerActionState::Recovering;
    }

    if (c.state == PlayerActionState::Recovering && c.busyTime == 0.0f)
        c.state = blockHeld && weaponDrawn ? PlayerActionState::Blocking : PlayerActionState::Ready;

    // A queued attack waits for its key to be released, as the hold decides its power. The weapon
    // is chosen afresh, and if it is now a ranged one the queued blow is dropped.
    if (c.queuedAttack && !c.queuedAttackHeld && c.state == PlayerActionState::Ready && c.busyTime == 0.0f) {
        const bool power = c.queuedPower;
        c.queuedAttack = false;
        c.queuedPower = false;
        c.queuedHoldTime = 0.0f;
        SelectActiveWeapon();
        if (c.activeProfile.handedness != kHandednessTwoHandedRanged) BeginStrike(power, -1.0f);
    }
}

}  // namespace vantrel
