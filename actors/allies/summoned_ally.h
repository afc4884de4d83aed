#pragma once

#include <cstdint>

#include "core/world/entity.h"
#include "sites/interior/interior_portals.h"

namespace vantrel {

// The player's one summoned ally as the session tracks it: which entity in
// which space, how long it has left and how hard it strikes. The space is
// named by its key: a level left behind may be freed, and another made at
// the same address. A cleared record (id 0) means no ally.
struct SummonedAlly {
    EntityID id = 0;
    SpaceKey space;        // kind 0: outdoors
    float seconds = 0.0f;  // time left
    int32_t level = 0;     // strike damage

    bool Exists() const { return id != 0; }
};

}  // namespace vantrel
