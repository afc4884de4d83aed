#pragma once

#include <cstdint>
#include <functional>

#include "core/world/entity.h"
#include "render/lighting/scene_lighting.h"
#include "render/scene/camera_pose.h"

namespace vantrel {

class RenderResources;
class TileStreamer;
class World;

// The horse sheet ("horse_idle", 4 x 2 facings): the visible height of
// facing f (0..7) as a share of its cell.
float HorseFacingShare(int facing);

// Every live entity with a visual, in the world's order: settlement
// buildings (kind 8) with their fade stipple, sprites (6 static, 7
// animated, turned to the camera), ground grids (2), lit boxes (1, 3 and
// any unknown kind), the night glass of windows and lamp flames after dusk.
// Culled by their spheres against the view volume first. Main thread, inside
// the scene's camera-tile modelview.
// Returns the number of entities drawn.
uint32_t DrawSceneEntities(const World& world, const Entity* camera, const CameraPose& pose, const ViewVolume& volume,
                       const SceneLighting& lighting, RenderResources& resources);

// Grass and flowers, rocks, bushes and trees of the resident tiles as
// camera-facing sprites, one texture bind per layer asset; out to 100, 160,
// 220 metres and the far distance for trees.
// A grass-layer plant whose seed `picked` names (a flower picked and not
// grown back) is left out; an empty test leaves out nothing.
// Returns the number of sprites drawn.
uint32_t DrawWildernessFlora(const TileStreamer& tiles, const Entity* camera, const CameraPose& pose,
                         const ViewVolume& volume, const SceneLighting& lighting, RenderResources& resources,
                         const std::function<bool(uint64_t seed)>& picked = {});

}  // namespace vantrel
