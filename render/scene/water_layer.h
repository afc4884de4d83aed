#pragma once

#include <array>
#include <cstdint>

#include "core/math/world_position.h"
#include "render/lighting/scene_lighting.h"
#include "render/scene/camera_pose.h"

namespace vantrel {

class Entity;
class RenderResources;
class TileStreamer;
class World;

inline constexpr int kBubblePoolSize = 20;

// The "bubble_count" tuning as a pool size: truncated, within 0..20, NaN as
// 0 (the tuning file may hold anything).
int BubbleCount(float tuning);

// Whether an aquatic plant survives the density thinning: its seed's share
// ((seed >> 24) & 0xFFFF) / 65535 is at most the density.
bool PlantPassesDensity(uint64_t seed, float density);
// Whether a plant at this horizontal distance is kept: all within 35, one
// in two to 55, one in four to 85, none beyond.
bool PlantPassesDistance(uint64_t seed, float distance);
// Frame 0..7 of the ocean animation for "water_motion" and game minutes.
int OceanFrameIndex(float motion, double gameMinutes);

// One rising bubble of the pool around a diving player.
struct UnderwaterBubble {
    WorldPosition start;
    double spawnTime = -100.0;  // game minutes
    float size = 0.0f;
};

// The pool and what it remembers of the previous frame.
struct BubblePool {
    std::array<UnderwaterBubble, kBubblePoolSize> bubbles{};
    bool started = false;
    uint32_t spawnCounter = 0;
    const World* world = nullptr;
    WorldPosition playerPosition;
    double time = 0.0;
};

BubblePool& SceneBubblePool();

// Everything of water in an outdoor frame, after terrain and props: the
// aquatic plants of the resident tiles (batched by texture), the translucent
// surfaces of the distant landscape and the resident tiles in two clipped
// passes (below and above the eye), and bubbles around a diving player.
// Leaves every GL state as it found it. Main thread only.
void DrawWaterLayer(const World& world, const TileStreamer& tiles, const Entity& player, const CameraPose& view,
                    const SceneLighting& lighting, const ViewConePredicate& visible, bool viewerUnderwater,
                    double gameMinutes, RenderResources& resources);

}  // namespace vantrel
