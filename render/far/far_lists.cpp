#include "render/far/far_lists.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "render/far/far_fade.h"

namespace vantrel {
namespace {

const std::vector<FarFacet>& FacetPart(const DistantChunk& chunk, int part) {
    return part == 0 ? chunk.fullFacets : part == 1 ? chunk.halfFacets : chunk.quarterFacets;
}

void EmitWater(const std::vector<Vec3>& water) {
    glBegin(GL_TRIANGLES);
    for (const Vec3& v : water) {
        glTexCoord2f(v.x / 8.0f, v.z / 8.0f);
        glVertex3f(v.x, v.y, v.z);
    }
    glEnd();
}

// The chunk's tile centre in the camera tile's frame.
Vec3 ChunkOffset(TileCoord tile, TileCoord cameraTile) {
    return {static_cast<float>(static_cast<double>(tile.x - cameraTile.x) * 128.0), 0.0f,
            static_cast<float>(static_cast<double>(tile.z - cameraTile.z) * 128.0)};
}

}  // namespace

FarTerrainState& SceneFarTerrain() {
    static FarTerrainState state;
    return state;
}

void DrawFacetList(const std::vector<FarFacet>& facets, const FarColourTable& colours) {
    glBegin(GL_TRIANGLES);
    for (const FarFacet& f : facets) {
        const auto& c = colours[f.colourIndex < colours.size() ? f.colourIndex : 0];
        glColor3f(c[0], c[1], c[2]);
        const Vec3 n = FarFacingNormal(f.facing);
        glNormal3f(n.x, n.y, n.z);
        for (const Vec3& v : {f.a, f.b, f.c}) glVertex3f(v.x, v.y, v.z);
    }
    glEnd();
}

void ReleaseFarListSlots(FarListSlots& slots) {
    for (GLuint& list : slots.lists) {
        if (list != 0) glDeleteLists(list, 1);
        list = 0;
    }
}

FarListSlots& FarListCacheEntry(const std::shared_ptr<const DistantChunk>& chunk) {
    FarListSlots& slots = SceneFarTerrain().lists[chunk->tile];
    if (slots.chunk != chunk) {
        ReleaseFarListSlots(slots);
        slots.chunk = chunk;
        slots.roads = -1;
    }
    return slots;
}

bool FarChunkHasRoads(const std::shared_ptr<const DistantChunk>& chunk) {
    FarListSlots& slots = FarListCacheEntry(chunk);
    if (slots.roads < 0) {
        slots.roads = std::any_of(chunk->fullFacets.begin(), chunk->fullFacets.end(),
                                  [](const FarFacet& f) { return f.colourIndex == 3 || f.colourIndex == 4; })
                          ? 1
                          : 0;
    }
    return slots.roads == 1;
}

bool CompileFarDetailList(const std::shared_ptr<const DistantChunk>& chunk, int part) {
    GLuint& list = FarListCacheEntry(chunk).lists[static_cast<size_t>(part)];
    if (list != 0) return false;
    list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    DrawFacetList(FacetPart(*chunk, part), SceneFarTerrain().colours);
    glEndList();
    return true;
}

void CallFarDetailList(const std::shared_ptr<const DistantChunk>& chunk, int part) {
    CompileFarDetailList(chunk, part);
    glCallList(FarListCacheEntry(chunk).lists[static_cast<size_t>(part)]);
}

void ReleaseFarTerrainLists() {
    for (auto& [tile, slots] : SceneFarTerrain().lists) ReleaseFarListSlots(slots);
    SceneFarTerrain().lists.clear();
}

void ReleaseFarListsNotHeld() {
    FarTerrainState& state = SceneFarTerrain();
    // Every frame: a sorted vector, not a hash set's many allocations.
    const auto before = [](TileCoord a, TileCoord b) { return a.x != b.x ? a.x < b.x : a.z < b.z; };
    std::vector<TileCoord> held;
    held.reserve(state.heldChunks.size());
    for (const auto& chunk : state.heldChunks) held.push_back(chunk->tile);
    std::sort(held.begin(), held.end(), before);
    for (auto it = state.lists.begin(); it != state.lists.end();) {
        if (std::binary_search(held.begin(), held.end(), it->first, before)) {
            ++it;
            continue;
        }
        ReleaseFarListSlots(it->second);
        it = state.lists.erase(it);
    }
}

void DrawFarWater(TileCoord cameraTile, const CameraPose& pose, const ViewConePredicate& inView) {
    if (!SceneFarFade().farActive) return;
    FarTerrainState& state = SceneFarTerrain();
    for (const auto& chunk : state.heldChunks) {
        const float fade = TileFadeAlpha(chunk->tile);
        if (fade >= 1.0f || chunk->water.empty()) continue;
        const Vec3 c = ChunkOffset(chunk->tile, cameraTile);
        if (std::hypot(c.x - pose.x, c.z - pose.z) > state.range + 100.0f) continue;
        if (!inView({c.x, chunk->water.front().y, c.z}, 110.0f)) continue;
        SetStippleOpacity(fade, false);
        glPushMatrix();
        glTranslatef(c.x, 0.0f, c.z);
        GLuint& list = FarListCacheEntry(chunk).lists[kFarWaterPart];
        if (list == 0) {
            list = glGenLists(1);
            glNewList(list, GL_COMPILE);
            EmitWater(chunk->water);
            glEndList();
        }
        glCallList(list);
        glPopMatrix();
    }
    EndStippleOpacity();
}

}  // namespace vantrel
