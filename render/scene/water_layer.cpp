/*
 * Draws the water as seen from the camera: sprite plants and world effects first, then blended
 * water sheets over them, and rising bubbles last when the viewer is under water. DrawWaterLayer
 * sets the GL state and runs the steps in that order; later steps change alpha test, blending and
 * depth writes, and its final pop restores the caller's state. Plant and ocean frames are worked
 * out from game time on each call, while bubbles live on in one shared pool that restarts when
 * time, place or world jumps.
 */
#include "render/scene/water_layer.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/tuning/tuning_descriptors.h"
#include "core/tuning/tuning_registry.h"
#include "core/world/world.h"
#include "render/effects/world_effects_drawing.h"
#include "render/far/far_fade.h"
#include "render/far/far_lists.h"
#include "render/resources/render_resources.h"
#include "streaming/streamer/tile_streamer.h"
#include "streaming/water/tile_water.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {
namespace {

constexpr int kPlantKinds = 20;
constexpr int kPlantFrames = 8;

using PlantQuad = std::array<Vec3, 4>;

// One bucket per texture, at kind * 8 + frame: kind 2, frame 3 is bucket 19. The buckets are
// static so that clearing them each frame keeps their capacity; the texture names use the same
// order.
std::vector<std::vector<PlantQuad>>& PlantBuckets() {
    static std::vector<std::vector<PlantQuad>> buckets(kPlantKinds * kPlantFrames);
    return buckets;
}

// Texture names are fixed per kind and frame: built once.
const std::string& PlantTextureName(int kind, int frame) {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        const auto& catalogue = AquaticPlantCatalogue();
        for (int k = 0; k < kPlantKinds; ++k) {
            for (int f = 0; f < kPlantFrames; ++f) {
                out.push_back("underwater/" + std::string(catalogue[static_cast<size_t>(k)].name) + "/" + std::to_string(f));
            }
        }
        return out;
    }();
    return names[static_cast<size_t>(kind * kPlantFrames + frame)];
}

void DrawPlants(const World& world, const TileStreamer& tiles, const Entity& player, const CameraPose& view,
                const ViewConePredicate& visible, double gameMinutes, RenderResources& resources) {
    const MacroWorld* macro = tiles.Macro();
    // Without the macro world there is no water level to test a plant against, so none are drawn.
    if (macro == nullptr) return;
    const float fs = GameplayTuning(tuning_keys::kFloraScale);
    const float fd = GameplayTuning(tuning_keys::kFloraDensity);
    auto& buckets = PlantBuckets();
    for (auto& bucket : buckets) bucket.clear();
    const TileCoord cameraTile = player.position.Tile();
    const auto& catalogue = AquaticPlantCatalogue();
    for (const auto& [coord, tile] : tiles.ResidentTiles()) {
        for (const AquaticPlant& p : tile.water.plants) {
            if (!PlantPassesDensity(p.seed, fd)) continue;
            Vec3 r;
            if (!p.position.InTileFrame(cameraTile, r)) continue;
            const float g = fs * p.height;
            const float h = std::hypot(view.x - r.x, view.z - r.z);
            if (!visible({r.x, r.y + g / 2.0f, r.z}, g)) continue;
            if (!PlantPassesDistance(p.seed, h)) continue;
            const float stand = catalogue[p.kind % kPlantKinds].standFraction;
            // The sprite's top is at r.y + g * stand and must stay 0.2 below the surface. With r.y
            // -6, g 2 and stand 0.9 the top is -4.2, so the level must be at least -4. The negated
            // test also rejects a NaN level.
            if (!(macro->WaterLevel(p.position) >= r.y + g * stand + 0.2f)) continue;
            if (!resources.IsAquaticPlantClear(world, player.id, cameraTile, p, fs)) continue;
            // The seed gives each plant its own phase of 0 to just under 8 frames, and a frame
            // lasts 0.18 game minutes. Seed 5500 at minute 0.36 gives floor(5.5 + 2) = 7; one step
            // later it wraps to 0. The added 8 keeps negative times in range.
            const int frame = static_cast<int>(
                static_cast<int64_t>(std::floor(static_cast<double>(p.seed % 8000) / 1000.0 + gameMinutes / 0.18)) % 8 +
                8) % 8;
            float rx = 0.0f, rz = 0.0f;
            SpriteRight(view, r, rx, rz);
            // The part of the sprite below its standing line sinks under the plant's position:
            // with stand 0.9 a tenth of the height does. The quad is a square of side g, turned to
            // the camera about the vertical.
            const float bottom = r.y - (1.0f - stand) * g;
            const float hw = g / 2.0f;
            buckets[static_cast<size_t>((p.kind % kPlantKinds) * kPlantFrames + frame)].push_back(
                {Vec3{r.x - rx * hw, bottom, r.z - rz * hw}, Vec3{r.x - rx * hw, bottom + g, r.z - rz * hw},
                 Vec3{r.x + rx * hw, bottom + g, r.z + rz * hw}, Vec3{r.x + rx * hw, bottom, r.z + rz * hw}});
        }
    }
    for (int k = 0; k < kPlantKinds; ++k) {
        for (int f = 0; f < kPlantFrames; ++f) {
            const auto& bucket = buckets[static_cast<size_t>(k * kPlantFrames + f)];
            if (bucket.empty()) continue;
            glBindTexture(GL_TEXTURE_2D, resources.TextureByName(PlantTextureName(k, f)));
            glBegin(GL_QUADS);
            for (const PlantQuad& q : bucket) {
                glTexCoord2f(0, 0), glVertex3f(q[0].x, q[0].y, q[0].z);
                glTexCoord2f(0, 1), glVertex3f(q[1].x, q[1].y, q[1].z);
                glTexCoord2f(1, 1), glVertex3f(q[2].x, q[2].y, q[2].z);
                glTexCoord2f(1, 0), glVertex3f(q[3].x, q[3].y, q[3].z);
            }
            glEnd();
        }
    }
}

