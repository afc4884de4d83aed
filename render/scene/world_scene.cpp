/*
 * Draws one frame of the current space, outdoors or inside, as a fixed sequence of passes into a
 * 640 x 360 picture. DrawWorldScene runs the sequence, and the helpers above it draw the near
 * ground, the moored boats and the carriages. GL state is carried from pass to pass, so a step may
 * rely on fog, texturing or depth settings left by an earlier one. The far terrain update decides
 * the view distance, which then sets the outdoor fog, the far plane and the culling volume in that
 * order. Positions are drawn relative to the camera's tile, while lights are compared in world
 * coordinates.
 */
#include "render/scene/world_scene.h"

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "core/tuning/tuning_descriptors.h"
#include "core/tuning/tuning_registry.h"
#include "core/world/world.h"
#include "render/effects/world_effects_drawing.h"
#include "render/far/far_fade.h"
#include "render/far/far_terrain.h"
#include "render/presentation/palette_presenter.h"
#include "render/resources/render_resources.h"
#include "render/scene/creature_labels.h"
#include "render/scene/entity_geometry_cache.h"
#include "render/scene/geometry_sink.h"
#include "render/scene/hitbox_outlines.h"
#include "render/scene/scene_entities.h"
#include "render/scene/static_box_drawing.h"
#include "render/scene/terrain_geometry_cache.h"
#include "render/scene/water_layer.h"
#include "render/sky/sky_drawing.h"
#include "render/text/bitmap_font.h"
#include "sites/settlement/settlement_world.h"
#include "streaming/streamer/tile_streamer.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {
namespace {

constexpr Rgb kFullLight{1.0f, 1.0f, 1.0f};

// The pose holds the tile-local position, so whatever is drawn with it must first be brought into
// the camera tile's frame. Without a camera the default pose is returned.
CameraPose PoseOf(const Entity* camera) {
    CameraPose pose;
    if (camera == nullptr) return pose;
    pose.x = camera->position.localX;
    pose.y = camera->position.localY;
    pose.z = camera->position.localZ;
    pose.pitch = camera->pitch;
    pose.yaw = camera->yaw;
    pose.roll = camera->roll;
    pose.scaleX = camera->scale.x;
    pose.scaleY = camera->scale.y;
    pose.scaleZ = camera->scale.z;
    return pose;
}

// Tests each light's circle against the tile's 128-unit square, ignoring height. The tile's
// coordinate times 128 is its middle, not its corner: tile 1 spans 64 to 192. A light at x = 50,
// level with the tile in z, is |50 - 128| - 64 = 14 away, so radius 15 reaches it and radius 14,
// by the strict comparison, does not.
bool LightReachesTile(const SceneLighting& l, TileCoord tile) {
    const float cx = static_cast<float>(tile.x) * 128.0f, cz = static_cast<float>(tile.z) * 128.0f;
    auto reaches = [&](float lx, float lz, float r) {
        // Distance beyond the tile's edge on this axis, zero when the light lies within the tile's
        // span.
        const float dx = std::max(std::fabs(lx - cx) - 64.0f, 0.0f);
        const float dz = std::max(std::fabs(lz - cz) - 64.0f, 0.0f);
        return r * r > dx * dx + dz * dz;
    };
    // A carried light with radius zero counts as absent.
    if (l.carried.radius > 0.0f && reaches(l.carried.x, l.carried.z, l.carried.radius)) return true;
    // The second bound keeps the index inside the array even if the count exceeds kMaxPointLights.
    for (uint32_t i = 0; i < l.pointLightCount && i < kMaxPointLights; ++i) {
        if (reaches(l.pointLights[i].x, l.pointLights[i].z, l.pointLights[i].radius)) return true;
    }
    return false;
}

// Draws the resident tiles that have a height mesh and lie in view, through the geometry cache
// where it can. Leaves stippling ended and face culling off, and the passes after it rely on both.
void DrawTerrainTiles(const TileStreamer& streamer, TileCoord cameraTile, const ViewVolume& volume,
                      const SceneLighting& lighting, RenderResources& resources, WorldSceneStats& stats) {
    resources.EvictTerrain(streamer);
    glEnable(GL_TEXTURE_2D);
    const MacroWorld* macro = streamer.Macro();
    TerrainGeometryCache& cache = resources.TerrainGeometry();
    cache.BeginFrame(lighting);
    // Shared by the tiles that take the uncached path, so its storage is reused instead of
    // allocated for each one.
    std::vector<ColouredVertex> vertices;
    for (const auto& [coord, tile] : streamer.ResidentTiles()) {
        if (!tile.heightMesh || macro == nullptr) continue;
        const TileHeightMesh& mesh = *tile.heightMesh;
        WorldPosition centre;
        centre.tileX = coord.x;
        centre.tileZ = coord.z;
        Vec3 at;
        // The centre has zero local offsets, so `at` is the tile's middle as seen from the
        // camera's tile. A tile that cannot be expressed in that frame is skipped.
        if (!centre.InTileFrame(cameraTile, at)) continue;
        // The vertical extent tightens the culling box and is handed to the cache as well. An
        // empty mesh gives 0 to 0 rather than reading a missing first vertex.
        float lo = mesh.vertices.empty() ? 0.0f : mesh.vertices[0].y, hi = lo;
        for (const Vec3& v : mesh.vertices) lo = std::min(lo, v.y), hi = std::max(hi, v.y);
        if (!IsBoxInView(volume, {at.x - 64.0f, lo, at.z - 64.0f}, {at.x + 64.0f, hi, at.z + 64.0f})) continue;
        const bool lit = LightReachesTile(lighting, coord);
        // Set per tile because each has its own fade; EndStippleOpacity after the loop stops the
        // last tile's value from leaking into later passes.
        SetStippleOpacity(TileFadeAlpha(coord), true);
        glBindTexture(GL_TEXTURE_2D, resources.TileTexture(*macro, coord));
        glPushMatrix();
        // No vertical offset: the mesh heights are used as they stand, as in the culling box
        // above.
        glTranslatef(at.x, 0.0f, at.z);
        // When the cache declines the tile, its lit vertices are built and sent directly, so the
        // tile is drawn either way.
        if (!cache.DrawTile(coord, mesh, lo, hi, lit, lighting)) {
            vertices.clear();
            AppendLitGround(mesh, coord, lit, lighting, vertices);
            DrawColouredVertices(Primitive::Triangles, vertices);
        }
        glPopMatrix();
        ++stats.terrainTiles;
        // Counted from the mesh, three per triangle, whichever path drew it.
        stats.vertices += static_cast<uint32_t>(mesh.triangles.size() * 3);
    }
    EndStippleOpacity();
    glDisable(GL_CULL_FACE);
}

// Models a boat about its own origin, bow and stern at -s and s along z; the width and the mast do
// not depend on s. Expects texturing on with the wood texture bound, and leaves texturing on.
void DrawBoat(float s) {
    // Six rim points in order around the hull. The loops below join point i to (i + 1) % 6, so the
    // last side closes back on the first.
    const float rim[6][3] = {{0, 0.7f, -s}, {1.5f, 0.7f, -0.55f * s}, {1.5f, 0.7f, 0.55f * s},
                             {0, 0.7f, s},  {-1.5f, 0.7f, 0.55f * s}, {-1.5f, 0.7f, -0.55f * s}};
    glColor3f(0.65f, 0.48f, 0.30f);
    glBegin(GL_TRIANGLES);
    for (int i = 0; i < 6; ++i) {
        const float* a = rim[i];
        const float* b = rim[(i + 1) % 6];
        glTexCoord2f(0, 0), glVertex3f(a[0], a[1], a[2]);
        glTexCoord2f(1, 0), glVertex3f(b[0], b[1], b[2]);
        // The sides all run down to one keel point, which makes the hull an upturned six-sided
        // pyramid.
        glTexCoord2f(0.5f, 1), glVertex3f(0, -0.5f, 0);
    }
    glColor3f(0.32f, 0.23f, 0.14f);
    for (int i = 0; i < 6; ++i) {
        const float* a = rim[i];
        const float* b = rim[(i + 1) % 6];
        // The inner floor is a fan around the middle, with the rim drawn in to 85 percent so that
        // it stays inside the hull.
        glTexCoord2f(0.5f, 0.5f), glVertex3f(0, 0.15f, 0);
        glTexCoord2f(0, 0), glVertex3f(a[0] * 0.85f, 0.15f, a[2] * 0.85f);
        glTexCoord2f(1, 1), glVertex3f(b[0] * 0.85f, 0.15f, b[2] * 0.85f);
    }
    glEnd();
    glColor3f(0.85f, 0.65f, 0.40f);
    glBegin(GL_QUADS);
    // Two benches across the hull, at 40 percent of the half length on either side of the middle.
    for (float zc : {-0.4f * s, 0.4f * s}) {
        glTexCoord2f(0, 0), glVertex3f(-1.3f, 0.5f, zc - 0.2f);
        glTexCoord2f(1, 0), glVertex3f(1.3f, 0.5f, zc - 0.2f);
        glTexCoord2f(1, 1), glVertex3f(1.3f, 0.5f, zc + 0.2f);
        glTexCoord2f(0, 1), glVertex3f(-1.3f, 0.5f, zc + 0.2f);
    }
    glEnd();
    // The mast and sail are plain colour; the bound texture stays bound and only its use is
    // switched off.
    glDisable(GL_TEXTURE_2D);
    glColor3f(0.30f, 0.19f, 0.10f);
    glBegin(GL_QUADS);
    // The mast's cross-section is a small diamond, extruded into four sides from height 0.4 to
    // 4.5.
    const float m[4][2] = {{0.09f, 0}, {0, 0.09f}, {-0.09f, 0}, {0, -0.09f}};
    for (int i = 0; i < 4; ++i) {
        const float* a = m[i];
        const float* b = m[(i + 1) % 4];
        glVertex3f(a[0], 0.4f, a[1]), glVertex3f(b[0], 0.4f, b[1]);
        glVertex3f(b[0], 4.5f, b[1]), glVertex3f(a[0], 4.5f, a[1]);
    }
    glEnd();
    glColor3f(0.78f, 0.76f, 0.61f);
    glBegin(GL_TRIANGLES);
    // The sail is a single triangle, visible from both sides because face culling is already off
    // here.
    glVertex3f(0.1f, 4.3f, 0), glVertex3f(0.1f, 1.3f, 0), glVertex3f(2.3f, 1.3f, 0);
    glEnd();
    // Needed by the next boat: the caller enables texturing once, before its loop.
    glEnable(GL_TEXTURE_2D);
}

// Draws four wheels, each made of two discs 0.28 apart and a tread between them, with the axles
// along x. Expects texturing off. The rims' lowest point is 0.7 - 0.65 = 0.05 above the origin,
// which the caller puts at ground height.
void DrawCarriage() {
    glColor3f(0.23f, 0.15f, 0.08f);
    for (float x : {-1.55f, 1.55f}) {
        for (float z : {-1.2f, 1.2f}) {
            for (float side : {-0.14f, 0.14f}) {
                glBegin(GL_TRIANGLE_FAN);
                glVertex3f(x + side, 0.7f, z);
                // Thirteen points at 30-degree steps: the last, at 360 degrees, repeats the first
                // and closes the circle.
                for (int k = 0; k <= 12; ++k) {
                    const float a = static_cast<float>(k) * 30.0f * 0.017453292f;
                    glVertex3f(x + side, 0.7f + 0.65f * std::sin(a), z + 0.65f * std::cos(a));
                }
                glEnd();
            }
            glBegin(GL_QUAD_STRIP);
            for (int k = 0; k <= 12; ++k) {
                const float a = static_cast<float>(k) * 30.0f * 0.017453292f;
                glVertex3f(x - 0.14f, 0.7f + 0.65f * std::sin(a), z + 0.65f * std::cos(a));
                glVertex3f(x + 0.14f, 0.7f + 0.65f * std::sin(a), z + 0.65f * std::cos(a));
            }
            glEnd();
        }
    }
}

// Draws the boats at their moorings and the carriages at the stops that are not ports. Boats come
// first, while the wood texture is on; carriages follow with texturing off.
void DrawHarbour(const World& world, const TileStreamer& streamer, TileCoord cameraTile, const ViewVolume& volume,
                 RenderResources& resources) {
    const MacroWorld* macro = streamer.Macro();
    // The moorings and stops exist only on a SettlementWorld. With no landscape, or another kind
    // of settlements object, the cast gives null and the pass draws nothing.
    const auto* settlements = macro != nullptr ? dynamic_cast<const SettlementWorld*>(macro->Settlements().get()) : nullptr;
    if (settlements == nullptr) return;
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, resources.TextureByName("wood"));
    for (const BoatMooring& boat : settlements->boatMoorings) {
        Vec3 at;
        // InTileFrame has to run first, as it fills the `at` that the view test reads. The radius
        // of 12 keeps a boat whose middle is just outside the picture.
        if (!boat.position.InTileFrame(cameraTile, at) || !IsInViewCone(volume, at, 12.0f)) continue;
        glPushMatrix();
        glTranslatef(at.x, at.y, at.z);
        glRotatef(boat.yaw, 0, 1, 0);
        // Doubles the whole model, width and mast included, on top of the length passed to
        // DrawBoat.
        glScalef(2.0f, 2.0f, 2.0f);
        DrawBoat(boat.length / 2.0f);
        glPopMatrix();
    }
    glDisable(GL_TEXTURE_2D);
    for (const TravelStop& stop : settlements->travelStops) {
        if (stop.port) continue;
        Vec3 at;
        // Unlike a boat, a carriage also needs its tile to be resident. The order matters here
        // too, since `at` is valid only once InTileFrame has succeeded.
        if (streamer.FindResidentTile(stop.pad.Tile()) == nullptr || !stop.pad.InTileFrame(cameraTile, at) ||
            !IsInViewCone(volume, at, 12.0f)) {
            continue;
        }
        // The height comes from the ground query rather than from the pad's own y; a world without
        // that query puts the carriage at 0.
        const float ground = world.groundHeight ? world.groundHeight(stop.pad) : 0.0f;
        glPushMatrix();
        glTranslatef(at.x, ground, at.z);
        glRotatef(stop.yaw, 0, 1, 0);
        DrawCarriage();
        glPopMatrix();
    }
}

