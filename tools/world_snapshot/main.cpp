// Draws the world scene at fixed poses of one world and measures it:
//   world_snapshot OUT_FOLDER [SEED] [FRAMES] [LEVEL]
// Poses: open country at 12:00 ("noon.png"), the busiest city square at
// 22:00 ("city_night.png"), under water at 12:00 ("underwater.png"), a ride
// across a tile boundary at 12:00 ("riding.png"), the view from the
// highest ground towards the map centre at 16:00 ("vista.png"), a boulder
// of open country ("rock.png"), the first stable's paddock from behind its
// fence ("paddock.png"), the horses of the first carriage from ahead
// ("carriage.png"), all at 12:00, and in the first crypt, 4 units before a
// wall torch, looking at it ("crypt.png");
// WORLD_SNAPSHOT_POSES=noon,vista draws only those named. Each pose also
// prints the digest of its last picture (equal digests, equal pixels) and
// the parts of its worst frame; WORLD_SNAPSHOT_PASSES=1 waits for the GL
// after every pass of the scene and prints their mean times;
// WORLD_SNAPSHOT_WARMUP=1 first draws two frames untimed, as the game does
// behind its loading screen. Each pose draws FRAMES frames (default 100)
// of 1280 x 720, waits for each with glFinish, times it up to the end of
// its swap (as the game's frame record does) and prints the median, the
// 99th percentile (nearest rank) and the worst frame, the same of the
// drawing thread's own CPU time (the software rasteriser's binning and
// vertex work lands there), what was drawn and the GL errors seen. LEVEL is the distant-terrain graphics level (0 off, 1 balanced, the
// default, 2 full): above 0 each pose builds its distant landscape first, as
// a new game does, and prints how long that took. The run folder (generated art, data/) is the build's unless
// VANTREL_RUN_DIR is set.
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "core/definitions/object_definitions.h"
#include "core/world/world.h"
#include "platform/image/png_image.h"
#include "platform/window/gl_functions.h"
#include "platform/window/gl_window.h"
#include "render/effects/visual_effects.h"
#include "render/far/far_terrain.h"
#include "render/lighting/scene_lighting.h"
#include "render/presentation/back_buffer_readback.h"
#include "render/presentation/palette_presenter.h"
#include "render/resources/render_resources.h"
#include "render/scene/first_person_view.h"
#include "render/scene/world_scene.h"
#include "render/sky/sky_sprites.h"
#include "render/sky/sky_state.h"
#include "content/dressing/rocks/tile_rocks.h"
#include "session/interior/interior_space.h"
#include "sites/dungeon/dungeon_macro.h"
#include "sites/dungeon/dungeon_world.h"
#include "sites/settlement/generation/settlement_world_build.h"
#include "sites/settlement/settlement_geometry.h"
#include "streaming/distant/distant_landscape.h"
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
    const DungeonSite* dungeon = nullptr;  // drawn inside this dungeon instead
};

constexpr double kDegreesPerRadian = 57.29577951308232;

// Yaw and pitch of a view from `eye` to `target` (yaw 0 looks along -z and
// turns towards +x; a positive pitch looks down).
void Aim(const WorldPosition& eye, const WorldPosition& target, float& yaw, float& pitch) {
    Vec3 d;
    if (!eye.DeltaTo(target, d)) return;
    yaw = static_cast<float>(std::atan2(d.x, -d.z) * kDegreesPerRadian);
    pitch = static_cast<float>(std::atan2(-d.y, std::hypot(d.x, d.z)) * kDegreesPerRadian);
}

// A pose on the ground at `eye` looking at `target`.
Pose Looking(const std::string& name, WorldPosition eye, const WorldPosition& target, const MacroWorld& macro,
             const WorldSites& sites) {
    eye.Normalize();
    Pose pose{name, eye};
    eye.localY = macro.GroundHeight(eye, &sites) + pose.eyeHeight;
    Aim(eye, target, pose.yaw, pose.pitch);
    return pose;
}