void DrawSurfaces(const TileStreamer& tiles, const Entity& player, const CameraPose& view,
                  const ViewConePredicate& visible, const Rgb& base, double gameMinutes, RenderResources& resources) {
    const MacroWorld* macro = tiles.Macro();
    glDisable(GL_ALPHA_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const int frame = OceanFrameIndex(GameplayTuning(tuning_keys::kWaterMotion), gameMinutes);
    const GLuint ocean = resources.TextureByName("ocean" + std::to_string(frame));
    const float t = GameplayTuning(tuning_keys::kWaterTint);
    // The tint blends between two water colours, then the light scales them: tint 0 gives (0.35,
    // 0.65, 0.9), tint 1 gives (0.5, 0.8, 0.8).
    const float red = (0.35f + 0.15f * t) * base[0];
    const float green = (0.65f + 0.15f * t) * base[1];
    const float blue = (0.9f - 0.1f * t) * base[2];
    // Blended sheets still test depth but do not write it, so one sheet cannot hide another drawn
    // after it.
    glDepthMask(GL_FALSE);
    glEnable(GL_CLIP_PLANE0);
    const TileCoord cameraTile = player.position.Tile();
    // Each near sheet's height range, found once for both passes.
    struct NearSheet {
        TileCoord coord;
        // Points into the resident tile's own mesh, so the resident tiles must not change until
        // both passes are done.
        const std::vector<Vec3>* triangles;
        float low, high;
    };
    std::vector<NearSheet> sheets;
    for (const auto& [coord, tile] : tiles.ResidentTiles()) {
        const std::vector<Vec3>& triangles = tile.water.surfaceTriangles;
        if (triangles.empty()) continue;
        const auto [low, high] = std::minmax_element(triangles.begin(), triangles.end(),
                                                     [](const Vec3& a, const Vec3& b) { return a.y < b.y; });
        sheets.push_back({coord, &triangles, low->y, high->y});
    }
    for (int pass = 0; pass < 2; ++pass) {
        const WaterSide side = pass == 0 ? WaterSide::BelowEye : WaterSide::AboveEye;
        // The planes keep y <= eye height in the first pass and y >= eye height + 0.00001 in the
        // second, so a sheet crossing the eye is split, not blended twice. glClipPlane uses the
        // modelview of the moment, so it must be set before the per-tile translation.
        const double below[4] = {0.0, -1.0, 0.0, static_cast<double>(view.y)};
        const double above[4] = {0.0, 1.0, 0.0, -static_cast<double>(view.y) - 0.00001};
        glClipPlane(GL_CLIP_PLANE0, pass == 0 ? below : above);
        const float alpha = pass == 0 ? GameplayTuning(tuning_keys::kWaterOpacity) : 0.5f;
        glColor4f(red, green, blue, alpha);
        glBindTexture(GL_TEXTURE_2D, ocean);
        DrawFarWater(cameraTile, view, visible, side);
        // Texture and colour are set again because DrawFarWater has run in between.
        glBindTexture(GL_TEXTURE_2D, ocean);
        glColor4f(red, green, blue, alpha);
        for (const NearSheet& sheet : sheets) {
            if (!WaterReachesSide(sheet.low, sheet.high, view.y, side)) continue;
            const TileCoord coord = sheet.coord;
            SetStippleOpacity(TileFadeAlpha(coord), true);
            // The tile numbers are subtracted as integers before the conversion, which keeps the
            // offset precise far from the world's origin.
            const float x = static_cast<float>(coord.x - cameraTile.x) * 128.0f;
            const float z = static_cast<float>(coord.z - cameraTile.z) * 128.0f;
            WorldPosition centre;
            centre.tileX = coord.x;
            centre.tileZ = coord.z;
            const float level = macro != nullptr ? macro->WaterLevel(centre) : -2.5f;
            // The level only places this culling sphere; the sheet brings its own heights. A
            // 128-unit tile reaches 64 * sqrt(2), about 90.5, from its centre, so 110 leaves room
            // for height differences.
            if (!visible({x, level, z}, 110.0f)) continue;
            glPushMatrix();
            glTranslatef(x, 0.0f, z);
            glCallList(resources.WaterSurfaceList(coord, *sheet.triangles));
            glPopMatrix();
        }
    }
    EndStippleOpacity();
    glDisable(GL_CLIP_PLANE0);
}

void DrawBubbles(const World& world, const TileStreamer& tiles, const Entity& player, const ViewConePredicate& visible,
                 const CameraPose& view, double now, RenderResources& resources) {
    BubblePool& pool = SceneBubblePool();
    const int n = BubbleCount(GameplayTuning(tuning_keys::kBubbleCount));
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.5f);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glColor4f(0.65f, 0.8f, 0.83f, 1.0f);
    const TileCoord cameraTile = player.position.Tile();
    const MacroWorld* macro = tiles.Macro();
    for (int k = 0; k < n; ++k) {
        UnderwaterBubble& b = pool.bubbles[static_cast<size_t>(k)];
        double a = now - b.spawnTime;
        // A restarted pool respawns every bubble in use; afterwards each respawns once older than
        // 4 game minutes.
        if (!pool.started || a > 4.0) {
            const double l = pool.spawnCounter * 0.37 + k * 2.399963;
            // Spreads the bubbles around the player: distances run from 0.8 (k = 0) to 2.2 (k =
            // 3), and depths from 0.5 to 1.25 below the player's position. The spawn counter
            // shifts the angle, so a respawned bubble rises elsewhere.
            const double q = 0.8 + 0.14 * ((7 * k) % 11);
            WorldPosition start = player.position;
            if (start.Offset({static_cast<float>(std::cos(l) * q), -0.5f - static_cast<float>(k % 4) * 0.25f,
                              static_cast<float>(std::sin(l) * q)})) {
                start.Normalize();
            }
            b.start = start;
            // Births are staggered by index, so bubble 10 starts 1.2 game minutes from now. Until
            // then its age is negative and the check below skips it.
            b.spawnTime = now + 0.12 * k;
            b.size = 0.16f + 0.05f * static_cast<float>(k % 3);
            ++pool.spawnCounter;
            a = now - b.spawnTime;
        }
        if (a < 0.0) continue;
        const float height = b.start.localY + (0.55f + 0.012f * static_cast<float>(k)) * static_cast<float>(a);
        WorldPosition at = b.start;
        at.localY = height;
        const float ground = world.groundHeight ? world.groundHeight(at) : 0.0f;
        const WaterProbeResult probe = macro != nullptr ? WaterProbe(*macro, at, ground, false) : WaterProbeResult{};
        Ray ray;
        ray.tile = b.start.Tile();
        ray.originX = b.start.localX;
        ray.originY = b.start.localY;
        ray.originZ = b.start.localZ;
        ray.dirX = 0.0f, ray.dirY = 1.0f, ray.dirZ = 0.0f;
        RayHit hit;
        // The ray covers the whole rise since birth plus 0.12, so an obstacle passed between two
        // frames still stops the bubble.
        const bool blocked = world.RayCast(ray, std::max(height - b.start.localY + 0.12f, 0.01f), hit,
                                           MakeQueryFilter(player.id, QueryMode::Solid));
        if (!probe.underwater || height > probe.surfaceHeight - 0.04f || height - ground < 0.1f || blocked) {
            // Age 5 is past the limit of 4, so the bubble respawns near the player on the next
            // frame. One that is merely out of view keeps rising instead.
            b.spawnTime = now - 5.0;
            continue;
        }
        Vec3 r;
        if (!at.InTileFrame(cameraTile, r) || !visible(r, b.size)) continue;
        const int frame = static_cast<int>(std::floor(a / 0.16)) % 8;
        glBindTexture(GL_TEXTURE_2D, resources.TextureByName("underwater/bubbles_sparse/" + std::to_string(frame)));
        float rx = 0.0f, rz = 0.0f;
        SpriteRight(view, r, rx, rz);
        const float s = 1.5f * b.size;
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0), glVertex3f(r.x - rx * s, r.y - s, r.z - rz * s);
        glTexCoord2f(0, 1), glVertex3f(r.x - rx * s, r.y + s, r.z - rz * s);
        glTexCoord2f(1, 1), glVertex3f(r.x + rx * s, r.y + s, r.z + rz * s);
        glTexCoord2f(1, 0), glVertex3f(r.x + rx * s, r.y - s, r.z + rz * s);
        glEnd();
    }
    pool.started = true;
}

}  // namespace

