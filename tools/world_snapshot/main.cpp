// Draws the world scene at fixed poses of one world and measures it:
//   world_snapshot OUT_FOLDER [SEED] [FRAMES]
// Poses: open country at 12:00 ("noon.png"), the busiest city square at
// 22:00 ("city_night.png"), under water at 12:00 ("underwater.png"), and a
// ride across a tile boundary at 12:00 ("riding.png"). Each pose draws
// FRAMES frames (default 100) of 1280 x 720, waits for each with glFinish
// and prints the median and worst frame, what was drawn and the GL errors
// seen. The run folder (generated art, data/) is the build's unless
// VANTREL_RUN_DIR is set.
#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "core/definitions/object_definitions.h"
#include "core/world/world.h"
#include "platform/image/png_image.h"
#include "platform/window/gl_window.h"
#include "render/effects/visual_effects.h"
#include "render/lighting/scene_lighting.h"
#include "render/presentation/back_buffer_readback.h"
#include "render/presentation/palette_presenter.h"
#include "render/resources/render_resources.h"
#include "render/scene/first_person_view.h"
#include "render/scene/world_scene.h"
#include "render/sky/sky_sprites.h"
#include "render/sky/sky_state.h"
#include "sites/dungeon/dungeon_macro.h"
#include "sites/settlement/generation/settlement_world_build.h"
#include "sites/settlement/settlement_geometry.h"
#include "streaming/streamer/tile_streamer.h"
#include "worldgen/civilisation/world_sites.h"
#include "worldgen/terrain/macro_world.h"

