#pragma once

#include <unordered_map>
#include <vector>

#include "core/math/tile_coord.h"
#include "core/math/world_position.h"
#include "worldgen/civilisation/layout_terrain.h"
#include "worldgen/civilisation/road_grid.h"
#include "worldgen/civilisation/world_sites.h"

namespace vantrel {

// Every second point of every road built so far in this run, by tile; the
// overlap test of later roads reads it.
using RoadPointIndex = std::unordered_map<TileCoord, std::vector<WorldPosition>, TileCoordHasher>;

// Working state of one layout build, shared by the site checks, the road
// builder and the generator stages. Belongs to the constructor's run.
struct LayoutContext {
    const LayoutTerrain& terrain;
    WorldSites& layout;  // the layout being built
    RoadGrid& grid;
    std::vector<ShoreSite> shoreSites;
    std::vector<WorldPosition> cities;  // the ten city centres, y = ground height
    RoadPointIndex pointIndex;
};

}  // namespace vantrel
