/*
 * Keeps the carried items as instance ids in numbered slots, while quantities live in the shared
 * ItemStore. Operations that may touch several stacks work on a copy of the slots and an
 * ItemStoreEdit, and commit both at the end, so a refusal halfway simply drops them. PickUp and
 * MoveBetween share PickUpInto, and AddNew shares its stack filling. Ids leaving through Remove, a
 * whole-stack Consume or Restore are reported to the removal listener; MoveBetween works on plain
 * slot lists and reports nothing.
 */
#include "rules/items/inventory.h"

#include <algorithm>

#include "rules/items/item_registry.h"

namespace vantrel {
namespace {

using Slots = std::array<uint64_t, kInventorySlotCount>;

// The slots `entries` describe, checked against `store`; false with the
// refusal in `error`.
bool BuildSlots(std::span<const InventoryEntry> entries, const ItemStore& store, Slots& out, std::string& error) {
    if (entries.size() > kInventorySlotCount) {
        error = "Invalid inventory capacity";
        return false;
    }
    Slots fresh{};
    for (const InventoryEntry& e : entries) {
        const bool known = e.id != 0 && store.Find(e.id) != nullptr;
        // The order of the tests matters: the slot number must be in range before it indexes
        // `fresh`. Searching the slots filled so far catches an id listed twice.
        if (e.slot >= kInventorySlotCount || fresh[e.slot] != 0 || !known ||
            std::find(fresh.begin(), fresh.end(), e.id) != fresh.end()) {
            error = "Invalid inventory slot/reference";
            return false;
        }
        fresh[e.slot] = e.id;
    }
    // Written only after every entry has passed, so `out` is untouched on refusal. An empty list
    // is valid and gives empty slots.
    out = fresh;
    return true;
}

std::vector<InventoryEntry> ListOf(const Slots& slots) {
    std::vector<InventoryEntry> list;
    for (uint32_t slot = 0; slot < kInventorySlotCount; ++slot) {
        if (slots[slot] != 0) list.push_back({slot, slots[slot]});
    }
    return list;
}

// Moves units of `definition` into the stacks of `slots` (lowest slot first),
// each up to its maximum; returns the units left over.
uint32_t TopUpStacks(Slots& slots, ItemStoreEdit& edit, const ItemRegistry& registry, const ItemDefinition& definition,
                     uint32_t remaining) {
    // With a maximum of 20, a stack of 15 and 8 units to place, 5 move here and 3 go on to the
    // next matching stack. Stacks are read through the edit, so earlier uncommitted changes count.
    for (uint64_t held : slots) {
        if (remaining == 0) break;
        const ItemInstance* stack = held == 0 ? nullptr : edit.Find(held);
        // Skipping full stacks also keeps the subtraction below from wrapping around.
        if (stack == nullptr || stack->definitionId != definition.id || stack->quantity >= definition.maxStack) continue;
        const uint32_t moved = std::min(definition.maxStack - stack->quantity, remaining);
        // Units are deducted only when the store accepts the new quantity, so a refused change
        // loses none.
        if (edit.SetQuantity(held, stack->quantity + moved, registry)) remaining -= moved;
    }
    return remaining;
}

// Pick-up into `slots` through `edit`; the caller commits both on success.
bool PickUpInto(Slots& slots, ItemStoreEdit& edit, uint64_t id, const ItemRegistry& registry, std::string& error) {
    const ItemInstance* picked = id == 0 ? nullptr : edit.Find(id);
    // An id already in the slots is refused: it could otherwise be merged into its own stack or
    // occupy two slots.
    if (picked == nullptr || std::find(slots.begin(), slots.end(), id) != slots.end() || !registry.IsFrozen()) {
        error = "Invalid pickup item";
        return false;
    }
    const ItemDefinition* definition = registry.Find(picked->definitionId);
    if (definition == nullptr || picked->quantity == 0 || picked->quantity > definition->maxStack) {
        error = "Invalid pickup quantity";
        return false;
    }
    uint32_t remaining = picked->quantity;
    if (definition->stackable) remaining = TopUpStacks(slots, edit, registry, *definition, remaining);
    // All units now belong to other stacks, so the picked instance has to go or they would exist
    // twice.
    if (remaining == 0) {
        edit.Erase(id);
        return true;
    }
    const auto empty = std::find(slots.begin(), slots.end(), uint64_t{0});
    // Some units may already have been merged by now; the caller undoes that by not committing the
    // edit.
    if (empty == slots.end()) {
        error = "INVENTORY FULL";
        return false;
    }
    *empty = id;
    // The instance keeps its id and holds just the rest. Picking up 12 beside a stack of 15 with a
    // maximum of 20 leaves 20 there and 7 in this slot.
    if (!edit.SetQuantity(id, remaining, registry)) {
        error = "Invalid pickup quantity";
        return false;
    }
    return true;
}

}  // namespace

bool Inventory::PickUp(uint64_t id, const ItemRegistry& registry, std::string& error) {
    ItemStoreEdit edit(*store_);
    Slots slots = slots_;
    if (!PickUpInto(slots, edit, id, registry, error)) return false;
    edit.Commit();
    slots_ = slots;
    error.clear();
    return true;
}

bool Inventory::AddNew(const ItemRegistry& registry, std::string_view definitionId, uint32_t quantity,
                       std::string& error) {
    const ItemDefinition* definition = registry.Find(definitionId);
    // Unstackable items are added one per call; a larger quantity is refused rather than spread
    // over slots.
    if (!registry.IsFrozen() || definition == nullptr || quantity == 0 || (!definition->stackable && quantity != 1)) {
        error = "Unknown item or invalid quantity";
        return false;
    }
    ItemStoreEdit edit(*store_);
    Slots slots = slots_;
    uint32_t remaining = quantity;
    if (definition->stackable) remaining = TopUpStacks(slots, edit, registry, *definition, remaining);
    // Units left after topping up go into new stacks: 50 units with a maximum of 20 and one stack
    // of 15 add 5 to it, then create stacks of 20, 20 and 5.
    for (uint64_t& held : slots) {
        if (remaining == 0) break;
        if (held != 0) continue;
        const uint32_t units = std::min(definition->maxStack, remaining);
        const uint64_t id = edit.Create(registry, definitionId, units, error);
        // Create has put its reason in `error`. Returning drops the edit, and with it the stacks
        // created earlier in this loop.
        if (id == 0) return false;
        held = id;
        remaining -= units;
    }
    // Nothing is kept when only part of the quantity fits.
    if (remaining != 0) {
        error = "INVENTORY FULL";
        return false;
    }
    edit.Commit();
    slots_ = slots;
    error.clear();
    return true;
}

bool Inventory::Remove(uint64_t id) {
    if (id == 0) return false;
    const auto it = std::find(slots_.begin(), slots_.end(), id);
    if (it == slots_.end()) return false;
    *it = 0;
    // The slot is already empty here, so a listener that looks at the inventory no longer finds
    // the item.
    if (removalListener_) removalListener_(id);
    return true;
}

bool Inventory::Consume(uint64_t id, uint32_t count, const ItemRegistry& registry) {
    // Find covers carried items only, so an instance that is in the store but not in these slots
    // cannot be consumed.
    const ItemInstance* stack = Find(id);
    if (stack == nullptr || count == 0 || count > stack->quantity) return false;
    if (count < stack->quantity) return store_->SetQuantity(id, stack->quantity - count, registry);
    // Remove comes before Erase so that the listener runs while the store still holds the
    // instance.
    Remove(id);
    store_->Erase(id);
    return true;
}

bool Inventory::Restore(std::span<const InventoryEntry> entries, std::string& error) {
    Slots fresh{};
    if (!BuildSlots(entries, *store_, fresh, error)) return false;
    // Reports only ids absent from the new set: going from 5 and 6 to 6 and 9 reports 5, and an id
    // that merely changes slot is not reported. The listener still sees the old slots, and changes
    // it makes to them are overwritten below.
    if (removalListener_) {
        for (uint64_t id : slots_) {
            if (id != 0 && std::find(fresh.begin(), fresh.end(), id) == fresh.end()) removalListener_(id);
        }
    }
    slots_ = fresh;
    error.clear();
    return true;
}

// Returns null for an id that is not carried here, even when the store knows it.
const ItemInstance* Inventory::Find(uint64_t id) const {
    if (id == 0 || std::find(slots_.begin(), slots_.end(), id) == slots_.end()) return nullptr;
    return store_->Find(id);
}

const ItemInstance* Inventory::ItemAt(uint32_t slot) const {
    if (slot >= kInventorySlotCount || slots_[slot] == 0) return nullptr;
    return store_->Find(slots_[slot]);
}

std::vector<InventoryEntry> Inventory::List() const { return ListOf(slots_); }

bool Inventory::MoveBetween(ItemStore& store, const ItemRegistry& registry, std::vector<InventoryEntry>& source,
                            std::vector<InventoryEntry>& target, uint32_t sourceSlot, std::string& error) {
    Slots from{};
    Slots to{};
    if (!BuildSlots(source, store, from, error) || !BuildSlots(target, store, to, error)) return false;
    if (sourceSlot >= kInventorySlotCount || from[sourceSlot] == 0) {
        error = "EMPTY SLOT";
        return false;
    }
    // BuildSlots finds repeats within one list only; this finds an id that both lists claim.
    for (uint64_t id : from) {
        if (id != 0 && std::find(to.begin(), to.end(), id) != to.end()) {
            error = "DUPLICATE ITEM OWNERSHIP";
            return false;
        }
    }
    ItemStoreEdit edit(store);
    if (!PickUpInto(to, edit, from[sourceSlot], registry, error)) return false;
    // The source slot empties even after a partial merge, since the instance itself has either
    // moved with its remainder or been erased.
    from[sourceSlot] = 0;
    edit.Commit();
    source = ListOf(from);
    target = ListOf(to);
    error.clear();
    return true;
}

}  // namespace vantrel
