#pragma once

#include <cstdint>
#include <string>

#include "core/math/world_position.h"
#include "core/world/entity.h"
#include "sites/settlement/portal_entity.h"

namespace vantrel {

class World;

// Names an interior: kind 1 a building (id = building id), 2 a dungeon (id =
// dungeon site id).
struct SpaceKey {
    uint8_t kind = 0;
    uint64_t id = 0;

    friend bool operator==(const SpaceKey&, const SpaceKey&) = default;
};

inline constexpr uint8_t kSpaceKindBuilding = 1;
inline constexpr uint8_t kSpaceKindDungeon = 2;

// One of the pair linking a single-storey building's ground floor with its
// basement. Using it is the session's interaction: it only says where it
// leads.
class BuildingLevelPortal : public Entity {
public:
    BuildingLevelPortal() : Entity(EntityType::Fixture) {}
    bool IsInteractable() const override { return true; }

    int32_t targetLevel = 0;    // storey of the destination: 0 ground floor, -1 basement
    WorldPosition destination;  // eye position on tile (0, 0)
};

// A lift of a dungeon level leading to another module of the same layout.
class DungeonLevelPortal : public Entity {
public:
    DungeonLevelPortal() : Entity(EntityType::Fixture) {}
    bool IsInteractable() const override { return true; }

    uint64_t siteId = 0;
    int32_t target = 0;  // id (index + 1) of the module it leads to
    bool descending = false;
};

// Adds a portal to `world` leading into `spaceKind` (0: the exit) of
// `targetId` by its door (opening -1): a width x height x 0.06 yaw box that
// rays and the interaction find but movers pass through; drawn as a plain box
// with "settlement_door" when `textured`. Returns it (owned by the world).
PortalEntity& SpawnPortalEntity(World& world, uint64_t targetId, PortalSpaceKind spaceKind,
                                const WorldPosition& position, float yaw, float width, float height, bool textured);

// Adds to `world` what closes an opening to movers without changing its
// look: a solid box of `size` at `centre` (axis-aligned) that is never drawn.
// Bodies, creatures and shots stop at it and climbers climb it as a wall;
// a portal standing in front of it is still what the interaction finds.
// Returns it (owned by the world).
Entity& SpawnOpeningClosure(World& world, const WorldPosition& centre, const Vec3& size);

}  // namespace vantrel
