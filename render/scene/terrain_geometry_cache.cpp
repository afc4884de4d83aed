/*
 * Keeps lit terrain tiles as compiled GL display lists and replays them. BeginFrame must run
 * before the frame's DrawTile calls, since it drops lists of a lost context, records the current
 * sky and resets the budget for gradual relighting. DrawTile compares that sky and the reaching
 * lights with those stored at the last compile.
 */
#include "render/scene/terrain_geometry_cache.h"

#include "platform/window/gl_window.h"

namespace vantrel {
namespace {

constexpr Rgb kGroundWhite{1.0f, 1.0f, 1.0f};
// Tiles lit again a frame only to catch up with the sky.
constexpr uint32_t kSoonTilesPerFrame = 2;

}  // namespace

void AppendLitGround(const TileHeightMesh& mesh, TileCoord tile, bool lit, const SceneLighting& lighting,
                     std::vector<ColouredVertex>& out) {
    const float wx = static_cast<float>(tile.x) * 128.0f, wz = static_cast<float>(tile.z) * 128.0f;
    out.reserve(out.size() + mesh.triangles.size() * 3);
    for (const TileHeightMesh::Triangle& t : mesh.triangles) {
        const Direction n{t.normal.x, t.normal.y, t.normal.z};
        Rgb c{};
        if (!lit) c = ShadeColour(kGroundWhite, n, lighting);
        for (uint16_t index : t.index) {
            const Vec3& v = mesh.vertices[index];
            if (lit) c = lighting.ShadeAt(kGroundWhite, n, wx + v.x, v.y, wz + v.z);
            // Local x and z run from -64 to 64 and map to 0..1 across the tile; the centre gets
            // 0.5.
            out.push_back({c[0], c[1], c[2], (v.x + 64.0f) / 128.0f, (v.z + 64.0f) / 128.0f, v.x, v.y, v.z});
        }
    }
}

void TerrainGeometryCache::BeginFrame(const SceneLighting& lighting) {
    // The lists of a context that is gone went with it.
    if (context_ != GlContextSerial()) {
        tiles_.clear();
        context_ = GlContextSerial();
    }
    frameSky_ = SkyOf(lighting);
    soon_ = 0;
}

bool TerrainGeometryCache::DrawTile(TileCoord tile, const TileHeightMesh& mesh, float lowest, float highest, bool lit,
                                    const SceneLighting& lighting) {
    ReachingLights lights;
    if (lit) {
        const float wx = static_cast<float>(tile.x) * 128.0f, wz = static_cast<float>(tile.z) * 128.0f;
        lights = LightsReaching(lighting, {wx - 64.0f, lowest, wz - 64.0f}, {wx + 64.0f, highest, wz + 64.0f});
        // Returns before the entry is touched, so an older list and its record stay valid for when
        // the carried light has moved on.
        if (lights.carried.radius > 0.0f) return false;
    }
    Entry& entry = tiles_[tile];
    Relight when =
        entry.list == 0 || entry.lit != lit ? Relight::Now : RelightWhen(entry.sky, frameSky_, entry.lights, lights);
    // Over the budget, the old list is replayed and the stored sky stays as it was, so the tile
    // asks again next frame.
    if (when == Relight::Soon && soon_ < kSoonTilesPerFrame) {
        ++soon_;
        when = Relight::Now;
    }
    if (when == Relight::Now) {
        std::vector<ColouredVertex> vertices;
        AppendLitGround(mesh, tile, lit, lighting, vertices);
        if (entry.list == 0) entry.list = glGenLists(1);
        // Compiling under the same name replaces the old contents, so a tile keeps one list
        // however often it is relit.
        glNewList(entry.list, GL_COMPILE);
        DrawColouredVertices(Primitive::Triangles, vertices);
        glEndList();
        entry.lit = lit;
        entry.sky = frameSky_;
        entry.lights = lights;
    }
    glCallList(entry.list);
    return true;
}

void TerrainGeometryCache::Evict(const std::function<bool(TileCoord)>& keep) {
    for (auto it = tiles_.begin(); it != tiles_.end();) {
        if (keep(it->first)) {
            ++it;
            continue;
        }
        // List names mean something only in the context that made them; in a newer one the same
        // number could belong to another list.
        if (context_ == GlContextSerial() && it->second.list != 0) glDeleteLists(it->second.list, 1);
        it = tiles_.erase(it);
    }
}

void TerrainGeometryCache::Release() {
    if (context_ == GlContextSerial()) {
        for (const auto& [tile, entry] : tiles_) {
            if (entry.list != 0) glDeleteLists(entry.list, 1);
        }
    }
    tiles_.clear();
}

}  // namespace vantrel