int BubbleCount(float tuning) {
    if (!(tuning > 0.0f)) return 0;  // also NaN
    // Clamped before the cast, because converting a float too large for int is undefined. Below
    // the limit the fraction is dropped: 0.9 gives 0.
    if (tuning >= static_cast<float>(kBubblePoolSize)) return kBubblePoolSize;
    return static_cast<int>(tuning);
}

bool PlantPassesDensity(uint64_t seed, float density) {
    // Bits 24 to 39 of the seed give a fixed threshold in 0..1, so raising the density only adds
    // plants and never swaps them.
    return static_cast<float>((seed >> 24) & 0xFFFF) / 65535.0f <= density;
}

bool PlantPassesDistance(uint64_t seed, float distance) {
    if (distance > 85.0f) return false;
    // Beyond 35 half of the seeds remain, beyond 55 a quarter, and that quarter is part of the
    // half, so a plant never reappears farther out. Seed 6 is drawn up to 55, seed 8 up to 85.
    if (distance > 55.0f) return (seed & 3) == 0;
    if (distance > 35.0f) return (seed & 1) == 0;
    return true;
}

int OceanFrameIndex(float motion, double gameMinutes) {
    // Sixteen frames share a cycle of 120, so each lasts 7.5: motion 1 at minute 0.5 gives 30,
    // frame 4. Negative time wraps too: minute -0.1 gives -6, floor -1, frame 15.
    const double cycle = std::fmod(static_cast<double>(motion) * gameMinutes * 60.0, 120.0);
    const int64_t n = static_cast<int64_t>(std::floor(cycle * 16.0 / 120.0));
    return static_cast<int>(((n % 16) + 16) % 16);
}