// Times the passes of one frame when asked, each up to the GL's finish or,
// without `finish`, as long as the main thread spends submitting it.
class PassTimer {
public:
    // Asking for `finish` turns timing on by itself. When both flags are false, Done returns at
    // once.
    PassTimer(bool on, bool finish, WorldSceneStats& stats) : on_(on || finish), finish_(finish), stats_(stats) {
        if (on_) Restart();
    }
    // Charges the time since the previous Done, or since construction, to this pass. A pass that
    // draws nothing must still report, or its time would fall to the next one.
    void Done(ScenePass pass) {
        if (!on_) return;
        if (finish_) glFinish();
        const auto now = std::chrono::steady_clock::now();
        stats_.passMs[static_cast<size_t>(pass)] += std::chrono::duration<float, std::milli>(now - start_).count();
        // Reuses the same reading as the next pass's start, so no time is lost between passes.
        start_ = now;
    }

private:
    void Restart() {
        // Drains work queued before the timer existed, which would otherwise be charged to the
        // first pass.
        if (finish_) glFinish();
        start_ = std::chrono::steady_clock::now();
    }
    bool on_;
    bool finish_;
    WorldSceneStats& stats_;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace

// Viewport and frustum grow by the same factor about the same centre, which keeps the scale
// unchanged. Guard 3 gives a viewport of 1920 x 1080 from (-640, -360) and a frustum three times
// as wide, whose middle third is the guard 1 picture. Guards below 1 count as 1.
void InstallSceneProjection(int guard, float farPlane) {
    const int g = std::max(guard, 1);
    glViewport(-320 * (g - 1), -180 * (g - 1), 640 * g, 360 * g);
    // Half the frustum's height on the near plane at 0.05, about 0.035 for guard 1.
    const double k = std::tan(35.0 * 0.017453292519943295) * 0.05 * g;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-k * 640.0 / 360.0, k * 640.0 / 360.0, -k, k, 0.05, farPlane);
    glMatrixMode(GL_MODELVIEW);
}

