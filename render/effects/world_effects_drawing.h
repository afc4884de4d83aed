#pragma once

#include <vector>

#include "core/math/vec3.h"
#include "core/math/world_position.h"
#include "render/scene/camera_pose.h"

namespace vantrel {

class MacroWorld;
class RenderResources;
class World;

// Which effects a pass draws: every one (interiors), the pass inside the
// water drawing before the surfaces, or the pass after them.
enum class EffectsPass : int { All = 0, BeyondWater = 1, NearWater = 2 };

// One effect ready to draw: where it sits in the camera tile's frame, how it
// is shaped, and the water surface it straddles (when over water).
struct EffectDrawEntry {
    int kind = 0;
    Vec3 position;            // camera tile frame
    Vec3 vector;
    int orientation = 0;      // 1 streak, 2 flat on a surface, else camera-facing
    float scale = 1.0f;
    float age = 0.0f;
    bool overWater = false;
    float surfaceHeight = 0.0f;
    float distanceSquared = 0.0f;  // from the eye
};

// The effects of `world` that the pass draws, farthest first: the placed
// effects, the campfire and wall-torch flames (which flicker in step with the
// effects clock) and the glow of flying projectiles without a model of their
// own. Effects beyond 8 tiles or outside the view cone are left out.
std::vector<EffectDrawEntry> GatherWorldEffects(const World& world, const WorldPosition& camera, const CameraPose& view,
                                                const ViewConePredicate& visible, const MacroWorld* macro,
                                                EffectsPass mode, bool viewerUnderwater);

// The two axes of an effect's quad: flat on its surface, stretched along its
// vector, or facing the camera.
void EffectQuadAxes(const EffectDrawEntry& entry, const CameraPose& view, Vec3& right, Vec3& up);

// Draws one pass of effects as alpha-blended flipbook quads into the current
// modelview (the camera tile's frame), depth-tested without depth writes.
// Effects over water are clipped at the surface so that each pass draws the
// side that belongs to it. Leaves the GL state as it found it. Main thread.
void DrawWorldEffects(const World& world, const WorldPosition& camera, const CameraPose& view,
                      const RenderResources& textures, const ViewConePredicate& visible, const MacroWorld* macro,
                      EffectsPass mode, bool viewerUnderwater);

}  // namespace vantrel
