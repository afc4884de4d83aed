/*
 * Builds the rock at a cave dungeon's mouth from its site and plugs that builder into the entrance
 * look.
 */
#include "content/dressing/rocks/cave_rock.h"

#include "content/rocks/rock_entity.h"

namespace vantrel {

std::unique_ptr<Entity> MakeCaveRock(const DungeonSite& site) {
    RockPlacement placement;
    placement.position = site.position;
    placement.yaw = site.yaw;
    placement.scale = 1.0f;
    return std::make_unique<RockEntity>(placement, true);
}

DungeonEntranceLook DungeonEntranceLookWithRocks(DungeonKind kind) {
    DungeonEntranceLook look = DungeonEntranceLookFor(kind);
    // Other kinds keep the look exactly as DungeonEntranceLookFor gave it.
    if (kind == DungeonKind::Cave) look.caveRock = MakeCaveRock;
    return look;
}

}  // namespace vantrel
