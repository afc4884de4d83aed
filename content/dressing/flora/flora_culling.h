#pragma once

#include "content/dressing/flora/tile_flora.h"

namespace vantrel {

class DungeonWorld;
class SettlementWorld;
class WorldSites;

// Removals that the civilisation makes from a tile's flora. Each writes only
// `flora`, keeps the order of what stays, and runs on any thread.

// Keeps flora off the roads: a giant tree whose crown would reach over a
// road shrinks back to its normal size, then every plant whose footprint (at
// least its layer's clearance) comes within 2.25 units of a road goes.
void CullDressingOnRoads(const WorldSites& sites, TileFlora& flora);

// Drops the plants that stand on settlement ground.
void RemoveFloraOnSettlements(const SettlementWorld& settlements, TileFlora& flora);

// Drops the plants in the cleared core of a dungeon site.
void RemoveFloraNearDungeons(const DungeonWorld& dungeons, TileFlora& flora);

}  // namespace vantrel
