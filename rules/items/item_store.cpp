/*
 * Keeps item instances in a map by id and checks each change against the item and enchantment
 * definitions before storing it. Store methods change the map at once, while an edit gathers its
 * changes in an overlay that Commit writes over the map. Creation in the store is itself a
 * one-step edit. An edit takes the id counter and size when it opens, so changing the store
 * meanwhile would leave them stale.
 */
#include "rules/items/item_store.h"

#include <cmath>
#include <limits>
#include <set>

#include "rules/items/item_registry.h"
#include "rules/magic/enchantments.h"

namespace vantrel {
namespace {

constexpr const char* kCreateRefused = "Invalid item or exhausted item allocator/store";

// An unknown or empty enchantment id gives a capacity of 0, so the range check in IsValid then
// accepts no charge but 0.
float ChargeCapacityOf(std::string_view enchantmentId) {
    const EnchantmentDefinition* enchantment = FindEnchantment(enchantmentId);
    return enchantment == nullptr ? 0.0f : enchantment->chargeCapacity;
}

}  // namespace

bool ItemInstance::IsValid(const ItemRegistry& registry) const {
    const ItemDefinition* definition = registry.Find(definitionId);
    if (definition == nullptr || enchantmentId != definition->enchantmentId) return false;
    if (!std::isfinite(charge) || charge < 0.0f || charge > ChargeCapacityOf(enchantmentId)) return false;
    // One-way rule: a key may still have number 0, but no other item may carry a number.
    if (keyNumber != 0 && !definition->isKey) return false;
    if (!registry.IsFrozen() || id == 0) return false;
    return quantity != 0 && quantity <= definition->maxStack && (definition->stackable || quantity == 1);
}

// --- ItemStoreEdit ---

ItemStoreEdit::ItemStoreEdit(ItemStore& store) : store_(store), nextId_(store.nextId_), size_(store.Size()) {}

// The overlay is asked first. An entry holding nullopt hides the store's instance, so an id erased
// in this edit reads as missing before Commit.
const ItemInstance* ItemStoreEdit::Find(uint64_t id) const {
    const auto it = pending_.find(id);
    if (it == pending_.end()) return store_.Find(id);
    return it->second ? &*it->second : nullptr;
}

uint64_t ItemStoreEdit::Create(const ItemRegistry& registry, std::string_view definitionId, uint32_t quantity,
                               std::string& error) {
    ItemInstance candidate;
    candidate.id = nextId_;
    candidate.definitionId = definitionId;
    candidate.quantity = quantity;
    // An unknown definition leaves the candidate without an enchantment; IsValid below then
    // refuses it.
    if (const ItemDefinition* definition = registry.Find(definitionId)) {
        candidate.enchantmentId = definition->enchantmentId;
        if (const EnchantmentDefinition* enchantment = FindEnchantment(candidate.enchantmentId)) {
            candidate.charge = enchantment->chargeCapacity;
        }
    }
    // Refusing the largest id keeps the increment below from wrapping to 0, the value that reports
    // failure. The size counts pending creations and erasures, so the limit holds for the state
    // after Commit.
    if (size_ >= kMaxItemInstances || !candidate.IsValid(registry) ||
        nextId_ == std::numeric_limits<uint64_t>::max()) {
        error = kCreateRefused;
        return 0;
    }
    if (Find(candidate.id) != nullptr) {
        error = "Duplicate item ID";
        return 0;
    }
    const uint64_t id = candidate.id;
    pending_.insert_or_assign(id, std::move(candidate));
    ++nextId_;
    ++size_;
    error.clear();
    return id;
}

// Works on a copy, so a refused quantity leaves the pending state as it was. A quantity of 0 is
// refused too; removing an item takes Erase.
bool ItemStoreEdit::SetQuantity(uint64_t id, uint32_t quantity, const ItemRegistry& registry) {
    const ItemInstance* current = Find(id);
    if (current == nullptr) return false;
    ItemInstance changed = *current;
    changed.quantity = quantity;
    if (!changed.IsValid(registry)) return false;
    pending_.insert_or_assign(id, std::move(changed));
    return true;
}

bool ItemStoreEdit::Erase(uint64_t id) {
    if (Find(id) == nullptr) return false;
    // Recorded even for an instance created in this same edit, where Commit finds nothing to
    // erase. The id counter does not go back, but the freed place can be used by a later Create.
    pending_.insert_or_assign(id, std::nullopt);
    --size_;
    return true;
}

void ItemStoreEdit::Commit() {
    for (auto& [id, instance] : pending_) {
        if (instance) {
            store_.instances_.insert_or_assign(id, std::move(*instance));
        } else {
            store_.instances_.erase(id);
        }
    }
    pending_.clear();
    // The counter moves on even past ids that were created and erased within the edit, so those
    // are not handed out again.
    store_.nextId_ = nextId_;
}

// --- ItemStore ---

uint64_t ItemStore::Create(const ItemRegistry& registry, std::string_view definitionId, uint32_t quantity,
                           std::string& error) {
    ItemStoreEdit edit(*this);
    const uint64_t id = edit.Create(registry, definitionId, quantity, error);
    if (id != 0) edit.Commit();
    return id;
}

const ItemInstance* ItemStore::Find(uint64_t id) const {
    const auto it = instances_.find(id);
    return it == instances_.end() ? nullptr : &it->second;
}

bool ItemStore::Erase(uint64_t id) { return instances_.erase(id) > 0; }

// Validates a changed copy first and then writes only the quantity. With a maxStack of 20 on a
// stackable item, 20 passes while 0 and 21 are refused.
bool ItemStore::SetQuantity(uint64_t id, uint32_t quantity, const ItemRegistry& registry) {
    const auto it = instances_.find(id);
    if (it == instances_.end()) return false;
    ItemInstance changed = it->second;
    changed.quantity = quantity;
    if (!changed.IsValid(registry)) return false;
    it->second.quantity = quantity;
    return true;
}

bool ItemStore::SetCharge(uint64_t id, float charge) {
    const auto it = instances_.find(id);
    if (it == instances_.end()) return false;
    const EnchantmentDefinition* enchantment = FindEnchantment(it->second.enchantmentId);
    if (enchantment == nullptr || !std::isfinite(charge) || charge < 0.0f || charge > enchantment->chargeCapacity) {
        return false;
    }
    it->second.charge = charge;
    return true;
}

void ItemStore::RecoverCharges(double elapsedHours) {
    if (!std::isfinite(elapsedHours) || elapsedHours <= 0.0) return;
    for (auto& [id, instance] : instances_) {
        const EnchantmentDefinition* enchantment = FindEnchantment(instance.enchantmentId);
        if (enchantment == nullptr || enchantment->trigger == kTriggerConstantEffect) continue;
        // Summed in double and capped before narrowing to float. A charge of 10 with rate 5 over 3
        // hours makes 25, stored as 20 if that is the capacity.
        const double recovered = static_cast<double>(instance.charge) +
                                 static_cast<double>(enchantment->rechargeRate) * elapsedHours;
        instance.charge = static_cast<float>(std::min(recovered, static_cast<double>(enchantment->chargeCapacity)));
    }
}

std::vector<ItemInstance> ItemStore::Snapshot() const {
    std::vector<ItemInstance> records;
    records.reserve(instances_.size());
    for (const auto& [id, instance] : instances_) records.push_back(instance);
    return records;
}

bool ItemStore::Restore(std::span<const ItemInstance> records, uint64_t nextId, const ItemRegistry& registry,
                        std::string& error) {
    if (nextId == 0 || !registry.IsFrozen() || records.size() > kMaxItemInstances) {
        error = "Invalid item store size, registry or allocator";
        return false;
    }
    // Records are gathered in a separate map, so a bad one found late leaves the current instances
    // and counter untouched. Each id must be below nextId: with nextId 8, id 7 passes and id 8 is
    // refused, since Create would hand it out again.
    std::map<uint64_t, ItemInstance> restored;
    for (const ItemInstance& record : records) {
        if (!record.IsValid(registry) || record.id >= nextId || !restored.emplace(record.id, record).second) {
            error = "Invalid or duplicate item instance";
            return false;
        }
    }
    instances_ = std::move(restored);
    nextId_ = nextId;
    error.clear();
    return true;
}

// The counters must travel with their maps; otherwise a store could hand out an id it already
// holds.
void ItemStore::Swap(ItemStore& other) noexcept {
    instances_.swap(other.instances_);
    std::swap(nextId_, other.nextId_);
}

}  // namespace vantrel