// The first boulder of open country (400 units from any town) in the rings
// of tiles north of the map centre, seen from 10 units beyond its reach.
Pose RockPose(const MacroWorld& macro, const WorldSites& sites, const SettlementWorld& settlements) {
    for (int r = 3; r < 40; ++r) {
        for (int i = -r; i <= r; ++i) {
            for (const RockPlacement& rock : PlaceTileRocks(macro, &sites, TileCoord{i, r})) {
                WorldPosition eye = rock.position;
                eye.Offset({0.0f, 0.0f, 7.0f * rock.scale + 10.0f});
                eye.Normalize();
                bool nearTown = false;
                for (const Settlement& s : settlements.settlements) {
                    nearTown = nearTown || WorldPosition::PlanarDistance(s.centre, rock.position) < 400.0;
                }
                if (nearTown || !macro.IsDryLand(eye)) continue;
                WorldPosition middle = rock.position;
                middle.localY += 1.0f;
                return Looking("rock", eye, middle, macro, sites);
            }
        }
    }
    return Pose{"rock", PositionAtWorld(0.0, 0.0, 0.0f)};
}

// The first stable's paddock, from 7 units behind its back rails.
Pose PaddockPose(const MacroWorld& macro, const WorldSites& sites, const SettlementWorld& settlements) {
    for (const Settlement& s : settlements.settlements) {
        if (s.stableIndex < 0) continue;
        const SettlementBuilding& stable = settlements.buildings.at(static_cast<size_t>(s.stableIndex));
        const float back = std::fmod(stable.rotation, 360.0f) == 180.0f ? -1.0f : 1.0f;
        WorldPosition eye = stable.paddockCentre;
        eye.Offset({0.0f, 0.0f, back * (stable.paddockDepth / 2.0f + 7.0f)});
        WorldPosition centre = stable.paddockCentre;
        centre.localY += 0.7f;
        return Looking("paddock", eye, centre, macro, sites);
    }
    return Pose{"paddock", PositionAtWorld(0.0, 0.0, 0.0f)};
}

// The horses of the first carriage, from 8 units ahead of them.
Pose CarriagePose(const MacroWorld& macro, const WorldSites& sites, const SettlementWorld& settlements) {
    for (const TravelStop& stop : settlements.travelStops) {
        if (stop.port != 0) continue;
        const float theta = stop.yaw * 0.017453292f;
        const auto along = [&](float z) {
            WorldPosition p = stop.pad;
            p.Offset({std::sin(theta) * z, 0.0f, std::cos(theta) * z});
            p.Normalize();
            return p;
        };
        WorldPosition horses = along(-4.8f);
        horses.localY = macro.GroundHeight(horses, &sites) + 1.0f;
        return Looking("carriage", along(-13.0f), horses, macro, sites);
    }
    return Pose{"carriage", PositionAtWorld(0.0, 0.0, 0.0f)};
}

// Inside a dungeon: the body stands 4 units out from the wall of the first
// wall torch with room there and a clear view, looking at its flame (each
// torch is three boxes, its bracket nearest the wall); false when none.
bool FaceATorch(InteriorSpace& space) {
    World& level = space.world;
    Entity* body = level.FindEntity(space.playerId);
    std::vector<const Entity*> parts;
    for (const auto& e : level.Entities()) {
        if (e->definitionId == "dungeon_wall_torch") parts.push_back(e.get());
    }
    if (body == nullptr || parts.size() != 3 * level.torchFlames.size()) return false;
    for (size_t k = 0; k < level.torchFlames.size(); ++k) {
        const WorldPosition& flame = level.torchFlames[k];
        Vec3 out;
        if (!parts[3 * k + 2]->position.DeltaTo(flame, out)) continue;
        const float length = std::hypot(out.x, out.z);
        WorldPosition eye = flame;
        eye.Offset({4.0f * out.x / length, -0.7f, 4.0f * out.z / length});
        if (!eye.Normalize() || !space.SettleOnFloor(eye)) continue;
        Vec3 d;
        if (!eye.DeltaTo(flame, d)) continue;
        Ray ray;
        ray.originX = eye.localX, ray.originY = eye.localY, ray.originZ = eye.localZ;
        ray.dirX = d.x, ray.dirY = d.y, ray.dirZ = d.z;
        ray.tile = eye.Tile();
        RayHit hit;
        const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        if (level.RayCast(ray, distance - 0.6f, hit, MakeQueryFilter(body->id, QueryMode::Solid))) continue;
        float yaw = 0.0f, pitch = 0.0f;
        Aim(eye, flame, yaw, pitch);
        body->SetPosition(eye);
        body->SetYaw(yaw);
        body->pitch = pitch;
        return true;
    }
    return false;
}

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