const char* ScenePassName(ScenePass pass) {
    // Indexed by the enum's value, so the names must stay in the order of ScenePass. Count has no
    // entry and must not be passed.
    static constexpr const char* kNames[] = {"sky",   "far update", "far landscape", "terrain", "harbour", "boxes",
                                             "entities", "flora",    "water",         "effects", "overlays"};
    return kNames[static_cast<size_t>(pass)];
}

// Brightness falls to 28 percent at night and by 3.5 percent per metre, down to a floor of 40
// percent reached at about 17 metres. In full daylight at 10 metres with tint 0 the factor is
// 0.65, giving about (0.023, 0.117, 0.221).
Rgb UnderwaterColour(float daylight, float depth, float tint) {
    const float u = (0.28f + 0.72f * daylight) * std::max(0.4f, 1.0f - 0.035f * depth);
    return {u * (0.035f + 0.035f * tint), u * (0.18f + 0.12f * tint), u * (0.34f - 0.08f * tint)};
}

void OutdoorFogRange(bool farActive, float d, float cloudCover, float haze, bool vivid, float& start, float& end) {
    if (!farActive) {
        // 0.6944444 is 250/360, so a distance of 360 fogs from 250 to 360.
        start = d * 0.6944444f;
        end = d;
        return;
    }
    // Full cloud raises the haze by half. The result is a divisor below, so haze must be above
    // zero.
    const float h = haze * (1.0f + 0.5f * cloudCover);
    if (vivid) {
        // A smooth step from 0 at cloud cover 0.8 to 1 at full cover, blending the clear limits
        // into the hazy ones. With d = 1536 and haze 1, the fog runs from 1536 to 6144 up to cover
        // 0.8, and from about 107 to 1024 at full cover.
        const float q = std::clamp((cloudCover - 0.8f) / 0.2f, 0.0f, 1.0f);
        const float s = q * q * (3.0f - 2.0f * q);
        start = d + (160.0f / h - d) * s;
        end = 4.0f * d + (std::min(d / h, d) - 4.0f * d) * s;
    } else {
        start = 160.0f / h;
        // The cap keeps the fog's end within the view distance when the haze is below 1.
        end = std::min(d / h, d);
    }
}

