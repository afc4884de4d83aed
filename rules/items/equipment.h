#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "rules/items/item_definition.h"

namespace vantrel {

class Inventory;
class ItemRegistry;
class ItemStore;

// One occupied equipment slot: what List gives, Assign takes and saved games
// keep.
struct EquipmentEntry {
    uint8_t slot = 0;  // EquipmentSlot
    uint64_t id = 0;   // item instance id

    friend bool operator==(const EquipmentEntry&, const EquipmentEntry&) = default;
};

// What the player wears and wields: 7 slots in EquipmentSlot order, each an
// instance id of a carried item (0 = empty). An equipped item stays in its
// inventory slot; removing it from the inventory is the owner's cue to
// unequip it. Refusals change nothing and leave their reason in `error`.
// Main thread only.
class Equipment {
public:
    bool IsEquipped(uint64_t id) const;
    uint64_t At(uint8_t slot) const { return slot < kEquipmentSlotCount ? slots_[slot] : 0; }
    // The main hand holds a weapon that is not one-handed (it takes both hands).
    bool TwoHanded() const { return twoHanded_; }
    // The off hand holds a weapon beside a one-handed main-hand weapon.
    bool DualWielding() const { return dualWield_; }

    // Equips the item in an inventory slot, choosing the slot by its kind
    // (hands, first free ring slot) and clearing what it displaces. Already
    // equipped: success, no change. "ITEM CANNOT BE EQUIPPED", or Assign's
    // messages.
    bool EquipFromInventory(uint32_t inventorySlot, const Inventory& inventory, const ItemRegistry& registry,
                            std::string& error);
    // Empties the slot holding `id`; a dual-wielded off-hand weapon then
    // moves to the main hand.
    bool Unequip(uint64_t id);
    // Empties one slot; the off hand of a two-handed weapon means its main
    // hand. "EMPTY EQUIPMENT SLOT".
    bool UnequipSlot(uint32_t slot, std::string& error);

    std::vector<EquipmentEntry> List() const;
    // Checks and installs a whole set (also a saved one): "Invalid equipment
    // reference or slot", "Conflicting or orphaned hand equipment".
    bool Assign(std::span<const EquipmentEntry> entries, const ItemStore& store, const ItemRegistry& registry,
                std::string& error);

private:
    std::array<uint64_t, kEquipmentSlotCount> slots_{};
    bool twoHanded_ = false;
    bool dualWield_ = false;
};

}  // namespace vantrel
