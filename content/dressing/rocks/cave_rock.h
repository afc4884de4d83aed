#pragma once

#include <memory>

#include "core/world/entity.h"
#include "sites/dungeon/dungeon_entrance.h"

namespace vantrel {

// The rock formation at a cave dungeon's mouth: a cave RockEntity at the
// site, scale 1, turned by the entrance's yaw.
std::unique_ptr<Entity> MakeCaveRock(const DungeonSite& site);

// The entrance look of a dungeon kind with its cave rock filled in, for
// whoever spawns dungeon entrances into the outdoor world.
DungeonEntranceLook DungeonEntranceLookWithRocks(DungeonKind kind);

}  // namespace vantrel
