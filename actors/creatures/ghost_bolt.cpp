/*
 * Moves a shot one step at a time and delivers its damage. Update plays the cues, finds the
 * nearest solid hit along the step's path, then looks for a player body that is nearer still. A
 * struck body is reported through the world's hook or the stored callback, and the shot is
 * retired, as it is on meeting geometry or running out of life. Testing the whole path, not just
 * its end, keeps a fast shot from skipping over a thin body.
 */
#include "actors/creatures/ghost_bolt.h"

#include <cmath>

#include "core/world/collider.h"
#include "core/world/query_filter.h"
#include "core/world/world.h"

namespace vantrel {

namespace {

constexpr float kFlightCueSeconds = 0.35f;
constexpr float kBodyMargin = 0.1f;
constexpr float kParallel = 1e-6f;

// Where the segment from `start` along `dir` over [0, length] enters `box`,
// by slabs; an axis the segment runs parallel to must hold the start.
bool SegmentEntersBox(const Vec3& start, const Vec3& dir, float length, const Aabb& box, float& entry) {
    // t0 and t1 bound the stretch inside all slabs tested so far. Because t0 starts at 0, a
    // segment that begins inside the box enters at 0.
    float t0 = 0.0f;
    float t1 = length;
    const float s[3] = {start.x, start.y, start.z};
    const float d[3] = {dir.x, dir.y, dir.z};
    const float lo[3] = {box.minX, box.minY, box.minZ};
    const float hi[3] = {box.maxX, box.maxY, box.maxZ};
    for (int axis = 0; axis < 3; ++axis) {
        if (std::fabs(d[axis]) < kParallel) {
            if (s[axis] < lo[axis] || s[axis] > hi[axis]) return false;
            continue;
        }
        float a = (lo[axis] - s[axis]) / d[axis];
        float b = (hi[axis] - s[axis]) / d[axis];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
    }
    // Entering one slab after leaving another is a miss: x over [2, 4] and y over [5, 6] give t0 =
    // 5, t1 = 4.
    if (t0 > t1) return false;
    entry = t0;
    return true;
}

}  // namespace

GhostBolt::GhostBolt(World& w, const WorldPosition& origin, const Vec3& dir, float flightSpeed, int32_t hitDamage,
                     float lifetime, uint64_t shooter, CreatureAttackCallback callback, bool isArrow)
    : Entity(EntityType::Other),
      arrow(isArrow),
      world(&w),
      direction(dir),
      speed(flightSpeed),
      lifetimeLeft(lifetime),
      damage(hitDamage),
      shooterKey(shooter),
      hitCallback(std::move(callback)) {
    WorldPosition start = origin;
    if (start.Normalize()) SetPosition(start);
    if (arrow) {
        visual.kind = 1;
        visual.material = "wood";
        visual.tint[0] = 0.6f;
        visual.tint[1] = 0.4f;
        visual.tint[2] = 0.2f;
        SetScale(Vec3{0.05f, 0.05f, 0.6f});
        // The long side lies along the flight.
        SetYaw(static_cast<float>(std::atan2(dir.x, dir.z) * (180.0 / 3.14159265358979323846)));
    } else {
        visual.kind = 3;
        visual.tint[0] = 0.3f;
        visual.tint[1] = 0.8f;
        visual.tint[2] = 1.0f;
        SetScale(Vec3{0.22f, 0.22f, 0.22f});
    }
}

void GhostBolt::Cue(const char* key) const { world->Cue(key); }

void GhostBolt::Update(float dt) {
    if (!std::isfinite(dt) || dt <= 0.0f) return;
    if (age == 0.0f) Cue(arrow ? "bow.release" : "magic.frost.release");
    // Repeats when the step crosses a multiple of 0.35 s: from age 0.34 with dt 0.02 the floor
    // goes from 0 to 1. A step that crosses several still cues once.
    if (age == 0.0f || std::floor((age + dt) / kFlightCueSeconds) != std::floor(age / kFlightCueSeconds))
        Cue(arrow ? "bow.flight" : "magic.frost.travel");
    age += dt;

    // The last step covers just the life that remains: with 0.01 s left, a dt of 0.05 at speed 6
    // sweeps 0.06 units, not 0.3.
    const float d = std::min(lifetimeLeft, dt) * speed;
    const TileCoord tile{position.tileX, position.tileZ};
    // A value above d means nothing was hit; the check after the body loop relies on it.
    float nearest = d + 1.0f;
    if (d > 0.0f) {
        Ray ray;
        ray.originX = position.localX;
        ray.originY = position.localY;
        ray.originZ = position.localZ;
        ray.dirX = direction.x;
        ray.dirY = direction.y;
        ray.dirZ = direction.z;
        ray.tile = tile;
        RayHit hit;
        if (world->RayCast(ray, d, hit, MakeQueryFilter(id, QueryMode::Solid))) nearest = hit.distance;
    }

    EntityID struck = 0;
    const Vec3 start{position.localX, position.localY, position.localZ};
    for (EntityID bodyId : world->PlayerBodyIds()) {
        const Entity* body = world->FindEntity(bodyId);
        Aabb box;
        if (body == nullptr || !ColliderBounds(*body, tile, box)) continue;
        box.minX -= kBodyMargin;
        box.minY -= kBodyMargin;
        box.minZ -= kBodyMargin;
        box.maxX += kBodyMargin;
        box.maxY += kBodyMargin;
        box.maxZ += kBodyMargin;
        float t = 0.0f;
        // The strict comparison lets geometry win a tie, so a wall at the same distance shields
        // the body.
        if (SegmentEntersBox(start, direction, d, box, t) && t < nearest) {
            nearest = t;
            struck = bodyId;
        }
    }

    if (struck != 0) {
        if (!arrow) Cue("magic.frost.impact");
        // The hook takes precedence and learns which body was struck; the callback gets no body
        // id.
        if (world->characterHitHook) world->characterHitHook(struck, damage, shooterKey);
        else if (hitCallback) hitCallback(damage, shooterKey);
        world->RetireEntity(id);
        return;
    }
    lifetimeLeft -= dt;
    if (nearest > d) {
        if (lifetimeLeft > 0.0f) {
            WorldPosition next = position;
            // If Offset fails the shot stays put, but its lifetime keeps running down, so it still
            // ends.
            if (next.Offset(Vec3{direction.x * d, direction.y * d, direction.z * d})) SetPosition(next);
        } else {
            world->RetireEntity(id);
        }
        return;
    }
    Cue(arrow ? "impact.stone" : "magic.frost.impact");
    world->RetireEntity(id);
}

}  // namespace vantrel
