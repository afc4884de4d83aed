#pragma once

#include <array>
#include <functional>
#include <string>

#include "core/world/entity.h"
#include "render/far/far_terrain.h"
#include "render/lighting/scene_lighting.h"
#include "render/scene/camera_pose.h"
#include "render/scene/scene_developer_aids.h"
#include "render/sky/sky_state.h"

namespace vantrel {

class PalettePresenter;
class RenderResources;
struct SkySprites;
class TileStreamer;
class World;

// What one frame of the world scene reads besides the world, the streamer,
// the sky and the lighting: the game's state as the frame routine sees it.
struct WorldSceneInputs {
    EntityID cameraEntity = 0;  // the player's body in the current space
    bool interior = false;
    bool playerInWater = false;  // the body is under the water surface
    bool swimming = false;
    float cameraBob = 0.0f;      // the first-person head bob, metres
    int graphicsLevel = 1;       // distant terrain 0 off, 1 balanced, 2 full
    bool gameRunning = true;
    bool mouseLook = false;      // the crosshair shows
    float crosshairRow = 180.0f;  // row on the 640 x 360 target
    float damageFlashAlpha = 0.0f;
    Rgb horseTint{1.0f, 1.0f, 1.0f};
    std::function<void(const Rgb& tint)> drawFirstPersonOverlay;  // the horse's head while riding
    std::function<bool(uint64_t seed)> flowerPicked;  // grass-layer plants left out; empty: none
    FarTerrainSource far;  // the running game's distant landscape; none: far terrain off
    SceneDeveloperAids developer{};  // the Developer Lab's hitboxes, actor names and arms preview
    // Measuring only: wait for the GL after each pass and time it (slows
    // the frame down; the game leaves it off).
    bool timePasses = false;
    // Measuring only: time each pass as the main thread submits it, without
    // waiting for the GL (the frame record; costs nothing measurable).
    bool recordPasses = false;
};

// The passes timed when WorldSceneInputs::timePasses or recordPasses is set.
enum class ScenePass {
    Sky,
    FarUpdate,
    FarLandscape,
    Terrain,
    Harbour,
    StaticBoxes,
    Entities,
    Flora,
    Water,
    Effects,
    Overlays,
    Count
};
const char* ScenePassName(ScenePass pass);

// Counters of one frame, for measuring.
struct WorldSceneStats {
    uint32_t terrainTiles = 0;
    uint32_t vertices = 0;  // terrain vertices drawn
    uint32_t entities = 0;  // entities drawn
    uint32_t flora = 0;     // flora sprites drawn
    size_t entityLists = 0;     // display lists the entity geometry cache holds
    uint32_t entityRelit = 0;  // its cells and buildings lit and compiled this frame
    float viewDistance = 0.0f;
    FarLandscapeStats far;  // zero while far terrain is off
    float farUpdateMs = 0.0f;  // UpdateFarTerrain, with any wait for distant chunks
    std::array<float, static_cast<size_t>(ScenePass::Count)> passMs{};  // with timePasses or recordPasses only
};

// The colour under water at eye depth `depth` metres: darker with depth and
// at night, bluer or greener with the "water_tint" tuning t.
Rgb UnderwaterColour(float daylight, float depth, float tint);

// Linear fog limits of an outdoor frame: far terrain inactive, 250/360 of the
// view distance to it; active, from the view distance and haze, closing in
// under heavy cloud.
void OutdoorFogRange(bool farActive, float viewDistance, float cloudCover, float haze, bool vivid, float& start,
                     float& end);

// Installs the scene's perspective, a 35-degree vertical half-angle at the
// 640:360 aspect from 0.05 to `farPlane`, over a viewport `guard` times the
// 640 x 360 target each way and centred on it (1: the target alone), so the
// picture is the same for every guard. Selects the model-view matrix.
void InstallSceneProjection(int guard, float farPlane);

// Draws the 3-D view of the current space into the scene target: camera,
// underwater tint, sky, fog, far terrain, projection, the far landscape,
// near terrain tiles (faded in over it), harbour boats
// and carriages, static boxes, entities, wilderness flora, water, the
// first-person overlay, the damage flash and, in the 2-D UI projection it
// leaves installed, the crosshair. Main thread only.
WorldSceneStats DrawWorldScene(World& world, TileStreamer* streamer, const SkyState& sky, const SceneLighting& lighting,
                               const WorldSceneInputs& inputs, const PalettePresenter* presenter,
                               const SkySprites* sprites, RenderResources& resources);

}  // namespace vantrel
