#pragma once

#include <cstdint>

#include "core/world/entity.h"

namespace vantrel {

// Which entities a query considers: the high 32 bits name an entity to
// exclude (0 excludes nothing), the low 32 bits a mode.
using QueryFilter = uint64_t;

enum class QueryMode : uint32_t {
    Everything = 0,         // also any value above 6
    Solid = 1,
    Mobile = 2,
    Tagged = 3,             // queryTag
    Interactable = 4,
    SolidOrInteractable = 5,
    SolidOrLiving = 6,      // solid, alive, or something to loot
};

constexpr QueryFilter MakeQueryFilter(EntityID exclude, QueryMode mode) {
    return (static_cast<uint64_t>(exclude) << 32) | static_cast<uint32_t>(mode);
}

constexpr EntityID ExcludedId(QueryFilter filter) { return static_cast<EntityID>(filter >> 32); }
constexpr uint32_t ModeOf(QueryFilter filter) { return static_cast<uint32_t>(filter); }

// Modes 0, 1, 5, 6 see the static boxes as well; 2, 3, 4 and values above 6 do not.
constexpr bool FilterSeesStaticBoxes(QueryFilter filter) {
    const uint32_t mode = ModeOf(filter);
    return mode == 0 || mode == 1 || mode == 5 || mode == 6;
}

// Live, not the excluded id, collidable, and accepted by the mode.
bool MatchesQuery(const Entity& e, QueryFilter filter);

}  // namespace vantrel
