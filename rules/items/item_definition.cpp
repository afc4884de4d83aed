/*
 * Judges whether an item definition is consistent and sorts items into enchantment classes and
 * category names. IsValid starts with plain limits on numbers and text, then checks that slot,
 * category, weapon profile and effects agree, leaving slot rules to SlotRulesHold and enchantments
 * to EnchantmentFits. The latter turns the item's class and the enchantment's trigger into mask
 * bits. A refusal is a bare false, without the rule that failed.
 */
#include "rules/items/item_definition.h"

#include <cmath>

#include "rules/items/item_class.h"
#include "rules/magic/enchantments.h"

namespace vantrel {
namespace {

// Both ends are inclusive; NaN and infinity fail.
bool InRange(float v, float lo, float hi) { return std::isfinite(v) && v >= lo && v <= hi; }

bool IsPrintableAscii(std::string_view text) {
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b > 0x7E) return false;
    }
    return true;
}

// Enumerations are stored as signed numbers; a negative one is as wrong as
// one past the end.
bool AtMost(int32_t v, uint32_t limit) { return static_cast<uint32_t>(v) <= limit; }

bool SlotRulesHold(const ItemDefinition& d) {
    if (!d.IsEquippable()) {
        // An item that cannot be worn must not carry combat or slot values.
        return d.attack == 0 && d.armour == 0 && d.offHandKind == 0 && d.armorType == 0;
    }
    if (d.stackable) return false;
    switch (*d.equipmentSlot) {
        case kEquipmentSlotMainHand:
            // Weapons are always defined for the main hand; Equipment itself decides when a
            // one-handed one goes to the off hand.
            return d.weaponProfile.has_value();
        case kEquipmentSlotBody:
            return d.category == kItemCategoryArmour && (d.armorType != 0 || !d.armsStyle.empty());
        case kEquipmentSlotOffHand:
            return d.offHandKind != 0 && !d.weaponProfile;
        case kEquipmentSlotRing:
        case kEquipmentSlotSecondRing:
        case kEquipmentSlotCape:
        case kEquipmentSlotAmulet:
            return d.category == kItemCategoryMiscellaneous && d.attack == 0 && d.armour == 0;
        default:
            return false;
    }
}

bool EnchantmentFits(const ItemDefinition& d) {
    const EnchantmentDefinition* enchantment = FindEnchantment(d.enchantmentId);
    if (enchantment == nullptr || !d.IsEquippable() || !ValidateSpellEffects(enchantment->effects)) return false;
    // Must come before the shift below, because shifting a 32-bit value by 32 or more, or by a
    // negative amount, is undefined.
    if (!AtMost(enchantment->trigger, 31)) return false;
    const uint32_t classBit = ItemClassBit(EnchantmentItemClassOf(d));
    const uint32_t triggerBit = 1u << enchantment->trigger;
    // Both the enchantment and each of its effect kinds must allow the class. A ring has class 2,
    // so bit value 4 must be set in every mask tested.
    if ((enchantment->allowedItemClasses & classBit) == 0) return false;
    for (const SpellEffect& effect : enchantment->effects) {
        const SpellEffectKind* kind = FindSpellEffectKind(effect.kind);
        if (kind == nullptr || (kind->allowedItemClasses & classBit) == 0 ||
            (kind->allowedTriggers & triggerBit) == 0) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool IsValidItemId(std::string_view id) {
    if (id.empty() || id.size() > 64) return false;
    for (char c : id) {
        // Only lower-case letters, digits and underscores: "iron_ring" passes, "Iron" and
        // "iron-ring" do not.
        if (!((c >= '0' && c <= '9') || c == '_' || (c >= 'a' && c <= 'z'))) return false;
    }
    return true;
}

bool ItemDefinition::IsValid() const {
    // The cast makes a negative value huge, so the accepted range is 0 to 1000000.
    if (static_cast<uint32_t>(value) > 1000000) return false;
    if (!InRange(weight, 0.0f, 100000.0f) || !InRange(foodRestore, 0.0f, 100.0f)) return false;
    if (id.empty() || id.size() > 64 || name.empty() || name.size() > 48 || description.empty() ||
        description.size() > 240) {
        return false;
    }
    // Inventory sizes new stacks by maxStack, so zero would give stacks without units.
    if (maxStack == 0 || (!stackable && maxStack != 1)) return false;
    if (!IsValidItemId(id) || !IsPrintableAscii(name) || !IsPrintableAscii(description)) return false;
    if (!InRange(guard, 0.0f, 1000.0f) || attack > 1000 || armour > 1000) return false;

    if (!AtMost(offHandKind, 2) || !AtMost(armorType, 2)) return false;
    if (offHandKind != 0 && !IsEquippableIn(kEquipmentSlotOffHand)) return false;
    if (armorType != 0 && !IsEquippableIn(kEquipmentSlotBody)) return false;

    // Weapon profile and weapon category require each other; either one alone is refused.
    if (weaponProfile) {
        if (!weaponProfile->IsValid() || category != kItemCategoryWeapon ||
            !IsEquippableIn(kEquipmentSlotMainHand)) {
            return false;
        }
    } else if (category == kItemCategoryWeapon) {
        return false;
    }

    if (!SlotRulesHold(*this)) return false;
    if (isKey && (stackable || IsEquippable())) return false;

    // This early return skips the category range check at the end, which is covered because the
    // category must be consumable here.
    if (!useEffects.empty()) {
        return ValidateSpellEffects(useEffects) && category == kItemCategoryConsumable && !IsEquippable() &&
               enchantmentId.empty();
    }
    if (!enchantmentId.empty() && !EnchantmentFits(*this)) return false;
    return AtMost(category, kItemCategoryMiscellaneous);
}

// The order decides the class: a weapon profile wins over the slot, and a shield is picked out
// before the switch would put it with the other equippables. An item without a slot also ends in
// that default class, so callers should test IsEquippable first, as EnchantmentFits does.
int32_t EnchantmentItemClassOf(const ItemDefinition& d) {
    if (d.weaponProfile) return kItemClassWeapon;
    if (d.offHandKind == kOffHandShield) return kItemClassOffHandKind1;
    switch (d.equipmentSlot.value_or(0xFF)) {
        case kEquipmentSlotBody: return kItemClassBodyArmour;
        case kEquipmentSlotCape: return kItemClassCape;
        case kEquipmentSlotAmulet: return kItemClassAmulet;
        default: return kItemClassOtherEquippable;
    }
}

// Accepts numbers outside the enumeration, so it also works on a definition that has not passed
// IsValid.
std::string_view ItemCategoryName(int32_t category) {
    switch (category) {
        case kItemCategoryWeapon: return "Weapon";
        case kItemCategoryArmour: return "Armour";
        case kItemCategoryConsumable: return "Consumable";
        case kItemCategoryMiscellaneous: return "Miscellaneous";
        default: return "Unknown";
    }
}

}  // namespace vantrel
