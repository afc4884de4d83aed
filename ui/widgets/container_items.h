#pragma once

#include <cstdint>

namespace vantrel {

class GameSession;
struct ItemInstance;
struct SavedContainer;

// The item a container or merchant stock record holds in row `row`: the
// first of its (slot, item) pairs with that slot, looked up in the
// session's item store. Null for no record, no such pair or an item the
// store no longer has.
const ItemInstance* ContainerItemAt(const SavedContainer* stock, const GameSession& session, uint64_t row);

// The session's container record with that id, or null (0 is never one).
const SavedContainer* FindContainerRecord(const GameSession& session, uint64_t id);

}  // namespace vantrel
