#pragma once

#include <cstdint>
#include <vector>

#include "core/math/world_position.h"
#include "core/world/static_box.h"
#include "sites/building/building_interior_layout.h"
#include "sites/dungeon/dungeon_layout.h"

namespace vantrel {

// The wooden doors of a dungeon level and the stone frames around them, in
// dungeon space (tile (0, 0)). Each passage between two modules is
// considered once; version 1 layouts hang a door in about one passage of
// three, later versions in every passage between a room and a corridor.
struct DungeonDoorPlan {
    std::vector<InteriorDoorSpot> doors;
    std::vector<StaticBox> frames;  // texture "dungeon_wall<kind>"
};

// The plan of a layout of a site of `siteKind` (a DungeonKind). Callers skip
// caves, which have no doors.
DungeonDoorPlan PlanDungeonDoors(const DungeonLayout& layout, int32_t siteKind);

// A lift's portal to another module.
struct DungeonLiftPortalSpot {
    WorldPosition centre;  // tile (0, 0)
    float yaw = 0.0f;      // degrees
    int32_t target = 0;    // id (index + 1) of the module it leads to
    bool descending = false;
};

// One portal per linked vertical connector, module by module, set back from
// the module centre toward the lift's far wall.
std::vector<DungeonLiftPortalSpot> PlanDungeonLiftPortals(const DungeonLayout& layout);

}  // namespace vantrel