// 45 units above the highest dry ground on a coarse grid over the map,
// looking towards the map centre: a wide view over the far landscape.
Pose Vista(const MacroWorld& macro, const WorldSites& sites) {
    WorldPosition best = PositionAtWorld(0.0, 0.0, 0.0f);
    float bestHeight = -1e9f;
    for (double z = -6144.0; z <= 6144.0; z += 256.0) {
        for (double x = -6144.0; x <= 6144.0; x += 256.0) {
            const WorldPosition p = PositionAtWorld(x, z, 0.0f);
            const float h = macro.GroundHeight(p, &sites);
            if (h > bestHeight && macro.IsDryLand(p)) {
                bestHeight = h;
                best = p;
            }
        }
    }
    // Yaw 0 looks along -z; the yaw turns the view towards +x.
    const float yaw = static_cast<float>(std::atan2(best.WorldX(), -best.WorldZ()) * -57.29578);
    Pose pose{"vista", best, yaw, 12.0f, 16 * 3600};
    pose.eyeHeight = 45.0f;  // above the treetops, as from a tower
    return pose;
}

// Poses named in WORLD_SNAPSHOT_POSES (comma separated), or all.
bool Wanted(const std::string& name) {
    const char* list = std::getenv("WORLD_SNAPSHOT_POSES");
    if (list == nullptr || *list == 0) return true;
    return ("," + std::string(list) + ",").find("," + name + ",") != std::string::npos;
}

// What the GL processed while the scene was drawn, from pipeline
// statistics queries: steady whatever else the machine does.
struct GlWork {
    uint64_t vertices = 0, primitives = 0, fragments = 0;
};

// The pipeline statistics queries, when the driver has them.
class WorkCounter {
public:
    WorkCounter() {
        gen_ = reinterpret_cast<PFNGLGENQUERIESPROC>(GetGlProcAddress("glGenQueries"));
        begin_ = reinterpret_cast<PFNGLBEGINQUERYPROC>(GetGlProcAddress("glBeginQuery"));
        end_ = reinterpret_cast<PFNGLENDQUERYPROC>(GetGlProcAddress("glEndQuery"));
        get_ = reinterpret_cast<PFNGLGETQUERYOBJECTUI64VPROC>(GetGlProcAddress("glGetQueryObjectui64v"));
        if (gen_ == nullptr || begin_ == nullptr || end_ == nullptr || get_ == nullptr) return;
        gen_(3, queries_);
        while (glGetError() != GL_NO_ERROR) {
        }
        begin_(GL_VERTICES_SUBMITTED_ARB, queries_[0]);
        end_(GL_VERTICES_SUBMITTED_ARB);
        available_ = glGetError() == GL_NO_ERROR;
    }
    void Begin() {
        if (!available_) return;
        begin_(GL_VERTICES_SUBMITTED_ARB, queries_[0]);
        begin_(GL_PRIMITIVES_SUBMITTED_ARB, queries_[1]);
        begin_(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, queries_[2]);
    }
    GlWork End() {
        GlWork work;
        if (!available_) return work;
        end_(GL_VERTICES_SUBMITTED_ARB);
        end_(GL_PRIMITIVES_SUBMITTED_ARB);
        end_(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
        get_(queries_[0], GL_QUERY_RESULT, &work.vertices);
        get_(queries_[1], GL_QUERY_RESULT, &work.primitives);
        get_(queries_[2], GL_QUERY_RESULT, &work.fragments);
        return work;
    }

private:
    PFNGLGENQUERIESPROC gen_ = nullptr;
    PFNGLBEGINQUERYPROC begin_ = nullptr;
    PFNGLENDQUERYPROC end_ = nullptr;
    PFNGLGETQUERYOBJECTUI64VPROC get_ = nullptr;
    GLuint queries_[3] = {};
    bool available_ = false;
};

// One frame's parts, milliseconds.
struct FrameTime {
    double total = 0.0, stream = 0.0, scene = 0.0, present = 0.0, swap = 0.0;
    double cpu = 0.0;  // of every thread of the process: steadier than the wall clock on a busy machine
    double mainThread = 0.0;  // the drawing thread's own work, without waiting for the rasteriser
    WorldSceneStats stats;
};

struct Measure {
    std::vector<FrameTime> frames;
    WorldSceneStats stats;
    int glErrors = 0;
    double worstFarUpdate = 0.0;
    uint32_t mostCompiled = 0;  // far display lists compiled in one frame
    std::array<double, static_cast<size_t>(ScenePass::Count)> passTotals{};
    uint64_t digest = 0;  // of the last frame's picture
    GlWork work;          // of the last frame's scene
};

double CpuClockMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

double ProcessCpuMs() { return CpuClockMs(CLOCK_PROCESS_CPUTIME_ID); }
double ThreadCpuMs() { return CpuClockMs(CLOCK_THREAD_CPUTIME_ID); }

// The nearest-rank percentile q (0..100] of ascending values: the smallest
// value that at least q percent of them do not exceed.
double Percentile(const std::vector<double>& ascending, double q) {
    const size_t rank = static_cast<size_t>(std::ceil(q / 100.0 * static_cast<double>(ascending.size())));
    return ascending[std::clamp<size_t>(rank, 1, ascending.size()) - 1];
}

double Ms(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// FNV-1a 64 of the pixels: equal digests, equal pictures.
uint64_t Digest(const RgbaImage& image) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (uint8_t byte : image.pixels) h = (h ^ byte) * 0x100000001b3ull;
    return h;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 5) {
        std::fprintf(stderr, "usage: world_snapshot OUT_FOLDER [SEED] [FRAMES] [LEVEL]\n");
        return 2;
    }
    const std::filesystem::path outFolder = argv[1];
    const uint64_t seed = argc >= 3 ? std::strtoull(argv[2], nullptr, 0) : 0x5EED0F3A11CE5EEDull;
    const int frameCount = argc >= 4 ? std::max(1, std::atoi(argv[3])) : 100;
    const int level = argc >= 5 ? std::clamp(std::atoi(argv[4]), 0, 2) : 1;
    const bool timePasses = std::getenv("WORLD_SNAPSHOT_PASSES") != nullptr;
    const bool warmUp = std::getenv("WORLD_SNAPSHOT_WARMUP") != nullptr;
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
        poses.push_back(Vista(macro, *sites));
        poses.push_back(RockPose(macro, *sites, *settlements));
        poses.push_back(PaddockPose(macro, *sites, *settlements));
        poses.push_back(CarriagePose(macro, *sites, *settlements));
        for (const DungeonSite& site : DungeonWorldOf(macro)->Sites()) {
            if (site.kind != DungeonKind::Crypt) continue;
            Pose crypt{"crypt", site.position};
            crypt.dungeon = &site;
            poses.push_back(crypt);
            break;
        }
        std::erase_if(poses, [](const Pose& p) { return !Wanted(p.name); });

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
        WorkCounter counter;

