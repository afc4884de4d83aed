#pragma once

#include <cstdint>

#include "core/world/entity.h"

namespace vantrel {

class World;

// The player's one summoned ally as the session tracks it: which entity in
// which level, how long it has left and how hard it strikes. The World is
// not owned; a cleared record (id 0, no world) means no ally.
struct SummonedAlly {
    EntityID id = 0;
    World* world = nullptr;
    float seconds = 0.0f;  // time left
    int32_t level = 0;     // strike damage

    bool Exists() const { return world != nullptr && id != 0; }
};

}  // namespace vantrel
