#include <string>

#include "rules/magic/enchantments.h"
#include "session/game_session.h"

namespace vantrel {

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
        text += "Charge " + std::to_string(static_cast<int64_t>(item->charge)) + " / " +
                std::to_string(static_cast<int64_t>(enchantment->chargeCapacity)) + " | ";
    }
    for (const SpellEffect& effect : enchantment->effects) {
        const SpellEffectKind* kind = FindSpellEffectKind(effect.kind);
        text += std::string(kind != nullptr ? kind->name : std::string_view("Unknown")) + " " +
                std::to_string(effect.magnitude) + " ";
    }
    return text;
}

}  // namespace vantrel