        uint64_t serial = 0;
        for (const Pose& pose : poses) {
            ++serial;  // each pose is a game of its own
            World outdoor;
            outdoor.groundHeight = [&macro, &sites](const WorldPosition& p) { return macro.GroundHeight(p, sites.get()); };
            outdoor.effects = std::make_unique<EffectsBlock>();
            TileStreamer streamer(outdoor, ObjectDefinitionRegistry::BuiltIn(), seed);
            streamer.SetMacroWorld(&macro);
            streamer.SetWorldSites(sites.get());
            // A dungeon pose draws the dungeon's own world, lit by its torches.
            const std::shared_ptr<InteriorSpace> space =
                pose.dungeon != nullptr ? InteriorSpace::CreateDungeon(*pose.dungeon) : nullptr;
            const bool inside = space != nullptr;
            World& world = inside ? space->world : outdoor;
            if (inside) world.effects = std::make_unique<EffectsBlock>();
            WorldPosition eye = pose.at;
            const float ground = macro.GroundHeight(eye, sites.get());
            eye.localY = pose.underwater ? macro.WaterLevel(eye) - 2.5f : ground + pose.eyeHeight;
            if (!inside) {
                streamer.LoadAround(eye);
                resources.PrepareInitialTerrain(streamer);
            }
            std::unique_ptr<DistantLandscape> landscape;
            double landscapeMs = 0.0;
            if (level > 0 && !inside) {
                const auto started = std::chrono::steady_clock::now();
                landscape = std::make_unique<DistantLandscape>(macro, *sites);
                landscape->BuildAround(eye.Tile(), FarRange(level));
                landscapeMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
            }

            EntityID cameraId = 0;
            if (inside) {
                cameraId = space->playerId;
                if (!FaceATorch(*space)) std::fprintf(stderr, "%s: no wall torch with room before it\n", pose.name.c_str());
            } else {
                auto body = std::make_unique<Entity>(EntityType::PlayerBody);
                body->SetPosition(eye);
                body->SetYaw(pose.yaw);
                body->pitch = pose.pitch;
                world.AddEntity(std::move(body));
                cameraId = static_cast<EntityID>(world.NextId() - 1);
            }

            GameClock clock;
            clock.second = pose.second;
            Measure m;
            while (glGetError() != GL_NO_ERROR) {
            }
            for (int frame = warmUp ? -2 : 0; frame < frameCount; ++frame) {
                Entity* camera = world.FindEntity(cameraId);
                if (pose.riding && frame >= 0) {
                    // 8 m/s east, 1/60 s a frame.
                    WorldPosition p = camera->position;
                    p.Offset({8.0f / 60.0f, 0.0f, 0.0f});
                    p.Normalize();
                    p.localY = macro.GroundHeight(p, sites.get()) + pose.eyeHeight;
                    camera->SetPosition(p);
                }
                FrameTime ft;
                const double cpuStart = ProcessCpuMs();
                const double threadStart = ThreadCpuMs();
                const auto start = std::chrono::steady_clock::now();
                if (!inside) resources.StreamFrame(streamer, camera->position);
                const auto streamed = std::chrono::steady_clock::now();
                const SkyState sky = ComputeSkyState(clock, seed);
                SceneLighting lighting = ComputeSceneLighting(sky);
                if (inside) {
                    lighting.BuildInteriorLights(world.torchFlames, camera->position);
                } else {
                    lighting.AddNightLights(world, camera->position);
                }
                WorldSceneInputs in;
                in.cameraEntity = cameraId;
                in.interior = inside;
                in.playerInWater = pose.underwater;
                in.swimming = pose.underwater;
                in.graphicsLevel = level;
                in.far.landscape = landscape.get();
                in.far.sessionSerial = serial;
                in.far.log = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
                in.mouseLook = true;
                in.timePasses = timePasses;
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
                const bool lastFrame = frame == frameCount - 1;
                if (lastFrame) counter.Begin();
                m.stats = DrawWorldScene(world, inside ? nullptr : &streamer, sky, lighting, in, &presenter, &sprites,
                                         resources);
                if (lastFrame) m.work = counter.End();
                if (timePasses) glFinish();
                const auto drawn = std::chrono::steady_clock::now();
                m.worstFarUpdate = std::max(m.worstFarUpdate, static_cast<double>(m.stats.farUpdateMs));
                if (frame >= 0) m.mostCompiled = std::max(m.mostCompiled, m.stats.far.compiled);
                for (size_t i = 0; i < m.passTotals.size(); ++i) m.passTotals[i] += m.stats.passMs[i];
                int w = 0, h = 0;
                window->ClientSize(w, h);
                presenter.Present(w, h);
                glFinish();
                const auto presented = std::chrono::steady_clock::now();
                double cpu = ProcessCpuMs() - cpuStart;
                double mainThreadCpu = ThreadCpuMs() - threadStart;
                // The last frame's picture is read back before the swap and
                // outside the timing; the swap itself is part of every frame.
                if (frame == frameCount - 1) {
                    const RgbaImage image = ReadBackBuffer(w, h);
                    m.digest = Digest(image);
                    const std::filesystem::path png = outFolder / (pose.name + ".png");
                    if (!WritePngFile(png.string(), image)) std::fprintf(stderr, "cannot write %s\n", png.c_str());
                }
                const double swapCpuStart = ProcessCpuMs();
                const double swapThreadStart = ThreadCpuMs();
                const auto swapStart = std::chrono::steady_clock::now();
                window->SwapBuffers();
                const auto swapped = std::chrono::steady_clock::now();
                cpu += ProcessCpuMs() - swapCpuStart;
                mainThreadCpu += ThreadCpuMs() - swapThreadStart;
                ft.swap = Ms(swapStart, swapped);
                ft.total = Ms(start, presented) + ft.swap;
                ft.cpu = cpu;
                ft.mainThread = mainThreadCpu;
                ft.stream = Ms(start, streamed);
                ft.scene = Ms(streamed, drawn);
                ft.present = Ms(drawn, presented);
                ft.stats = m.stats;
                if (frame < 0) {
                    std::printf("%-11s warm-up frame %.2f ms (scene %.2f, present %.2f)\n", pose.name.c_str(), ft.total,
                                ft.scene, ft.present);
                    std::fill(m.passTotals.begin(), m.passTotals.end(), 0.0);
                    m.worstFarUpdate = 0.0;
                    continue;
                }
                m.frames.push_back(ft);
                while (glGetError() != GL_NO_ERROR) ++m.glErrors;
                clock.AdvanceReal(1.0 / 60.0);
            }
            std::vector<double> sorted, cpu, mainThread;
            for (const FrameTime& f : m.frames) {
                sorted.push_back(f.total), cpu.push_back(f.cpu), mainThread.push_back(f.mainThread);
            }
            std::sort(sorted.begin(), sorted.end());
            std::sort(cpu.begin(), cpu.end());
            std::sort(mainThread.begin(), mainThread.end());
            const auto worst = std::max_element(m.frames.begin(), m.frames.end(),
                                                [](const FrameTime& a, const FrameTime& b) { return a.total < b.total; });
            const Entity* camera = world.FindEntity(cameraId);
            std::printf("%-11s tile %lld,%lld  frames %d  median %.2f ms  p99 %.2f ms  worst %.2f ms  tiles %u  terrain vertices %u  "
                        "entities %u of %zu  flora %u  view %.0f m  GL errors %d\n",
                        pose.name.c_str(), static_cast<long long>(camera->position.tileX),
                        static_cast<long long>(camera->position.tileZ), frameCount, sorted[sorted.size() / 2],
                        Percentile(sorted, 99.0), sorted.back(), m.stats.terrainTiles, m.stats.vertices, m.stats.entities,
                        world.LiveEntityCount(), m.stats.flora, m.stats.viewDistance, m.glErrors);
            std::printf("%-11s cpu per frame: median %.2f ms  p99 %.2f ms  worst %.2f ms\n", pose.name.c_str(),
                        cpu[cpu.size() / 2], Percentile(cpu, 99.0), cpu.back());
            std::printf("%-11s main thread per frame: median %.2f ms  p99 %.2f ms  worst %.2f ms\n", pose.name.c_str(),
                        mainThread[mainThread.size() / 2], Percentile(mainThread, 99.0), mainThread.back());
            std::printf("%-11s GL work of the last scene: %llu vertices  %llu primitives  %llu fragments  "
                        "entity lists %zu\n",
                        pose.name.c_str(), static_cast<unsigned long long>(m.work.vertices),
                        static_cast<unsigned long long>(m.work.primitives),
                        static_cast<unsigned long long>(m.work.fragments), m.stats.entityLists);
            std::printf("%-11s picture digest %016llx  worst frame #%d: stream %.2f ms  scene %.2f ms (far update "
                        "%.2f, entity cells and buildings lit again %u)  present %.2f ms  swap %.2f ms\n",
                        pose.name.c_str(), static_cast<unsigned long long>(m.digest),
                        static_cast<int>(worst - m.frames.begin()), worst->stream, worst->scene,
                        worst->stats.farUpdateMs, worst->stats.entityRelit, worst->present, worst->swap);
            if (timePasses) {
                std::printf("%-11s passes (mean ms):", pose.name.c_str());
                for (size_t i = 0; i < m.passTotals.size(); ++i) {
                    std::printf("  %s %.2f", ScenePassName(static_cast<ScenePass>(i)), m.passTotals[i] / frameCount);
                }
                std::printf("\n%-11s passes of the worst frame:", pose.name.c_str());
                for (size_t i = 0; i < worst->stats.passMs.size(); ++i) {
                    std::printf("  %s %.2f", ScenePassName(static_cast<ScenePass>(i)), worst->stats.passMs[i]);
                }
                std::printf("\n");
            }
            if (landscape) {
                std::printf("%-11s far: landscape built in %.0f ms  chunks %u  list calls %u  vertices %u  trees %u  "
                            "buildings %u  worst update %.2f ms  most lists compiled in a frame %u\n",
                            pose.name.c_str(), landscapeMs, m.stats.far.chunks, m.stats.far.listCalls,
                            m.stats.far.vertices, m.stats.far.trees, m.stats.far.buildings, m.worstFarUpdate,
                            m.mostCompiled);
            }
            streamer.StopWorker();
            resources.ReleaseTerrain();
            landscape.reset();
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
