// Picking what an actor faces and interacting with it.
#include "core/world/interaction.h"

#include <cmath>
#include <cstdio>

#include "core/world/world.h"

namespace vantrel {

// Angles are turned into radians first. Pitch 0 with yaw 90 gives roughly (1, 0, 0), and pitch 90
// points straight down whatever the yaw. The direction has unit length up to rounding.
Ray MakeViewRay(const ViewPose& pose, TileCoord tile) {
    const float p = pose.pitch * 0.017453292f;
    const float y = pose.yaw * 0.017453292f;
    Ray ray;
    ray.originX = pose.x;
    ray.originY = pose.y;
    ray.originZ = pose.z;
    ray.dirX = std::cos(p) * std::sin(y);
    ray.dirY = -std::sin(p);
    ray.dirZ = -std::cos(y) * std::cos(p);
    ray.tile = tile;
    return ray;
}

bool World::FindInteractionTarget(EntityID viewer, RayHit& hit, double reach) const {
    // Cleared first and filled only on success, so a failed search leaves a default hit even when
    // the ray struck something.
    hit = RayHit{};
    const Entity* eye = FindEntity(viewer);
    if (!eye) return false;
    const WorldPosition& p = eye->position;
    const Ray ray = MakeViewRay({p.localX, p.localY, p.localZ, eye->pitch, eye->yaw}, p.Tile());
    // Solid things occlude what lies behind them, interactable or not.
    RayHit struck;
    // The viewer is excluded because the ray starts at its own position and could otherwise strike
    // its body.
    if (!RayCast(ray, static_cast<float>(reach), struck, MakeQueryFilter(viewer, QueryMode::SolidOrInteractable))) {
        return false;
    }
    // A hit with id 0 names no entity, so it ends the search like any other obstacle.
    const Entity* target = struck.id != 0 ? FindEntity(struck.id) : nullptr;
    if (!target || !target->IsInteractable()) return false;
    hit = struck;
    return true;
}

bool World::InteractFrom(EntityID actor, double reach) {
    RayHit hit;
    // The search yields an id rather than a pointer, so the entity is looked up again for the
    // Interact call, which needs it mutable.
    Entity* target = FindInteractionTarget(actor, hit, reach) ? FindEntity(hit.id) : nullptr;
    if (!target) {
        Log("Interaction: no target in range or target occluded");
        return false;
    }
    char line[128];
    std::snprintf(line, sizeof line, "Interaction target ID=%u type=%d distance=%.3f m", static_cast<unsigned>(target->id),
                  static_cast<int>(target->type), static_cast<double>(hit.distance));
    Log(line);
    return target->Interact(*this, actor);
}

}  // namespace vantrel
