/*
 * Keeps a per-tile cache of compiled OpenGL display lists for distant chunks and draws their
 * ground and water from it. Lookups go through FarListCacheEntry, which empties a tile's slots
 * when its chunk object has changed; lists, bounds and the road flag are then worked out on first
 * use and kept. Ground lists hold only positions and light-table coordinates, so BindFarLightTable
 * must have bound the table before they are called, and a change of light needs no recompiling.
 * The cache, the light texture and the held chunks live in the single state returned by
 * SceneFarTerrain.
 */
#include "render/far/far_lists.h"

#include <algorithm>
#include <cmath>
#include <utility>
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
        // Vertices are relative to the tile's centre, so x = 20 gives s = 2.5. A tile's edges at
        // -64 and 64 give -8 and 8, both whole numbers, so a repeating texture meets itself across
        // neighbouring tiles.
        glTexCoord2f(v.x / 8.0f, v.z / 8.0f);
        glVertex3f(v.x, v.y, v.z);
    }
    glEnd();
}

// The chunk's tile centre in the camera tile's frame.
Vec3 ChunkOffset(TileCoord tile, TileCoord cameraTile) {
    // The tiles are subtracted before the conversion to float, so the result stays small and exact
    // near the camera wherever it is in the world: three tiles east gives x = 384.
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
        // An index beyond the table falls back to colour 0. Colours are read at every call, not
        // compiled in, because DrawFarBuildings changes the wall and roof entries between
        // buildings.
        const auto& c = colours[f.colourIndex < colours.size() ? f.colourIndex : 0];
        glColor3f(c[0], c[1], c[2]);
        const Vec3 n = FarFacingNormal(f.facing);
        glNormal3f(n.x, n.y, n.z);
        for (const Vec3& v : {f.a, f.b, f.c}) glVertex3f(v.x, v.y, v.z);
    }
    glEnd();
}

// One triangle batch of facets by their light-table coordinates, in white
// (the table's texels give the colour).
void EmitTableFacets(const std::vector<FarFacet>& facets) {
    glColor3f(1.0f, 1.0f, 1.0f);
    glBegin(GL_TRIANGLES);
    for (const FarFacet& f : facets) {
        // Coordinates point at texel centres: colour index 4 gives 4.5 / 16 = 0.28125. An index of
        // 15 or more would hit the white column or run past the table, so it takes colour 0.
        glTexCoord2f(FarLightCoord(f.colourIndex < kFarLightWhite ? f.colourIndex : 0), FarLightCoord(f.facing));
        for (const Vec3& v : {f.a, f.b, f.c}) glVertex3f(v.x, v.y, v.z);
    }
    glEnd();
}

// Sums ambient, sun and moon per channel before multiplying by the colour. With ambient 0.3 and a
// white sun of strength 0.8 at facing 0.5, the light is 0.7 and a channel of 0.6 becomes 0.42. The
// normal must have unit length, since only the direction is normalised here.
std::array<float, 3> FarLitColour(const std::array<float, 3>& colour, const Vec3& normal, const SceneLighting& lighting) {
    std::array<float, 3> light = {lighting.ambient[0], lighting.ambient[1], lighting.ambient[2]};
    const auto add = [&](const Direction& direction, const Rgb& tint, float strength) {
        const float length = std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] +
                                       direction[2] * direction[2]);
        // A zero direction adds no light and would otherwise divide by zero; the negated test also
        // turns away NaN.
        if (!(length > 0.0f)) return;
        const float facing =
            (normal.x * direction[0] + normal.y * direction[1] + normal.z * direction[2]) / length;
        if (!(facing > 0.0f)) return;
        for (size_t i = 0; i < 3; ++i) light[i] += facing * tint[i] * strength;
    };
    add(lighting.sunDirection, lighting.sunColour, lighting.sunStrength);
    add(lighting.moonDirection, lighting.moonColour, lighting.moonStrength);
    std::array<float, 3> lit{};
    for (size_t i = 0; i < 3; ++i) lit[i] = std::clamp(colour[i] * light[i], 0.0f, 1.0f);
    return lit;
}

