/*
 * Resolves a container id to its session record and a row of such a record to an item; a missing
 * record can be passed straight on, since null stock yields null.
 */
#include "ui/widgets/container_items.h"

#include "session/game_session.h"

namespace vantrel {

const ItemInstance* ContainerItemAt(const SavedContainer* stock, const GameSession& session, uint64_t row) {
    if (stock == nullptr) return nullptr;
    for (const InventoryEntry& entry : stock->contents) {
        if (entry.slot == row) return session.itemStore.Find(entry.id);
    }
    return nullptr;
}

const SavedContainer* FindContainerRecord(const GameSession& session, uint64_t id) {
    if (id == 0) return nullptr;
    const auto found = session.containers.find(id);
    return found != session.containers.end() ? &found->second : nullptr;
}

}  // namespace vantrel
