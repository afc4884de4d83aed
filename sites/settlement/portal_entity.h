#pragma once

#include <cstdint>

#include "core/world/entity.h"

namespace vantrel {

// Where a portal leads: out to the exterior, into a building or a dungeon.
enum class PortalSpaceKind : uint8_t {
    Exterior = 0,
    Building = 1,
    Dungeon = 2,
};

// A door or window the player can use to change spaces. Using it is the
// session's business: the portal only says where it leads.
class PortalEntity : public Entity {
public:
    PortalEntity() : Entity(EntityType::Fixture) {}
    bool IsInteractable() const override { return true; }

    uint64_t targetId = 0;  // building id or dungeon site id
    PortalSpaceKind spaceKind = PortalSpaceKind::Exterior;
    int32_t openingIndex = -1;  // -1 for a door, else the window index
};

}  // namespace vantrel
