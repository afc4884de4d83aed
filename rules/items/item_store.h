#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

class ItemRegistry;

// One concrete item of a running game. Saved games keep a list of these.
struct ItemInstance {
    uint64_t id = 0;            // nonzero, unique in its store, below the store's next id
    std::string definitionId;   // an ItemDefinition id
    uint32_t quantity = 0;      // 1 to maxStack; 1 unless stackable
    uint64_t keyNumber = 0;     // the lock a key opens; 0 for every other item
    std::string enchantmentId;  // always the definition's enchantmentId
    float charge = 0.0f;        // 0 to the enchantment's capacity; 0 without one

    // Against a frozen registry: a known definition, its enchantment id, a
    // charge within capacity, a key number only on keys, a nonzero id and a
    // quantity the definition allows.
    bool IsValid(const ItemRegistry& registry) const;

    friend bool operator==(const ItemInstance&, const ItemInstance&) = default;
};

inline constexpr size_t kMaxItemInstances = 10000;

// Every item instance of a game, by id. Ids come from an increasing counter
// and are never reused while the game lasts. Inventories, equipment,
// containers and world items hold ids only; the store owns the instances,
// and every instance in it is valid at all times. A plain value: copyable and
// swappable. Main thread only.
class ItemStore {
public:
    // A new instance of `definitionId`, fully charged when enchanted; its id,
    // or 0 with "Invalid item or exhausted item allocator/store" (invalid or
    // full) or "Duplicate item ID". Clears `error` on success.
    uint64_t Create(const ItemRegistry& registry, std::string_view definitionId, uint32_t quantity,
                    std::string& error);

    const ItemInstance* Find(uint64_t id) const;
    // True if an instance was removed. Holders of the id are not told.
    bool Erase(uint64_t id);
    // False (and no change) for a missing id or a quantity the item forbids.
    bool SetQuantity(uint64_t id, uint32_t quantity, const ItemRegistry& registry);
    // False (and no change) for a missing id, no enchantment, or a charge
    // that is not finite or outside 0 to the capacity.
    bool SetCharge(uint64_t id, float charge);
    // Adds rate x hours to every instance whose enchantment is not a constant
    // effect, capped at capacity. Nothing for non-finite or non-positive hours.
    void RecoverCharges(double elapsedHours);

    // Every instance in id order.
    std::vector<ItemInstance> Snapshot() const;
    // Replaces the whole store by `records` and `nextId`, or refuses and
    // changes nothing: "Invalid item store size, registry or allocator" or
    // "Invalid or duplicate item instance". Clears `error` on success.
    bool Restore(std::span<const ItemInstance> records, uint64_t nextId, const ItemRegistry& registry,
                 std::string& error);

    uint64_t NextId() const { return nextId_; }
    size_t Size() const { return instances_.size(); }
    const std::map<uint64_t, ItemInstance>& Instances() const { return instances_; }

    void Swap(ItemStore& other) noexcept;

private:
    friend class ItemStoreEdit;

    std::map<uint64_t, ItemInstance> instances_;
    uint64_t nextId_ = 1;
};

// A pending change to one store: creations, quantity changes and erasures
// that the store does not see until Commit. Reads through the edit see the
// pending state. Lets a multi-step change refuse at any step with the store
// untouched, without copying the whole store. The store must outlive the edit
// and must not change while it is open.
class ItemStoreEdit {
public:
    explicit ItemStoreEdit(ItemStore& store);

    const ItemInstance* Find(uint64_t id) const;
    // As ItemStore::Create, against the pending state.
    uint64_t Create(const ItemRegistry& registry, std::string_view definitionId, uint32_t quantity,
                    std::string& error);
    bool SetQuantity(uint64_t id, uint32_t quantity, const ItemRegistry& registry);
    bool Erase(uint64_t id);

    // Applies every pending change to the store. Once only.
    void Commit();

private:
    ItemStore& store_;
    std::map<uint64_t, std::optional<ItemInstance>> pending_;  // nullopt: erased
    uint64_t nextId_;
    size_t size_;
};

}  // namespace vantrel
