#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "core/math/tile_coord.h"
#include "render/lighting/scene_lighting.h"
#include "render/scene/geometry_sink.h"
#include "render/scene/relight.h"
#include "worldgen/terrain/terrain_queries.h"

namespace vantrel {

// The lit triangles of a resident tile's ground in its own frame (centre at
// the origin), textured over the tile: with `lit` (a point or carried light
// reaches the tile) each corner lit where it stands, else each triangle
// under the sky alone.
void AppendLitGround(const TileHeightMesh& mesh, TileCoord tile, bool lit, const SceneLighting& lighting,
                     std::vector<ColouredVertex>& out);

// The near ground of the resident tiles kept lit in GL display lists, so
// that a frame replays each tile's triangles instead of lighting and sending
// every corner again. A tile's list is lit and compiled again in the frame
// where the point lights that reach it change or it comes to be lit by one,
// and as the sky drifts: past a colour step two tiles a frame, past four at
// once. A tile the carried light reaches is left to the caller: that light
// flickers and moves with the player every frame. The lists of tiles that
// are no longer resident, or of another world, go with their textures
// (RenderResources::EvictTerrain); all are forgotten when the GL context
// they were made in is gone. Main thread only.
class TerrainGeometryCache {
public:
    TerrainGeometryCache() = default;
    TerrainGeometryCache(const TerrainGeometryCache&) = delete;
    TerrainGeometryCache& operator=(const TerrainGeometryCache&) = delete;

    void BeginFrame(const SceneLighting& lighting);
    // Draws the tile's ground (AppendLitGround) under a modelview translated
    // to the tile's centre, from its list; `lowest` and `highest` bound the
    // mesh's heights. False, drawing nothing, when the carried light reaches
    // the tile.
    bool DrawTile(TileCoord tile, const TileHeightMesh& mesh, float lowest, float highest, bool lit,
                  const SceneLighting& lighting);
    // Deletes the lists of the tiles `keep` refuses.
    void Evict(const std::function<bool(TileCoord)>& keep);
    // Deletes every list and forgets everything.
    void Release();

private:
    struct Entry {
        GLuint list = 0;
        bool lit = false;
        SkyLight sky;
        ReachingLights lights;
    };
    std::unordered_map<TileCoord, Entry, TileCoordHasher> tiles_;
    SkyLight frameSky_;
    uint64_t context_ = 0;
    uint32_t soon_ = 0;  // tiles lit again this frame only to catch up with the sky
};

}  // namespace vantrel
