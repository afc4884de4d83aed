#pragma once

#include <cstdint>
#include <vector>

#include "content/dressing/flora/tile_flora.h"
#include "content/rocks/rock_placement.h"
#include "core/math/tile_coord.h"
#include "core/math/world_position.h"

namespace vantrel {

class MacroWorld;
class WorldSites;

// The rocks of a tile in cell order (rows along z outer, columns along x
// inner): a pure function of the world seed and the tile, clear of roads
// (`sites` may be null), settlements, dungeon clearings, water and the
// tile's edges. Empty off the macro map. Any thread.
std::vector<RockPlacement> PlaceTileRocks(const MacroWorld& world, const WorldSites* sites, TileCoord tile);

// Removes from every layer the plants whose footprint reaches within
// 7 x scale of a rock's centre; the rest keep their order.
void RemoveFloraNearRocks(const std::vector<RockPlacement>& rocks, TileFlora& flora);

// The same for the rocks of the eight neighbouring tiles.
void ClearFloraNearNeighbourRocks(const MacroWorld& world, const WorldSites* sites, TileCoord tile, TileFlora& flora);

}  // namespace vantrel