void BindFarLightTable(const FarColourTable& colours, const SceneLighting& lighting) {
    FarTerrainState& state = SceneFarTerrain();
    constexpr int n = kFarLightTableSize;
    // Starting from 255 makes alpha opaque and leaves the last row and column white, since both
    // loops stop before kFarLightWhite. The trees rely on that white texel to keep their own
    // colours.
    std::vector<uint8_t> texels(static_cast<size_t>(n * n * 4), 255);
    for (int facing = 0; facing < kFarLightWhite; ++facing) {
        const Vec3 normal = FarFacingNormal(static_cast<uint8_t>(facing));
        for (int c = 0; c < kFarLightWhite; ++c) {
            const std::array<float, 3> lit =
                FarLitColour(colours[c < static_cast<int>(colours.size()) ? static_cast<size_t>(c) : 0], normal, lighting);
            // Facing picks the row and colour the column: facing 2 with colour 3 starts at byte (2
            // * 16 + 3) * 4 = 140.
            uint8_t* texel = &texels[static_cast<size_t>((facing * n + c) * 4)];
            for (size_t i = 0; i < 3; ++i) texel[i] = static_cast<uint8_t>(std::lround(lit[i] * 255.0f));
        }
    }
    // A context made anew (tests, a restarted window) knows no old name.
    const bool fresh = state.lightTexture == 0 || glIsTexture(state.lightTexture) == GL_FALSE;
    if (fresh) {
        if (state.lightTexture == 0) glGenTextures(1, &state.lightTexture);
        // Forgetting the last texels makes the comparison below fail, so a new texture is filled
        // even when the light has not changed.
        state.lightTexels.clear();
    }
    glBindTexture(GL_TEXTURE_2D, state.lightTexture);
    if (fresh) {
        // Neighbouring texels belong to unrelated colours and facings, so blending them would give
        // wrong light. The default minifying filter also expects mipmaps, which this texture does
        // not have.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    // Only a change is loaded: the sun moves slowly, and a texture replaced
    // while the rasteriser still reads it makes the frame wait.
    if (texels != state.lightTexels) {
        // Unpack settings left by other code would make GL read the tightly packed texels wrongly;
        // the push and pop hand those settings back unchanged.
        glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, n, n, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        glPopClientAttrib();
        state.lightTexels = std::move(texels);
    }
}

void ReleaseFarListSlots(FarListSlots& slots) {
    for (GLuint& list : slots.lists) {
        if (list != 0) glDeleteLists(list, 1);
        // Zero means not compiled, so the next use builds the list again and a second release
        // cannot delete a name GL has since given out anew.
        list = 0;
    }
}

FarListSlots& FarListCacheEntry(const std::shared_ptr<const DistantChunk>& chunk) {
    FarListSlots& slots = SceneFarTerrain().lists[chunk->tile];
    // Comparing pointers is enough: the entry shares ownership of its chunk, so a new chunk cannot
    // turn up at the old one's address. Everything derived from the old chunk is reset together.
    if (slots.chunk != chunk) {
        ReleaseFarListSlots(slots);
        slots.chunk = chunk;
        slots.roads = -1;
        slots.bounded = false;
        slots.waterBounded = false;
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

void FarChunkBounds(const std::shared_ptr<const DistantChunk>& chunk, Vec3& lo, Vec3& hi) {
    FarListSlots& slots = FarListCacheEntry(chunk);
    if (!slots.bounded) {
        slots.lo = {-64.0f, chunk->lowest, -64.0f};
        slots.hi = {64.0f, chunk->highest, 64.0f};
        // A tree's silhouette (AppendTrees) turns with the camera about its
        // foot: its half-width of 0.35 x its width bounds it either way.
        for (const FloraInstance& tree : chunk->trees) {
            Vec3 p;
            if (!tree.position.InTileFrame(chunk->tile, p)) continue;
            // Uses the same proportions as AppendTrees. A tree 4 wide and 10 high with its foot at
            // y = 5 reaches 1.4 to each side and from 6.5 to 14 in height.
            const float w = tree.width * 0.35f;
            slots.lo = {std::min(slots.lo.x, p.x - w), std::min(slots.lo.y, p.y + 0.15f * tree.height),
                        std::min(slots.lo.z, p.z - w)};
            slots.hi = {std::max(slots.hi.x, p.x + w), std::max(slots.hi.y, p.y + 0.9f * tree.height),
                        std::max(slots.hi.z, p.z + w)};
        }
        slots.bounded = true;
    }
    lo = slots.lo;
    hi = slots.hi;
}

// The list is recorded without a transform, in the tile's own frame, so it stays usable when the
// camera moves to another tile; the caller translates before calling it.
bool CompileFarDetailList(const std::shared_ptr<const DistantChunk>& chunk, int part) {
    GLuint& list = FarListCacheEntry(chunk).lists[static_cast<size_t>(part)];
    if (list != 0) return false;
    list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    EmitTableFacets(FacetPart(*chunk, part));
    glEndList();
    return true;
}

void CallFarDetailList(const std::shared_ptr<const DistantChunk>& chunk, int part) {
    CompileFarDetailList(chunk, part);
    glCallList(FarListCacheEntry(chunk).lists[static_cast<size_t>(part)]);
}

void ReleaseFarTerrainLists() {
    // The GL names must be deleted before the map is cleared, because the entries hold the only
    // record of them.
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
        // The search must use the same ordering as the sort above, or held tiles could be missed
        // and their lists recompiled.
        if (std::binary_search(held.begin(), held.end(), it->first, before)) {
            ++it;
            continue;
        }
        ReleaseFarListSlots(it->second);
        it = state.lists.erase(it);
    }
}

bool WaterReachesSide(float low, float high, float eye, WaterSide side) {
    constexpr float kMargin = 0.01f;
    // A flat sheet at 10.005 with the eye at 10 counts for both sides, as does one spanning 8 to
    // 12; a sheet starting at 10.5 is left out of the pass below the eye.
    return side == WaterSide::BelowEye ? low <= eye + kMargin : high >= eye - kMargin;
}

void DrawFarWater(TileCoord cameraTile, const CameraPose& pose, const ViewConePredicate& inView, WaterSide side) {
    if (!SceneFarFade().farActive) return;
    FarTerrainState& state = SceneFarTerrain();
    for (const auto& chunk : state.heldChunks) {
        const float fade = TileFadeAlpha(chunk->tile);
        if (fade >= 1.0f || chunk->water.empty()) continue;
        const Vec3 c = ChunkOffset(chunk->tile, cameraTile);
        if (std::hypot(c.x - pose.x, c.z - pose.z) > state.range + 100.0f) continue;
        // The radius covers the 90.5 m from a 128 m tile's centre to its corner, with some to
        // spare.
        if (!inView({c.x, chunk->water.front().y, c.z}, 110.0f)) continue;
        FarListSlots& slots = FarListCacheEntry(chunk);
        if (!slots.waterBounded) {
            const auto [low, high] = std::minmax_element(chunk->water.begin(), chunk->water.end(),
                                                         [](const Vec3& a, const Vec3& b) { return a.y < b.y; });
            // The iterators can be dereferenced because chunks with empty water were skipped
            // above.
            slots.waterLow = low->y;
            slots.waterHigh = high->y;
            slots.waterBounded = true;
        }
        if (!WaterReachesSide(slots.waterLow, slots.waterHigh, pose.y, side)) continue;
        SetStippleOpacity(fade, false);
        glPushMatrix();
        glTranslatef(c.x, 0.0f, c.z);
        GLuint& list = slots.lists[kFarWaterPart];
        if (list == 0) {
            list = glGenLists(1);
            glNewList(list, GL_COMPILE);
            EmitWater(chunk->water);
            glEndList();
        }
        glCallList(list);
        glPopMatrix();
    }
    // Ends the screen door after the loop, so the last chunk's opacity does not carry over into
    // later drawing.
    EndStippleOpacity();
}

}  // namespace vantrel