// The streamer, presenter, sprites and camera may each be missing; the steps that need them are
// then skipped or fall back to defaults. The order of steps is part of the result, since later
// ones override fog and depend on the depth already drawn.
WorldSceneStats DrawWorldScene(World& world, TileStreamer* streamer, const SkyState& sky, const SceneLighting& lighting,
                               const WorldSceneInputs& in, const PalettePresenter* presenter, const SkySprites* sprites,
                               RenderResources& resources) {
    WorldSceneStats stats;
    PassTimer timer(in.recordPasses, in.timePasses, stats);
    // 1. Camera.
    const Entity* camera = world.FindEntity(in.cameraEntity);
    CameraPose pose = PoseOf(camera);
    // The bob moves only this frame's pose, not the camera entity.
    if (!in.swimming) pose.y += in.cameraBob;
    const TileCoord cameraTile = camera != nullptr ? camera->position.Tile() : TileCoord{};

    // 2. Target.
    if (presenter != nullptr) presenter->BeginScene();
    // DrawSky installs its own projection but no viewport, so it relies on this one.
    glViewport(0, 0, 640, 360);
    glClearColor(0.07f, 0.10f, 0.12f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // 3. Underwater tint of a copy of the sky.
    SkyState tinted = sky;
    Rgb underwater{};
    const MacroWorld* macro = streamer != nullptr ? streamer->Macro() : nullptr;
    if (in.playerInWater) {
        // Depth of the eye, bob included, below the water level; taken as 0 when there is no
        // landscape or camera to measure it.
        const float depth = (camera != nullptr && macro != nullptr) ? macro->WaterLevel(camera->position) - pose.y : 0.0f;
        underwater = UnderwaterColour(sky.daylight, depth, GameplayTuning(tuning_keys::kWaterTint));
        tinted.zenithColour = underwater;
        tinted.horizonColour = underwater;
        tinted.starVisibility *= 0.18f;
        tinted.sunVisibility *= 0.35f;
        tinted.moonVisibility *= 0.35f;
        for (float& c : tinted.cloudShade) c *= 0.3f;
    }

    // 4. Sky.
    if (!in.interior && sprites != nullptr) DrawSky(*sprites, tinted, {pose.pitch, pose.yaw, pose.roll}, 1.7777778f);

    timer.Done(ScenePass::Sky);

    // 5. Base state.
    const float fog[4] = {sky.fogColour[0], sky.fogColour[1], sky.fogColour[2], 1.0f};
    // Taken from the untinted sky. The interior and underwater steps below replace it where they
    // apply.
    glFogfv(GL_FOG_COLOR, fog);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_FOG);

    // 6. Interior fog.
    if (in.interior) {
        if (lighting.interiorLightSet) {
            const float black[4] = {0, 0, 0, 1};
            glFogfv(GL_FOG_COLOR, black);
            const bool torch = lighting.carried.radius > 0.0f;
            // A carried light pushes the darkness back from 3..11 to 6..18.
            glFogf(GL_FOG_START, torch ? 6.0f : 3.0f);
            glFogf(GL_FOG_END, torch ? 18.0f : 11.0f);
            // The background must match the black fog, or openings and distant walls would stand
            // out against the earlier clear colour.
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        } else {
            glDisable(GL_FOG);
        }
    }

    // 7. Far terrain: wanted outdoors above water when the graphics level
    // and the tuning allow it; possible only with a game's landscape.
    const bool farWanted = !in.interior && !in.playerInWater && in.graphicsLevel != 0 &&
                           GameplayTuning(tuning_keys::kFarEnabled) > 0.5f;
    const auto farStart = std::chrono::steady_clock::now();
    // Called even when far terrain is not wanted. Whether it is really in use is read back from
    // SceneFarFade afterwards, and the rest of the frame follows that answer rather than
    // farWanted.
    UpdateFarTerrain(in.far, &world, streamer, camera, farWanted, in.graphicsLevel, resources);
    stats.farUpdateMs =
        std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - farStart).count();
    const bool farActive = SceneFarFade().farActive;
    // The near/far cross-fade's screen door, written once into the scene
    // target's stencil (re-uploading it cost about 1 ms a frame).
    if (farActive) LoadStencilScreenDoor(640, 360, presenter != nullptr ? presenter->SceneTargetSerial() : 0);

    timer.Done(ScenePass::FarUpdate);

    // 8. View distance.
    float d = 360.0f;
    // Far terrain fixes the distance by graphics level. Otherwise the streamer's clearance around
    // the camera sets it, so that the outdoor fog, which ends at d, is complete there. 360 remains
    // when there is neither.
    if (farActive) {
        d = in.graphicsLevel == 1 ? 768.0f : 1536.0f;
    } else if (streamer != nullptr && camera != nullptr) {
        d = streamer->ResidentClearance(camera->position);
    }
    stats.viewDistance = d;

    // 9. Terrain filter.
    resources.SetTerrainFilter(static_cast<int32_t>(GameplayTuning(tuning_keys::kTerrainFilter)));

    // 10.-11. Fog.
    if (!in.interior) {
        float start = 0.0f, end = 0.0f;
        OutdoorFogRange(farActive, d, sky.cloudCover, GameplayTuning(tuning_keys::kFarHaze),
                        GameplayTuning(tuning_keys::kFarVivid) > 0.5f, start, end);
        glFogf(GL_FOG_START, start);
        glFogf(GL_FOG_END, end);
    }
    // Comes after the other fog steps so that it overrides both, and enables fog again because an
    // interior without its own light has switched it off.
    if (in.playerInWater) {
        const float colour[4] = {underwater[0], underwater[1], underwater[2], 1.0f};
        glFogfv(GL_FOG_COLOR, colour);
        glFogf(GL_FOG_START, 0.5f);
        // Night shortens the range to 70 percent: a tuning of 20 gives 14 at night and 20 in full
        // daylight.
        glFogf(GL_FOG_END, GameplayTuning(tuning_keys::kWaterFog) * (0.7f + 0.3f * sky.daylight));
        glEnable(GL_FOG);
    }

    // 12. Projection: guarded in the presenter's target, whose edges drop
    // what lies beyond the picture; the window's own framebuffer, larger
    // than the picture, would show it.
    const float farPlane = in.interior ? 370.0f : d + 10.0f;
    const int clipGuard = presenter != nullptr && presenter->IsInitialised() ? kSceneClipGuard : 1;
    InstallSceneProjection(clipGuard, farPlane);
    // InstallSceneProjection selects the model-view matrix without resetting it. GL applies the
    // calls below to a vertex in reverse: move to the eye, then yaw, then pitch.
    glLoadIdentity();
    glRotatef(pose.pitch, 1, 0, 0);
    glRotatef(pose.yaw, 0, 1, 0);
    glTranslatef(-pose.x, -pose.y, -pose.z);
    // Must carry the same pose, far plane and guard as the matrices just installed, or culling
    // would disagree with what the picture shows.
    const ViewVolume volume{pose, farPlane, clipGuard};
    const ViewConePredicate inView = MakeViewConePredicate(volume);

    // 13. Far landscape.
    if (farActive && streamer != nullptr && camera != nullptr) {
        stats.far = DrawFarLandscape(*streamer, *camera, volume, lighting, inView, MakeViewBoxPredicate(volume), resources);
    }

    timer.Done(ScenePass::FarLandscape);

    // 14. Near terrain.
    if (!in.interior && streamer != nullptr) {
        DrawTerrainTiles(*streamer, cameraTile, volume, lighting, resources, stats);
    } else {
        // Without near terrain, this leaves the same state that DrawTerrainTiles ends with.
        EndStippleOpacity();
        glDisable(GL_CULL_FACE);
    }

    timer.Done(ScenePass::Terrain);
    // The software rasteriser starts filling only what has been flushed to
    // it: handing over the sky, the far landscape and the ground here, and
    // the entities below, lets its threads fill them while this thread is
    // still sending the rest, instead of the whole picture after the last
    // pass. Two hand-overs measured best; each costs a little setup.
    glFlush();

    // 15.-16. Harbour boats and carriages.
    if (!in.interior && streamer != nullptr) DrawHarbour(world, *streamer, cameraTile, volume, resources);
    timer.Done(ScenePass::Harbour);

    // 17. Static boxes; 18. entities; 19. wilderness flora.
    DrawStaticBoxes(world, cameraTile, resources, lighting, &inView);
    timer.Done(ScenePass::StaticBoxes);
    stats.entities = DrawSceneEntities(world, camera, pose, volume, lighting, resources);
    stats.entityLists = resources.EntityGeometry().ListCount();
    stats.entityRelit = resources.EntityGeometry().RebuiltLastFrame();
    if (in.developer.hitboxes) DrawHitboxOutlines(world, camera);
    timer.Done(ScenePass::Entities);
    glFlush();
    if (streamer != nullptr && macro != nullptr) {
        stats.flora = DrawWildernessFlora(*streamer, camera, pose, volume, lighting, resources, in.flowerPicked);
    }

    timer.Done(ScenePass::Flora);

    // 20. Water.
    if (streamer != nullptr && macro != nullptr && camera != nullptr) {
        // Follows the opaque passes because the water surfaces are translucent and blend over what
        // is already in the picture.
        DrawWaterLayer(world, *streamer, *camera, pose, lighting, inView, in.playerInWater, sky.gameMinutes, resources);
    }

    timer.Done(ScenePass::Water);

    // 21. Effects: after the water surfaces outdoors, all in one pass inside.
    if (camera != nullptr) {
        DrawWorldEffects(world, camera->position, pose, resources, inView, in.interior ? nullptr : macro,
                         streamer != nullptr ? EffectsPass::NearWater : EffectsPass::All, in.playerInWater);
    }
    timer.Done(ScenePass::Effects);

    // 22. Labels, then the state they leave for the overlays. Text and the
    // overlays place themselves by the viewport: the target's own again.
    if (clipGuard != 1) InstallSceneProjection(1, farPlane);
    if (in.developer.creatureLabels && camera != nullptr) {
        // The labels are drawn without writing depth.
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_FOG);
        glDepthMask(GL_FALSE);
        DrawCreatureLabels(world, *camera, pose, TheUiFonts().small);
        // Restored at once: glClear obeys the depth mask, and the next frame clears its depth
        // before it sets the mask.
        glDepthMask(GL_TRUE);
    }
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_FOG);
    // From here on everything is laid over the picture, whatever depth the world left.
    glDisable(GL_DEPTH_TEST);

    // 23. First-person view, or the Lab's arms preview in its place.
    if (in.developer.armsPreview) {
        DrawArmsPreviewFrame(resources, in.developer.armsPreviewTexture);
    } else if (in.drawFirstPersonOverlay) {
        // The overlay takes the light at the camera's body, 0.2 below its position and in world
        // coordinates; with no camera it is drawn fully lit.
        const Rgb tint = camera != nullptr
                             ? lighting.ShadeSprite(kFullLight, static_cast<float>(camera->position.WorldX()),
                                                    camera->position.localY - 0.2f,
                                                    static_cast<float>(camera->position.WorldZ()))
                             : kFullLight;
        in.drawFirstPersonOverlay(tint);
    }

    // 24. Damage flash.
    if (in.damageFlashAlpha > 0.0f) {
        // The attribute stack saves enables and blending but not matrix contents, which is why
        // both matrices are pushed separately.
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glDisable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glOrtho(0, 640, 360, 0, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glColor4f(0.85f, 0.015f, 0.01f, in.damageFlashAlpha);
        glBegin(GL_QUADS);
        glVertex2f(0, 0), glVertex2f(640, 0), glVertex2f(640, 360), glVertex2f(0, 360);
        glEnd();
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopAttrib();
    }

    // 25. UI projection: 1100 x 700 units on the 640 x 360 target.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 640, 360, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The factors are 640/1100 and 360/700, so one unit is not equally long across and down.
    glScalef(0.58181816f, 0.51428574f, 1.0f);

    // 26. Crosshair.
    if (in.mouseLook) {
        // Converts a target row into UI units: row 180 becomes 350, the middle. While the game is
        // not running the crosshair stays at the middle.
        const float y = in.gameRunning ? in.crosshairRow / 0.51428574f : 350.0f;
        glPushMatrix();
        // The cross is defined around (550, 350), so only the difference from the middle row is
        // applied.
        glTranslatef(0.0f, y - 350.0f, 0.0f);
        glColor3f(0.85f, 0.85f, 0.75f);
        glBegin(GL_LINES);
        glVertex2f(546, 350), glVertex2f(554, 350);
        glVertex2f(550, 346), glVertex2f(550, 354);
        glEnd();
        glPopMatrix();
    }
    timer.Done(ScenePass::Overlays);
    return stats;
}

}  // namespace vantrel
