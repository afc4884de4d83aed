/*
 * Turns session state into short display strings for an equipment slot and for the selected spell.
 * The cost text tries its cases in order: lunar power, unknown spell, charged item, then mana.
 */
#include "ui/widgets/session_texts.h"

#include <algorithm>
#include <cmath>

#include "rules/items/item_definition.h"
#include "rules/magic/enchantments.h"
#include "rules/magic/spells.h"
#include "session/game_session.h"

namespace vantrel {

namespace {

constexpr uint32_t kFirstLunarPower = 65001;
constexpr uint32_t kSecondLunarPower = 65002;

// Rounds to nearest with halves away from zero, so 2.5 reads "3".
std::string WholeNumber(float value) { return std::to_string(static_cast<long long>(std::lround(value))); }

}  // namespace

std::string EquipmentSlotItemText(const GameSession& session, uint8_t slot) {
    if (const ItemDefinition* definition = session.EquippedItemDefinition(slot)) return definition->name;
    return slot == 0 ? "Unarmed" : "Empty";
}

std::string SpellCostText(GameSession& session, uint32_t spellId) {
    if (spellId == kFirstLunarPower || spellId == kSecondLunarPower) {
        // Day and second are joined into one count of seconds to compare with readyTime: day 2,
        // second 3600 gives 176400.
        const double now = static_cast<double>(session.clock.day) * 86400.0 + session.clock.second;
        return session.signPower.readyTime <= now ? "Free Power: Ready" : "Power: Recharging";
    }
    if (FindSpell(static_cast<int32_t>(spellId)) == nullptr) return "No spell selected";
    const SpellSelectionRecord selection = session.SpellSelection();
    const bool learnt = std::find(selection.learnt.begin(), selection.learnt.end(), spellId) != selection.learnt.end();
    if (!learnt) {
        const uint64_t itemId = session.ChargedItemForSpell(spellId, false);
        if (const ItemInstance* item = itemId != 0 ? session.itemStore.Find(itemId) : nullptr) {
            if (const EnchantmentDefinition* enchantment = FindEnchantment(item->enchantmentId)) {
                return WholeNumber(enchantment->costPerUse) + " charge (" + WholeNumber(item->charge) + " available)";
            }
        }
    }
    // Also the fallback for an unlearnt spell when no charged item is found, or its item or
    // enchantment lookup fails.
    return std::to_string(session.SpellManaCost(spellId)) + " mana";
}

}  // namespace vantrel
