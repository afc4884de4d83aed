#include "render/far/far_terrain.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/tuning/tuning_descriptors.h"
#include "core/tuning/tuning_registry.h"
#include "core/world/entity.h"
#include "render/far/far_fade.h"
#include "render/far/far_lists.h"
#include "render/resources/render_resources.h"
#include "render/scene/camera_pose.h"
#include "render/scene/geometry_sink.h"
#include "sites/building/building_exterior.h"
#include "sites/settlement/settlement_world.h"
#include "streaming/streamer/tile_streamer.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {
namespace {

// Full detail is drawn out to this distance, the coarse part beyond. A
// chunk between 640 and 768 m was once drawn in both, cross-faded by the
// screen door; at that distance, in the haze, the switch does not show and
// the second drawing cost a tenth of the far landscape.
constexpr float kFullDetailDistance = 704.0f;
constexpr float kRoadDetailDistance = 960.0f;

void DirectionalLight(GLenum light, const Direction& direction, const Rgb& colour, float strength) {
    const float position[4] = {direction[0], direction[1], direction[2], 0.0f};
    const float diffuse[4] = {colour[0] * strength, colour[1] * strength, colour[2] * strength, 1.0f};
    const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    glEnable(light);
    glLightfv(light, GL_POSITION, position);
    glLightfv(light, GL_DIFFUSE, diffuse);
    glLightfv(light, GL_AMBIENT, black);
    glLightfv(light, GL_SPECULAR, black);
}

size_t PartFacets(const DistantChunk& chunk, int part) {
    return part == 0 ? chunk.fullFacets.size() : part == 1 ? chunk.halfFacets.size() : chunk.quarterFacets.size();
}

// The tree colours come lit (facing up) and meet the light table's white
// texel. Appends one triangle per tree: to `clear` when the GL has nothing
// to clip in it, else to `clipped`, leaving out trees wholly past the far
// plane. A draw the rasteriser must clip goes whole through its slow path,
// so the few trees at the view's far edge are kept out of the rest's draw.
void AppendTrees(const DistantChunk& chunk, TileCoord cameraTile, const ViewVolume& volume, bool vivid,
                 const std::vector<std::array<float, 3>>& treeColours, const std::array<float, 3>& plain,
                 const std::array<float, 3>& layer, std::vector<ColouredVertex>& clear,
                 std::vector<ColouredVertex>& clipped, FarLandscapeStats& stats) {
    const float white = FarLightCoord(kFarLightWhite);
    for (const FloraInstance& tree : chunk.trees) {
        Vec3 p;
        if (!tree.position.InTileFrame(cameraTile, p)) continue;
        const std::array<float, 3>& c = !vivid ? plain : tree.variant < treeColours.size() ? treeColours[tree.variant] : layer;
        float rx = 0.0f, rz = 0.0f;
        SpriteRight(volume.pose, p, rx, rz);
        const float w = tree.width * 0.35f, h = tree.height;
        const Vec3 corners[3] = {{p.x - w * rx, p.y + 0.15f * h, p.z - w * rz},
                                 {p.x + w * rx, p.y + 0.15f * h, p.z + w * rz},
                                 {p.x, p.y + 0.9f * h, p.z}};
        bool allClear = true, allBeyond = true;
        for (const Vec3& v : corners) {
            allClear = allClear && IsClearOfClipping(volume, v);
            allBeyond = allBeyond && ViewDepth(volume.pose, v) > volume.farDistance;
        }
        if (allBeyond) continue;
        std::vector<ColouredVertex>& out = allClear ? clear : clipped;
        for (const Vec3& v : corners) out.push_back({c[0], c[1], c[2], white, white, v.x, v.y, v.z});
        ++stats.trees;
        stats.vertices += 3;
    }
}

// The ground is a height field seen from above: a facet turned away from
// the camera lies behind the ground in front of it, so it is culled before
// the software rasteriser sets it up, bins it and fills pixels that nearer
// ground covers again. Only a view passing under the edge of the drawn
// ground saw such a facet, as the underside of a farther chunk. The full
// part's facets turn counter-clockwise seen from above, the coarse parts'
// clockwise.
void CallPart(const std::shared_ptr<const DistantChunk>& chunk, int part, FarLandscapeStats& stats) {
    if (CompileFarDetailList(chunk, part)) ++stats.compiled;
    glEnable(GL_CULL_FACE);
    glCullFace(part == 0 ? GL_BACK : GL_FRONT);
    CallFarDetailList(chunk, part);
    glDisable(GL_CULL_FACE);
    ++stats.listCalls;
    stats.vertices += static_cast<uint32_t>(PartFacets(*chunk, part) * 3);
}

void DrawFarBuildings(const std::vector<uint64_t>& indices, const SettlementWorld& settlements, TileCoord cameraTile,
                      bool vivid, RenderResources& resources, FarLandscapeStats& stats) {
    FarTerrainState& state = SceneFarTerrain();
    for (uint64_t index : indices) {
        if (index >= settlements.buildings.size()) continue;
        const SettlementBuilding& b = settlements.buildings[index];
        const float fade = BuildingFadeAlpha(b.id);
        if (fade >= 1.0f) continue;
        Vec3 at;
        if (!b.position.InTileFrame(cameraTile, at)) continue;
        SetStippleOpacity(fade, false);
        auto model = state.detailModels.find(b.id);
        if (model == state.detailModels.end()) model = state.detailModels.emplace(b.id, BuildFarDetailBoxes(b)).first;
        if (vivid) {
            state.colours[kFarWallColour] = resources.AverageTextureColour(resources.TextureByName(WallTextureName(b)));
            state.colours[kFarRoofColour] = resources.AverageTextureColour(resources.TextureByName(RoofTextureName(b)));
        } else {
            state.colours[kFarWallColour] = PlainFarColours()[kFarWallColour];
            state.colours[kFarRoofColour] = PlainFarColours()[kFarRoofColour];
        }
        glPushMatrix();
        glTranslatef(at.x, b.position.localY, at.z);
        glRotatef(b.rotation, 0.0f, 1.0f, 0.0f);
        DrawFacetList(model->second, state.colours);
        glPopMatrix();
        ++stats.buildings;
        stats.vertices += static_cast<uint32_t>(model->second.size() * 3);
    }
}

}  // namespace

