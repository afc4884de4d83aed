#pragma once

#include "sites/dungeon/dungeon_layout.h"

namespace vantrel {

class World;

// Dressing of a dungeon interior, called in this order once its geometry is
// in `world`. Main thread.

// Scattered props per module (caves 10 of "caves_cave_rocks", mines, crypts
// and forts 6 of their lists), clear of the arrival point, sockets,
// treasure and (tall ones) the module's centre lines. Lifts get none. A
// world that already holds a prop sprite is left alone.
void DressDungeon(World& world, const DungeonLayout& layout);

// At most one wall torch per module (none in caves or lifts), found by
// seeded rays at walls; each torch's position joins the world's light
// positions. Nothing happens once the world has any light position.
void PlaceDungeonWallTorches(World& world, const DungeonLayout& layout);

}  // namespace vantrel