namespace {

using namespace vantrel;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

struct Pose {
    std::string name;
    WorldPosition at;  // eye position; y filled from the ground
    float yaw = 0.0f;
    float pitch = 0.0f;
    uint32_t second = 12 * 3600;
    bool underwater = false;
    bool riding = false;
    float eyeHeight = 1.65f;
};

// The city whose square holds the most street lamps within 30 units.
WorldPosition BusiestSquare(const SettlementWorld& settlements) {
    WorldPosition best;
    size_t bestCount = 0;
    for (const Settlement& s : settlements.settlements) {
        if (!s.IsCity()) continue;
        size_t count = 0;
        for (const WorldPosition& lamp : settlements.streetLamps) {
            if (WorldPosition::PlanarDistance(lamp, s.centre) < 40.0) ++count;
        }
        if (count >= bestCount) {
            bestCount = count;
            best = s.centre;
        }
    }
    return best;
}

// Dry open land far from settlements, searched outward from the map centre.
WorldPosition OpenCountry(const MacroWorld& macro, const WorldSites& sites, const SettlementWorld& settlements) {
    for (int r = 4; r < 60; ++r) {
        for (int i = 0; i < 8; ++i) {
            const double a = i * 0.785398;
            const WorldPosition p = PositionAtWorld(std::cos(a) * r * 128.0, std::sin(a) * r * 128.0, 0.0f);
            if (!macro.IsDryLand(p)) continue;
            bool nearTown = false;
            for (const Settlement& s : settlements.settlements) {
                if (WorldPosition::PlanarDistance(s.centre, p) < 400.0) nearTown = true;
            }
            if (!nearTown && macro.GroundHeight(p, &sites) > 2.0f) return p;
        }
    }
    return PositionAtWorld(0.0, 0.0, 0.0f);
}

// Sea a few metres deep near the shore of the first harbour.
WorldPosition ShallowSea(const MacroWorld& macro, const WorldSites& sites, const SettlementWorld& settlements) {
    for (const Settlement& s : settlements.settlements) {
        for (int r = 40; r < 400; r += 8) {
            for (int i = 0; i < 16; ++i) {
                const double a = i * 0.392699;
                const WorldPosition p = PositionAtWorld(s.centre.WorldX() + std::cos(a) * r,
                                                        s.centre.WorldZ() + std::sin(a) * r, 0.0f);
                const float ground = macro.GroundHeight(p, &sites);
                const float water = macro.WaterLevel(p);
                if (water > -1e8f && water - ground > 5.0f && water - ground < 12.0f) return p;
            }
        }
    }
    return PositionAtWorld(0.0, 0.0, 0.0f);
}

struct Measure {
    std::vector<double> frames;
    WorldSceneStats stats;
    int glErrors = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: world_snapshot OUT_FOLDER [SEED] [FRAMES]\n");
        return 2;
    }
    const std::filesystem::path outFolder = argv[1];
    const uint64_t seed = argc >= 3 ? std::strtoull(argv[2], nullptr, 0) : 0x5EED0F3A11CE5EEDull;
    const int frameCount = argc >= 4 ? std::max(1, std::atoi(argv[3])) : 100;
    const char* runDir = std::getenv("VANTREL_RUN_DIR");
    const std::filesystem::path folder = runDir != nullptr ? runDir : VANTREL_DEFAULT_RUN_DIR;
    try {
        std::filesystem::create_directories(outFolder);
        MacroWorld macro(seed, 5, false);
        const std::shared_ptr<const WorldSites> sites = AcquireWorldSites(macro);
        const std::shared_ptr<const SettlementWorld> settlements = BuildSettlementWorld(macro, *sites);
        BuildDungeonWorld(macro, *sites, DungeonPlacementLimits{});

        std::vector<Pose> poses;
        const WorldPosition open = OpenCountry(macro, *sites, *settlements);
        poses.push_back({"noon", open, 30.0f, 8.0f});
        WorldPosition square = BusiestSquare(*settlements);
        square.Offset({0.0f, 0.0f, 26.0f});
        square.Normalize();
        poses.push_back({"city_night", square, 0.0f, 4.0f, 22 * 3600});
        Pose sea{"underwater", ShallowSea(macro, *sites, *settlements), 90.0f, 10.0f};
        sea.underwater = true;
        poses.push_back(sea);
        // A ride east across the boundary between two open-country tiles.
        WorldPosition ride = open;
        ride.localX = 58.0f;  // 8 m/s for 100 frames at 60 fps: the boundary at 64 comes after 45 frames
        Pose riding{"riding", ride, 90.0f, 12.0f};
        riding.riding = true;
        riding.eyeHeight = 2.6f;
        poses.push_back(riding);

        std::string error;
        GlWindowOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.hidden = true;
        const std::unique_ptr<GlWindow> window = GlWindow::Create(options, error);
        if (!window) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        RenderResources& resources = TheRenderResources();
        resources.LoadStartupTextures(folder);
        SkySprites sprites;
        sprites.Load(folder);
        PalettePresenter presenter;
        presenter.Initialise(folder);
        FirstPersonView& view = TheFirstPersonView();
        view.SetAssetRoot(folder);

        for (const Pose& pose : poses) {
            World world;
            world.groundHeight = [&macro, &sites](const WorldPosition& p) { return macro.GroundHeight(p, sites.get()); };
            world.effects = std::make_unique<EffectsBlock>();
            TileStreamer streamer(world, ObjectDefinitionRegistry::BuiltIn(), seed);
            streamer.SetMacroWorld(&macro);
            streamer.SetWorldSites(sites.get());
            WorldPosition eye = pose.at;
            const float ground = macro.GroundHeight(eye, sites.get());
            eye.localY = pose.underwater ? macro.WaterLevel(eye) - 2.5f : ground + pose.eyeHeight;
            streamer.LoadAround(eye);
            resources.PrepareInitialTerrain(streamer);

            auto body = std::make_unique<Entity>(EntityType::PlayerBody);
            body->SetPosition(eye);
            body->SetYaw(pose.yaw);
            body->pitch = pose.pitch;
            world.AddEntity(std::move(body));
            const EntityID cameraId = world.NextId() - 1;

            GameClock clock;
            clock.second = pose.second;
            Measure m;
            while (glGetError() != GL_NO_ERROR) {
            }
            for (int frame = 0; frame < frameCount; ++frame) {
                Entity* camera = world.FindEntity(cameraId);
                if (pose.riding) {
                    // 8 m/s east, 1/60 s a frame.
                    WorldPosition p = camera->position;
                    p.Offset({8.0f / 60.0f, 0.0f, 0.0f});
                    p.Normalize();
                    p.localY = macro.GroundHeight(p, sites.get()) + pose.eyeHeight;
                    camera->SetPosition(p);
                }
                const auto start = std::chrono::steady_clock::now();
                resources.StreamFrame(streamer, camera->position);
                const SkyState sky = ComputeSkyState(clock, seed);
                SceneLighting lighting = ComputeSceneLighting(sky);
                lighting.AddNightLights(world, camera->position);
                WorldSceneInputs in;
                in.cameraEntity = cameraId;
                in.playerInWater = pose.underwater;
                in.swimming = pose.underwater;
                in.graphicsLevel = 0;
                in.mouseLook = true;
                if (pose.riding) {
                    HorseOverlayFacts horse;
                    horse.mounted = true;
                    horse.pitch = pose.pitch;
                    horse.gait = 2;
                    horse.horseSpeed = 8.0f;
                    horse.clock = static_cast<float>(frame) / 60.0f;
                    in.drawFirstPersonOverlay = [&view, horse](const Rgb& tint) {
                        view.DrawHorseOverlay(horse, tint, [](const std::string& line) {
                            std::fprintf(stderr, "%s\n", line.c_str());
                        });
                    };
                }
                m.stats = DrawWorldScene(world, &streamer, sky, lighting, in, &presenter, &sprites, resources);
                int w = 0, h = 0;
                window->ClientSize(w, h);
                presenter.Present(w, h);
                glFinish();
                const auto end = std::chrono::steady_clock::now();
                m.frames.push_back(std::chrono::duration<double, std::milli>(end - start).count());
                while (glGetError() != GL_NO_ERROR) ++m.glErrors;
                if (frame == frameCount - 1) {
                    const RgbaImage image = ReadBackBuffer(w, h);
                    const std::filesystem::path png = outFolder / (pose.name + ".png");
                    if (!WritePngFile(png.string(), image)) std::fprintf(stderr, "cannot write %s\n", png.c_str());
                }
                window->SwapBuffers();
                clock.AdvanceReal(1.0 / 60.0);
            }
            std::vector<double> sorted = m.frames;
            std::sort(sorted.begin(), sorted.end());
            const Entity* camera = world.FindEntity(cameraId);
            std::printf("%-11s tile %lld,%lld  frames %d  median %.2f ms  worst %.2f ms  tiles %u  terrain vertices %u  "
                        "entities %u of %zu  flora %u  view %.0f m  GL errors %d\n",
                        pose.name.c_str(), static_cast<long long>(camera->position.tileX),
                        static_cast<long long>(camera->position.tileZ), frameCount, sorted[sorted.size() / 2],
                        sorted.back(), m.stats.terrainTiles, m.stats.vertices, m.stats.entities,
                        world.LiveEntityCount(), m.stats.flora, m.stats.viewDistance, m.glErrors);
            streamer.StopWorker();
            resources.ReleaseTerrain();
        }
        view.ReleaseTextures();
        presenter.Release();
        resources.ReleaseAll();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "world_snapshot: %s\n", e.what());
        return 1;
    }
    return 0;
}