FarLandscapeStats DrawFarLandscape(const TileStreamer& streamer, const Entity& camera, const ViewVolume& volume,
                                   const SceneLighting& lighting, const ViewConePredicate& inView,
                                   const ViewBoxPredicate& boxInView, RenderResources& resources) {
    FarLandscapeStats stats;
    if (!SceneFarFade().farActive) return stats;
    FarTerrainState& state = SceneFarTerrain();
    const TileCoord cameraTile = camera.position.Tile();
    const bool vivid = GameplayTuning(tuning_keys::kFarVivid) > 0.5f;
    const int coarsePart = GameplayTuning(tuning_keys::kFarDetail) > 0.5f ? 1 : 2;

    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    // The ground and the trees take their light from the baked table: the
    // fixed-function light of every vertex cost the software rasteriser more
    // than a texel fetch per pixel.
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    BindFarLightTable(state.colours, lighting);

    const Vec3 up{0.0f, 1.0f, 0.0f};
    std::vector<std::array<float, 3>> treeColours;
    if (vivid) {
        for (GLuint texture : resources.FoliageList(3)) {
            treeColours.push_back(FarLitColour(resources.AverageTextureColour(texture), up, lighting));
        }
    }
    const std::array<float, 3> plainTree = FarLitColour(PlainFarColours()[kFarTreeColour], up, lighting);
    const std::array<float, 3> layerTree = FarLitColour(state.colours[kFarTreeColour], up, lighting);

    std::vector<uint64_t> buildings;
    // The trees of chunks drawn whole go into one draw after the ground:
    // opaque and depth-tested, they leave the same pixels as drawn chunk by
    // chunk, and a draw per chunk cost more than its few triangles. A chunk
    // fading under its near tile keeps its own draw within its screen door.
    std::vector<ColouredVertex> solidTrees;
    std::vector<ColouredVertex> clippedTrees;
    std::vector<ColouredVertex> fadingTrees;
    const CameraPose& pose = volume.pose;
    for (const auto& chunk : state.heldChunks) {
        const float cx = static_cast<float>(static_cast<double>(chunk->tile.x - cameraTile.x) * 128.0);
        const float cz = static_cast<float>(static_cast<double>(chunk->tile.z - cameraTile.z) * 128.0);
        const float d = std::hypot(cx - pose.x, cz - pose.z);
        if (d > state.range + 100.0f) continue;
        if (!inView({cx, (chunk->lowest + chunk->highest) / 2.0f, cz}, (chunk->highest - chunk->lowest) / 2.0f + 100.0f)) {
            continue;
        }
        buildings.insert(buildings.end(), chunk->buildings.begin(), chunk->buildings.end());
        const float near = TileFadeAlpha(chunk->tile);
        if (near >= 1.0f) continue;  // the near tile has replaced it
        // Ground and trees wholly outside the view leave no pixel, and the
        // software rasteriser would still set up every vertex: the box
        // around them is tighter than the sphere above at the view's edges,
        // which stays for the buildings reaching out of their chunk.
        Vec3 lo, hi;
        FarChunkBounds(chunk, lo, hi);
        if (!boxInView({lo.x + cx, lo.y, lo.z + cz}, {hi.x + cx, hi.y, hi.z + cz})) continue;
        SetStippleOpacity(near, false);
        glPushMatrix();
        glTranslatef(cx, 0.0f, cz);
        const bool full = d < kFullDetailDistance || (d < kRoadDetailDistance && FarChunkHasRoads(chunk));
        CallPart(chunk, full ? 0 : coarsePart, stats);
        glPopMatrix();
        if (StippleLevelFor(near) == 0) {
            AppendTrees(*chunk, cameraTile, volume, vivid, treeColours, plainTree, layerTree, solidTrees, clippedTrees,
                        stats);
        } else {
            fadingTrees.clear();
            AppendTrees(*chunk, cameraTile, volume, vivid, treeColours, plainTree, layerTree, fadingTrees, fadingTrees,
                        stats);
            DrawColouredVertices(Primitive::Triangles, fadingTrees);
        }
        ++stats.chunks;
    }
    EndStippleOpacity();
    DrawColouredVertices(Primitive::Triangles, solidTrees);
    DrawColouredVertices(Primitive::Triangles, clippedTrees);

    const MacroWorld* macro = streamer.Macro();
    const auto* settlements = macro != nullptr ? dynamic_cast<const SettlementWorld*>(macro->Settlements().get()) : nullptr;
    if (settlements != nullptr && !buildings.empty()) {
        // The few far buildings turn with their own rotation: they keep the
        // fixed-function light.
        glDisable(GL_TEXTURE_2D);
        glEnable(GL_LIGHTING);
        glEnable(GL_COLOR_MATERIAL);
        glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
        const float ambient[4] = {lighting.ambient[0], lighting.ambient[1], lighting.ambient[2], 1.0f};
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
        DirectionalLight(GL_LIGHT0, lighting.sunDirection, lighting.sunColour, lighting.sunStrength);
        DirectionalLight(GL_LIGHT1, lighting.moonDirection, lighting.moonColour, lighting.moonStrength);
        std::sort(buildings.begin(), buildings.end());
        buildings.erase(std::unique(buildings.begin(), buildings.end()), buildings.end());
        DrawFarBuildings(buildings, *settlements, cameraTile, vivid, resources, stats);
    }
    glPopAttrib();
    return stats;
}

}  // namespace vantrel
