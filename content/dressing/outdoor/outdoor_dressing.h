#pragma once

#include <cstdint>
#include <vector>

#include "core/math/tile_coord.h"
#include "core/world/entity.h"

namespace vantrel {

class MacroWorld;
class World;
class WorldSites;
struct DecorationAsset;
struct WorldPosition;

// The measures of a character appearance's frames, in pixels: what the art
// registry knows of the horse sprite set.
struct CharacterFrameSize {
    int32_t frameWidth = 0;
    int32_t frameHeight = 0;
    int32_t referenceHeight = 0;  // 0: unknown, sprites keep the default size
};

// Dresses a tile that becomes resident: the harbour docks, moored boats and
// carriages (with their horses) of the settlement world in this tile, then
// small wilderness rocks and saplings and props on farm fields. The same
// tile always gets the same entities. `tileHash` is the tile's TileHash;
// `sites` may be null. Returns the ids of every entity made, in order, for
// the resident tile's entity list. Main thread.
std::vector<EntityID> DressTileOutdoors(World& world, TileCoord tile, uint64_t tileHash, const MacroWorld& macro,
                                        const WorldSites* sites, const CharacterFrameSize& horse = {});

// Whether a scattered outdoor prop of (scaled) row `asset` may stand at tile
// local (x, z): inside the tile, on open, level, dry ground, off quays, piers
// and roads, on a farm field (farmland) or clear of settlement and dungeon
// clearings (wilderness), and with room in `world`. Writes the spot on the
// ground to `out`.
bool OutdoorPropSpotTest(const World& world, TileCoord tile, const MacroWorld& macro, const WorldSites* sites,
                         bool farmland, float x, float z, const DecorationAsset& asset, WorldPosition& out);

}  // namespace vantrel