BubblePool& SceneBubblePool() {
    static BubblePool pool;
    return pool;
}

void DrawWaterLayer(const World& world, const TileStreamer& tiles, const Entity& player, const CameraPose& view,
                    const SceneLighting& lighting, const ViewConePredicate& visible, bool viewerUnderwater,
                    double gameMinutes, RenderResources& resources) {
    // Pairs with the glPopAttrib at the end; a return in between would leave the attribute stack
    // one deeper each frame.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.5f);
    const Rgb base = ShadeColour({1.0f, 1.0f, 1.0f}, {0.0f, 1.0f, 0.0f}, lighting);
    glColor4f(base[0], base[1], base[2], 1.0f);

    DrawPlants(world, tiles, player, view, visible, gameMinutes, resources);
    DrawWorldEffects(world, player.position, view, resources, visible, tiles.Macro(), EffectsPass::BeyondWater,
                     viewerUnderwater);
    DrawSurfaces(tiles, player, view, visible, base, gameMinutes, resources);

    BubblePool& pool = SceneBubblePool();
    // The bubbles carry on only in the same world, with time moving forward by at most 3 game
    // minutes and the player within 12 of the last place. Coming up for air also restarts them.
    const bool carryOver = viewerUnderwater && pool.world == &world && gameMinutes >= pool.time &&
                           gameMinutes - pool.time <= 3.0 &&
                           WorldPosition::PlanarDistance(pool.playerPosition, player.position) <= 12.0;
    if (!carryOver) {
        for (UnderwaterBubble& b : pool.bubbles) b.spawnTime = -100.0;
        pool.started = false;
    }
    pool.world = &world;
    pool.playerPosition = player.position;
    pool.time = gameMinutes;
    if (viewerUnderwater) DrawBubbles(world, tiles, player, visible, view, gameMinutes, resources);
    glPopAttrib();
}

}  // namespace vantrel
