#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rules/items/item_store.h"

namespace vantrel {

class ItemRegistry;

inline constexpr uint32_t kInventorySlotCount = 20;

// One occupied slot of an inventory or a container: what List gives, Restore
// takes and saved games keep.
struct InventoryEntry {
    uint32_t slot = 0;  // 0 to 19
    uint64_t id = 0;    // item instance id

    friend bool operator==(const InventoryEntry&, const InventoryEntry&) = default;
};

// The 20 numbered slots of carried items, each an item instance id of the
// store (0 = empty); an id is in at most one slot. Every operation that can
// be refused is all or nothing: on false the slots and the store are as they
// were and `error` holds the reason; on true `error` is cleared. Main thread
// only.
class Inventory {
public:
    using RemovalListener = std::function<void(uint64_t id)>;

    // The store is not owned and must outlive the inventory.
    explicit Inventory(ItemStore& store) : store_(&store) {}

    // Called with every id that leaves the slots through Remove, a whole-stack
    // Consume or Restore.
    void SetRemovalListener(RemovalListener listener) { removalListener_ = std::move(listener); }

    // Carries an instance that already exists in the store: merges its units
    // into matching stacks first (lowest slot first), puts the rest in the
    // lowest empty slot, erases it when fully merged. "Invalid pickup item",
    // "Invalid pickup quantity", "INVENTORY FULL".
    bool PickUp(uint64_t id, const ItemRegistry& registry, std::string& error);
    // Adds `quantity` new units: tops up matching stacks, then creates full
    // stacks in the lowest empty slots. "Unknown item or invalid quantity",
    // "INVENTORY FULL", or the store's creation message.
    bool AddNew(const ItemRegistry& registry, std::string_view definitionId, uint32_t quantity, std::string& error);
    // Empties the slot holding `id` (the instance stays in the store).
    bool Remove(uint64_t id);
    // Takes `count` units of a carried stack; the whole stack erases the
    // instance. False, with no change, for anything else.
    bool Consume(uint64_t id, uint32_t count, const ItemRegistry& registry);
    // Replaces every slot. "Invalid inventory capacity" for more than 20
    // entries, "Invalid inventory slot/reference" for a bad slot or id.
    bool Restore(std::span<const InventoryEntry> entries, std::string& error);

    const ItemInstance* Find(uint64_t id) const;
    const ItemInstance* ItemAt(uint32_t slot) const;
    std::vector<InventoryEntry> List() const;

    const ItemStore& Store() const { return *store_; }

    // Moves the item in `sourceSlot` of one slot list into another (the
    // player's list and a container's, either way) under the pick-up rules.
    // On success both lists are rewritten. "EMPTY SLOT", "DUPLICATE ITEM
    // OWNERSHIP", Restore's and PickUp's messages.
    static bool MoveBetween(ItemStore& store, const ItemRegistry& registry, std::vector<InventoryEntry>& source,
                            std::vector<InventoryEntry>& target, uint32_t sourceSlot, std::string& error);

private:
    using Slots = std::array<uint64_t, kInventorySlotCount>;

    ItemStore* store_;
    Slots slots_{};
    RemovalListener removalListener_;
};

}  // namespace vantrel
