#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/math/digest.h"
#include "core/world/world.h"
#include "streaming/streamer/tile_streamer.h"

namespace vantrel::testing {

// The resident tiles as a session's first load leaves them, in tile order:
// each tile's data, terrain mesh, flora and rocks counts, and every entity
// the tile holds (type, definition, position).
inline uint64_t ResidentTilesDigest(const TileStreamer& streamer, const World& world) {
    std::vector<TileCoord> tiles;
    for (const auto& [coord, tile] : streamer.ResidentTiles()) tiles.push_back(coord);
    std::sort(tiles.begin(), tiles.end(),
              [](TileCoord a, TileCoord b) { return a.z != b.z ? a.z < b.z : a.x < b.x; });
    Digest64 digest;
    for (TileCoord coord : tiles) {
        const ResidentTile& tile = *streamer.FindResidentTile(coord);
        digest.Add(coord.x);
        digest.Add(coord.z);
        digest.Add(tile.tileData.tileSeed);
        if (tile.heightMesh) {
            for (const Vec3& v : tile.heightMesh->vertices) digest.Add(v.y);
        }
        for (const TileFloraLayer& layer : tile.flora) digest.Add(static_cast<uint64_t>(layer.instances.size()));
        digest.Add(static_cast<uint64_t>(tile.rocks.size()));
        digest.Add(static_cast<uint64_t>(tile.entityIds.size()));
        for (EntityID id : tile.entityIds) {
            const Entity* entity = world.FindEntity(id);
            if (entity == nullptr) continue;
            digest.Add(static_cast<uint64_t>(entity->type));
            digest.Add(entity->definitionId);
            digest.Add(entity->position);
        }
    }
    return digest.Value();
}

}  // namespace vantrel::testing
