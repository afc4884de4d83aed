// Potions and scrolls from the inventory, and the line that describes an
// item's magic in the menus.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/tuning/tuning_registry.h"
#include "core/world/sound_cue.h"
#include "rules/items/item_definition.h"
#include "rules/items/item_registry.h"
#include "rules/magic/enchantments.h"
#include "session/game_session.h"

namespace vantrel {
namespace {

constexpr int32_t kScrollOpenMagnitude = 50;
constexpr float kScrollCastSeconds = 0.4f;
constexpr float kDrankSeconds = 3.0f;
constexpr float kUsedSeconds = 2.0f;
constexpr int kHealingOverlay = 1;
constexpr int kMagicOverlay = 14;

}  // namespace

// Drinks a potion or starts a scroll's cast. The checks come before Consume, so a refusal for a
// full resource or an invalid cast costs no item. True means used, or merely passed on when the
// LAN hook is set.
bool GameSession::UseConsumable(uint64_t itemId) {
    if (lanActionHook) {
        lanActionHook("use", itemId);
        return true;
    }
    if (vitals.health <= 0) return false;
    PlayerCombatState& c = combat;
    // Blocking is allowed as well as Ready, but a running busyTime refuses both.
    if ((c.state != PlayerActionState::Ready && c.state != PlayerActionState::Blocking) || c.busyTime > 0.0f)
        return ShowErrorNotice("Action in progress");
    // The id must be in the player's own inventory; being in the item store is not enough, as that
    // also holds container contents.
    const ItemInstance* item = inventory.Find(itemId) != nullptr ? itemStore.Find(itemId) : nullptr;
    const ItemDefinition* definition = item != nullptr ? itemRegistry.Find(item->definitionId) : nullptr;
    if (definition == nullptr) return ShowErrorNotice("Item unavailable");
    // Copied now: consuming the last unit takes the instance away.
    const std::string name = definition->name;

    if (definition->potionKind != kPotionNone) {
        // Mana is the default, so any potion kind other than health or stamina restores it.
        int32_t* resource = &vitals.mana;
        int32_t limit = vitals.maxMana;
        TuningKey amountKey = tuning_keys::kPotionMana;
        if (definition->potionKind == kPotionHealth) {
            resource = &vitals.health;
            // Healing is limited by HealingCap() and not by a plain maximum as mana and fatigue
            // are.
            limit = HealingCap();
            amountKey = tuning_keys::kPotionHealth;
        } else if (definition->potionKind == kPotionStamina) {
            resource = &vitals.fatigue;
            limit = vitals.maxFatigue;
            amountKey = tuning_keys::kPotionFatigue;
        }
        if (*resource >= limit) return ShowErrorNotice("Resource already full");
        const int32_t amount = static_cast<int32_t>(GameplayTuning(amountKey));
        if (!inventory.Consume(itemId, 1, itemRegistry)) return ShowErrorNotice("Potion unavailable");
        CueSink("item.drink");
        // At 90 of 100, a potion worth 25 restores 10, and the status line reports that 10.
        const int32_t restored = std::min(amount, limit - *resource);
        *resource += restored;
        // Drinking drops a stored follow-up attack, so it doesn't go off afterwards.
        c.queuedAttack = false;
        c.queuedAttackHeld = false;
        c.queuedPower = false;
        c.queuedHoldTime = 0.0f;
        if (effectHooks.overlay)
            effectHooks.overlay(definition->potionKind == kPotionHealth ? kHealingOverlay : kMagicOverlay, true);
        statusMessage = "Drank " + name + ": +" + std::to_string(restored);
        statusTimer = kDrankSeconds;
        return true;
    }

    // Enchanted items are turned away here with a hint on how they work, before anything is
    // consumed.
    if (const EnchantmentDefinition* enchantment = FindEnchantment(item->enchantmentId)) {
        return ShowErrorNotice(enchantment->trigger == kTriggerConstantEffect
                                   ? "Equip this item; its constant effect is automatic."
                                   : "Equip this item, select its spell, and cast with C.");
    }

    // Works on a copy, so that the magnitude set for opening effects stays out of the shared item
    // definition.
    std::vector<SpellEffect> effects = definition->useEffects;
    for (SpellEffect& effect : effects) {
        if (effect.kind == kEffectKindOpen) effect.magnitude = kScrollOpenMagnitude;
    }
    // Validated before Consume, so a scroll that cannot be cast is kept. The refusal shows the
    // text in combatMessage.
    if (!ValidateCastEffects(effects, 0)) return ShowErrorNotice(combatMessage);
    BreakConcealment();
    if (!inventory.Consume(itemId, 1, itemRegistry)) return ShowErrorNotice("Scroll unavailable");
    c.castPracticeSkill = 0;  // scrolls train nothing
    BeginCastEffects(effects);
    // From here UpdateCombatActions runs the cast: with 0.4 seconds in all, the effects leave at
    // 82 percent, about 0.328 seconds, and the state ends at 0.4.
    c.state = PlayerActionState::Casting;
    c.actionTimeLeft = kScrollCastSeconds;
    c.activeName = name;
    c.action.sequence += 1;
    c.action.kind = static_cast<int32_t>(PlayerActionState::Casting);
    // Must restart at 0, since the release point is measured against elapsed; a value left from an
    // earlier action could release the scroll at once.
    c.action.elapsed = 0.0f;
    c.action.duration = kScrollCastSeconds;
    c.action.leftHand = false;
    c.firstEffectTarget = effects.empty() ? 0 : effects.front().target;
    statusMessage = "Used " + name;
    statusTimer = kUsedSeconds;
    return true;
}
// A key number takes precedence over an enchantment. Unknown items and items without an
// enchantment give an empty string.
std::string GameSession::ItemEnchantmentText(uint64_t itemId) const {
    const ItemInstance* item = itemStore.Find(itemId);
    if (item == nullptr) return {};
    if (item->keyNumber != 0) return "Key #" + std::to_string(item->keyNumber);
    const EnchantmentDefinition* enchantment = FindEnchantment(item->enchantmentId);
    if (enchantment == nullptr) return {};
    std::string text = std::string(EnchantmentTriggerName(enchantment->trigger)) + " | ";
    if (enchantment->trigger == kTriggerConstantEffect) {
        text += "Fixed potency | ";
    } else {
        // The casts drop fractions: a charge of 37.9 out of 100 reads "Charge 37 / 100".
        text += "Charge " + std::to_string(static_cast<int64_t>(item->charge)) + " / " +
                std::to_string(static_cast<int64_t>(enchantment->chargeCapacity)) + " | ";
    }
    for (const SpellEffect& effect : enchantment->effects) {
        const SpellEffectKind* kind = FindSpellEffectKind(effect.kind);
        // An effect kind missing from the table still gets an entry, named "Unknown", with its
        // magnitude.
        text += std::string(kind != nullptr ? kind->name : std::string_view("Unknown")) + " " +
                std::to_string(effect.magnitude) + " ";
    }
    return text;
}

}  // namespace vantrel
