#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/dressing/flora/tile_flora.h"
#include "content/rocks/rock_placement.h"
#include "core/math/tile_data.h"
#include "core/world/entity.h"
#include "streaming/water/tile_water.h"
#include "worldgen/terrain/terrain_queries.h"

namespace vantrel {

// One tile of the outdoor world as it lives in the game: owned by the
// streamer's resident map while the tile is resident.
struct ResidentTile {
    TileCoord tile;
    TileData tileData;
    // Every entity of the World that belongs to this tile and is retired
    // with it; an id is in at most one resident tile's list.
    std::vector<EntityID> entityIds;
    std::unique_ptr<TileHeightMesh> heightMesh;  // null on a world without macro terrain
    TileFlora flora;
    TileWaterContent water;
    std::vector<RockPlacement> rocks;
    bool settledWorld = false;  // the macro world had a settlement world when it came in
};

// Called for each spawned tile content object (not rocks) with the tile's
// data; the session restores doors' saved states through it.
using TileEntityHook = std::function<void(Entity& entity, const TileData& tile)>;
// Called with (tile, true) once a tile is resident and with (tile, false)
// before any of its entities is retired on unloading.
using TileResidencyHook = std::function<void(TileCoord tile, bool resident)>;

}  // namespace vantrel
