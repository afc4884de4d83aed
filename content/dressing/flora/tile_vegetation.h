#pragma once

#include <vector>

#include "content/dressing/flora/tile_flora.h"
#include "content/dressing/rocks/tile_rocks.h"

namespace vantrel {

class MacroWorld;
class WorldSites;

// What the streamer prepares of a tile's wild growth: the plants that stay
// and the rocks that become entities.
struct TileVegetation {
    TileFlora flora;
    std::vector<RockPlacement> rocks;
};

// The flora and rocks of a tile as a prepared tile carries them: the tile
// flora, less what settlements, dungeon sites and roads (`sites` may be null)
// remove, standing on the ground as roads shape it, then the tile's rocks
// and the plants near them or near the neighbours' rocks removed. Pure; any
// thread (the tile worker, synchronous loading, flower harvesting).
TileVegetation PrepareTileVegetation(const MacroWorld& world, const WorldSites* sites, TileCoord tile);

}  // namespace vantrel
