#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "render/lighting/scene_lighting.h"
#include "render/scene/camera_pose.h"

namespace vantrel {

class DistantLandscape;
class Entity;
class RenderResources;
class TileStreamer;
class World;

// What the far terrain reads of the running game. No landscape: no game
// runs (or it has none), and far terrain stays off.
struct FarTerrainSource {
    DistantLandscape* landscape = nullptr;
    uint64_t sessionSerial = 0;  // a new serial (a new or loaded game) empties every far cache
    // Where a failure of the distant landscape is reported, once per
    // landscape; empty: not reported.
    std::function<void(const std::string&)> log;
};

// The far landscape's reach in metres at a graphics level: 768 at level 1,
// else 1536.
float FarRange(int32_t graphicsLevel);

// The fade of a near tile or building arriving: min(its distance weight,
// seconds since first seen / 0.35).
float NearFadeIn(float transitionWeight, double secondsSinceFirstSeen);

// Once a frame, before anything reads the fade maps: sets the far-active
// flag when far terrain is wanted and possible (a landscape, a streamer with
// a macro world, a camera entity), rebuilds the colour table when "far_vivid"
// or the game changed, updates the fades of resident tiles and of the
// settlement buildings of `world` (the current space), and holds this frame's
// chunks around the camera out to FarRange(graphicsLevel). A landscape whose builder failed is logged once
// and leaves far terrain off for as long as that landscape lives; the game
// keeps running on its near tiles. Main thread (GL: lists may be released).
void UpdateFarTerrain(const FarTerrainSource& source, const World* world, const TileStreamer* streamer,
                      const Entity* camera, bool wanted, int32_t graphicsLevel, RenderResources& resources);

// What DrawFarLandscape sent, for measuring.
struct FarLandscapeStats {
    uint32_t chunks = 0;     // chunks whose ground was drawn
    uint32_t listCalls = 0;  // display lists called
    uint32_t compiled = 0;   // display lists compiled this frame (first use)
    uint32_t vertices = 0;   // vertices in the lists called and sent directly
    uint32_t trees = 0;
    uint32_t buildings = 0;
};

// The held chunks beyond and under the near tiles: ground through display
// lists by distance (full detail out to 704 m and along roads to 960 m,
// coarse beyond), tree silhouettes, and the far models of the settlement
// buildings standing in them, lit by the sun and moon (the ground and trees
// from the baked light table, the buildings under fixed-function lighting)
// and cross-faded with the near versions. Only while far terrain is
// active; after the scene's projection is installed.
// A chunk is culled by the sphere around it and its buildings (`inView`),
// then its ground and trees by the box around them (`boxInView`).
FarLandscapeStats DrawFarLandscape(const TileStreamer& streamer, const Entity& camera, const ViewVolume& volume,
                                   const SceneLighting& lighting, const ViewConePredicate& inView,
                                   const ViewBoxPredicate& boxInView, RenderResources& resources);

}  // namespace vantrel
