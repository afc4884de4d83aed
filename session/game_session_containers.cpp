#include <cmath>
#include <map>
#include <stdexcept>

#include "core/world/sound_cue.h"
#include "rules/items/item_registry.h"
#include "session/game_session.h"

namespace vantrel {
namespace {

constexpr float kContainerReach = 3.5f;         // units across
constexpr float kContainerHeightReach = 1.5f;   // units above or below the feet

std::map<uint64_t, uint32_t> Quantities(const ItemStore& store, const std::vector<InventoryEntry>& slots) {
    std::map<uint64_t, uint32_t> quantities;
    for (const InventoryEntry& entry : slots) {
        if (const ItemInstance* item = store.Find(entry.id)) quantities[entry.id] = item->quantity;
    }
    return quantities;
}

}  // namespace

bool GameSession::ContainerInReach(const SavedContainer& container) const {
    const auto [spaceKind, spaceId] = CurrentSpace();
    if (container.spaceKind != spaceKind || container.spaceId != spaceId) return false;
    const Entity* body = CurrentWorld().FindEntity(ActivePlayerEntityId());
    Vec3 d;
    if (body == nullptr || !body->position.DeltaTo(container.position, d)) return false;
    // The body's position is its top; the container is measured from the feet.
    const float aboveFeet = d.y + body->scale.y;
    return std::fabs(aboveFeet) <= kContainerHeightReach && std::hypot(d.x, d.z) <= kContainerReach;
}

bool GameSession::TransferWithContainer(bool take, uint64_t slot) {
    if (lanActionHook) {
        lanActionHook(take ? "take" : "store", slot);
        return true;
    }
    if (!take && slot < kInventorySlotCount) {
        const ItemInstance* item = inventory.ItemAt(static_cast<uint32_t>(slot));
        if (item != nullptr && IsQuestItem(item->id)) return ShowErrorNotice("Quest items cannot be stored");
    }
    if (containers.find(openContainer) == containers.end()) return ShowErrorNotice("CONTAINER CLOSED");

    // A chest may restock under the open screen: what the player picked may
    // no longer be there. The first handling only schedules the renewal,
    // with the count at 0, and changes nothing inside.
    auto renewals = [this](uint64_t key) -> uint64_t {
        const auto it = refinement.chestRenewal.find(key);
        return it == refinement.chestRenewal.end() ? 0 : it->second.count;
    };
    const uint64_t renewalsBefore = renewals(openContainer);
    RestockChest(openContainer);
    if (renewals(openContainer) != renewalsBefore) return ShowErrorNotice("Chest renewed. Select an item again.");

    const auto found = containers.find(openContainer);
    if (found == containers.end()) return ShowErrorNotice("CONTAINER CLOSED");
    SavedContainer& container = found->second;
    if (!ContainerInReach(container)) return ShowErrorNotice("CONTAINER OUT OF REACH");

    if (take) {
        const InventoryEntry* entry = nullptr;
        for (const InventoryEntry& e : container.contents) {
            if (e.slot == slot) entry = &e;
        }
        const ItemInstance* item = entry != nullptr ? itemStore.Find(entry->id) : nullptr;
        if (item != nullptr && item->definitionId == "gold") {
            // In 64 bits: a purse near the cap plus a large stack must not wrap.
            const uint64_t gold = economy.gold;
            if (gold > EconomyState::kMaxGold || uint64_t{item->quantity} > EconomyState::kMaxGold - gold)
                return ShowErrorNotice("Gold limit reached");
            const uint64_t id = item->id;
            economy.gold = gold + item->quantity;
            refinement.storedQuantities.erase(id);
            itemStore.Erase(id);
            std::erase_if(container.contents, [id](const InventoryEntry& e) { return e.id == id; });
            CueSink("coins");
            statusMessage = "Gold collected";
            return true;
        }
        if (item != nullptr && !CanCarry(item->definitionId, item->quantity)) return ShowErrorNotice("Too heavy.");
    }

    // The move is made on copies of the store and both slot lists, and the
    // inventory's new slots are tried against the copy, so that nothing is
    // committed unless the container, the inventory and the store can all
    // change together.
    ItemStore work = itemStore;
    std::vector<InventoryEntry> containerSlots = container.contents;
    std::vector<InventoryEntry> carried = inventory.List();
    const std::map<uint64_t, uint32_t> before = Quantities(work, containerSlots);
    std::string error;
    const uint32_t from = slot < kInventorySlotCount ? static_cast<uint32_t>(slot) : kInventorySlotCount;
    const bool moved = take ? Inventory::MoveBetween(work, itemRegistry, containerSlots, carried, from, error)
                            : Inventory::MoveBetween(work, itemRegistry, carried, containerSlots, from, error);
    if (!moved) return ShowErrorNotice(error);
    Inventory trial(work);
    if (!trial.Restore(carried, error)) throw std::logic_error(error);

    itemStore.Swap(work);
    if (!inventory.Restore(carried, error)) throw std::logic_error(error);  // as tried: cannot fail
    container.contents = containerSlots;

    const std::map<uint64_t, uint32_t> after = Quantities(itemStore, containerSlots);
    if (take) {
        for (const auto& [id, quantity] : before) {
            if (after.count(id) == 0) refinement.storedQuantities.erase(id);
        }
    } else {
        for (const auto& [id, quantity] : after) {
            const auto was = before.find(id);
            const uint32_t old = was == before.end() ? 0 : was->second;
            if (quantity > old) refinement.storedQuantities[id] += quantity - old;
        }
    }
    CueSink("item.transfer");
    statusMessage = take ? "ITEM TAKEN" : "ITEM STORED";
    return true;
}

}  // namespace vantrel
