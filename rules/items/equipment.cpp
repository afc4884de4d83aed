/*
 * Tracks which carried item instance sits in each equipment slot, together with two flags
 * describing the hands. EquipFromInventory chooses a slot on a copy of the current set and passes
 * the result to Assign, which checks the whole set against the store and registry and then
 * installs slots and flags together. Unequip changes the slots in place and has to keep the flags
 * in step itself. Both paths must preserve one rule: a weapon in the off hand needs a one-handed
 * weapon in the main hand.
 */
#include "rules/items/equipment.h"

#include <algorithm>

#include "rules/items/inventory.h"
#include "rules/items/item_registry.h"

namespace vantrel {
namespace {

bool IsOneHandedWeapon(const ItemDefinition& d) {
    return d.weaponProfile && d.weaponProfile->handedness == kHandednessOneHanded;
}

// Any handedness other than one-handed counts as two-handed. An item without a weapon profile is
// neither, so this is not the plain opposite of IsOneHandedWeapon.
bool IsTwoHandedWeapon(const ItemDefinition& d) {
    return d.weaponProfile && d.weaponProfile->handedness != kHandednessOneHanded;
}

}  // namespace

bool Equipment::IsEquipped(uint64_t id) const {
    // Zero marks an empty slot, so without the first test id 0 would count as equipped whenever a
    // slot is free.
    return id != 0 && std::find(slots_.begin(), slots_.end(), id) != slots_.end();
}

bool Equipment::EquipFromInventory(uint32_t inventorySlot, const Inventory& inventory, const ItemRegistry& registry,
                                   std::string& error) {
    const ItemInstance* item = inventory.ItemAt(inventorySlot);
    const ItemDefinition* d = item == nullptr ? nullptr : registry.Find(item->definitionId);
    // Slots hold an instance id and no quantity, so only single, unstackable items qualify.
    // equipmentSlot is read further down only because IsEquippable has passed here.
    if (d == nullptr || !d->IsEquippable() || d->stackable || item->quantity != 1) {
        error = "ITEM CANNOT BE EQUIPPED";
        return false;
    }
    // Continuing would try to place the same id in a second slot, which Assign refuses.
    if (IsEquipped(item->id)) {
        error.clear();
        return true;
    }

    std::array<uint64_t, kEquipmentSlotCount> slots = slots_;
    uint8_t target = *d->equipmentSlot;
    // Both hands are emptied because Assign accepts nothing in the off hand beside a two-handed
    // weapon.
    if (IsTwoHandedWeapon(*d)) {
        slots[kEquipmentSlotMainHand] = 0;
        slots[kEquipmentSlotOffHand] = 0;
        target = kEquipmentSlotMainHand;
    } else if (d->weaponProfile) {
        // One-handed weapons fill the main hand, then the off hand, then replace the main hand.
        // With empty hands, equipping 7, 8 and 9 in turn gives 7 in the main hand, 8 in the off
        // hand, and then 9 in place of 7.
        if (twoHanded_) {
            slots[kEquipmentSlotMainHand] = 0;
            target = kEquipmentSlotMainHand;
        } else if (slots[kEquipmentSlotMainHand] == 0) {
            target = kEquipmentSlotMainHand;
        } else if (slots[kEquipmentSlotOffHand] == 0) {
            target = kEquipmentSlotOffHand;
        } else {
            target = kEquipmentSlotMainHand;
        }
    } else if (target == kEquipmentSlotMainHand || target == kEquipmentSlotOffHand) {
        // An off-hand item such as a shield pushes out a two-handed weapon, while a one-handed
        // weapon stays in the main hand.
        if (twoHanded_) slots[kEquipmentSlotMainHand] = 0;
    } else if (target == kEquipmentSlotRing) {
        // With both ring slots taken, the target stays the first one and its ring is replaced.
        if (slots[kEquipmentSlotRing] != 0 && slots[kEquipmentSlotSecondRing] == 0) target = kEquipmentSlotSecondRing;
    }
    if (target >= kEquipmentSlotCount) {
        error = "ITEM CANNOT BE EQUIPPED";
        return false;
    }
    slots[target] = item->id;

    std::vector<EquipmentEntry> entries;
    for (uint8_t slot = 0; slot < kEquipmentSlotCount; ++slot) {
        if (slots[slot] != 0) entries.push_back({slot, slots[slot]});
    }
    // The items already worn are checked again too, so one that has left the store makes this call
    // fail.
    return Assign(entries, inventory.Store(), registry, error);
}

bool Equipment::Unequip(uint64_t id) {
    if (id == 0) return false;
    const auto it = std::find(slots_.begin(), slots_.end(), id);
    if (it == slots_.end()) return false;
    const auto slot = static_cast<size_t>(it - slots_.begin());
    *it = 0;
    // A dual-wielded weapon moves over because Assign would refuse it alone in the off hand. With
    // 7 in the main hand and 9 in the off hand, removing 7 leaves 9 in the main hand. A shield
    // stays where it is.
    if (slot == kEquipmentSlotMainHand) {
        twoHanded_ = false;
        if (dualWield_) {
            slots_[kEquipmentSlotMainHand] = slots_[kEquipmentSlotOffHand];
            slots_[kEquipmentSlotOffHand] = 0;
        }
    }
    if (slot == kEquipmentSlotMainHand || slot == kEquipmentSlotOffHand) dualWield_ = false;
    return true;
}

bool Equipment::UnequipSlot(uint32_t slot, std::string& error) {
    // A two-handed weapon is recorded in the main hand only, so its off-hand slot reads 0.
    if (slot == kEquipmentSlotOffHand && twoHanded_) slot = kEquipmentSlotMainHand;
    if (slot >= kEquipmentSlotCount || slots_[slot] == 0) {
        error = "EMPTY EQUIPMENT SLOT";
        return false;
    }
    // The slot was found occupied above, so this cannot fail and its result is ignored.
    Unequip(slots_[slot]);
    error.clear();
    return true;
}

std::vector<EquipmentEntry> Equipment::List() const {
    std::vector<EquipmentEntry> list;
    for (uint8_t slot = 0; slot < kEquipmentSlotCount; ++slot) {
        if (slots_[slot] != 0) list.push_back({slot, slots_[slot]});
    }
    return list;
}

bool Equipment::Assign(std::span<const EquipmentEntry> entries, const ItemStore& store, const ItemRegistry& registry,
                       std::string& error) {
    std::array<uint64_t, kEquipmentSlotCount> slots{};
    std::array<const ItemDefinition*, kEquipmentSlotCount> held{};
    for (const EquipmentEntry& e : entries) {
        // The slot is checked before the lookup; a bad slot leaves `item` and `d` null, so `fits`
        // is false and neither array is indexed out of range.
        const ItemInstance* item = e.slot < kEquipmentSlotCount ? store.Find(e.id) : nullptr;
        const ItemDefinition* d = item == nullptr ? nullptr : registry.Find(item->definitionId);
        bool fits = d != nullptr;
        if (fits && d->weaponProfile) {
            fits = e.slot == kEquipmentSlotMainHand || (e.slot == kEquipmentSlotOffHand && IsOneHandedWeapon(*d));
        } else if (fits) {
            // A ring defined for the first ring slot fits either one; other items fit only the
            // slot they name.
            const bool ringSlot = e.slot == kEquipmentSlotRing || e.slot == kEquipmentSlotSecondRing;
            fits = d->IsEquippable() &&
                   (*d->equipmentSlot == e.slot || (*d->equipmentSlot == kEquipmentSlotRing && ringSlot));
        }
        fits = fits && !d->stackable && item->quantity == 1 && slots[e.slot] == 0 &&
               std::find(slots.begin(), slots.end(), e.id) == slots.end();
        if (!fits) {
            error = "Invalid equipment reference or slot";
            return false;
        }
        slots[e.slot] = e.id;
        held[e.slot] = d;
    }

    const ItemDefinition* main = held[kEquipmentSlotMainHand];
    const ItemDefinition* off = held[kEquipmentSlotOffHand];
    const bool twoHanded = main != nullptr && IsTwoHandedWeapon(*main);
    const bool offHandWeapon = off != nullptr && off->weaponProfile.has_value();
    // Checked after the loop because entries may arrive in any order, the off hand before the main
    // hand included. An off-hand item that is not a weapon may stand alone.
    if ((twoHanded && off != nullptr) || (offHandWeapon && (main == nullptr || !main->weaponProfile))) {
        error = "Conflicting or orphaned hand equipment";
        return false;
    }
    slots_ = slots;
    twoHanded_ = twoHanded;
    dualWield_ = offHandWeapon;
    error.clear();
    return true;
}

}  // namespace vantrel
