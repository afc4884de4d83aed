/*
 * Flies one arrow or bolt and decides where it ends. Each update splits the distance into short
 * sub-steps and tests each in turn against the position check, the terrain height and a ray cast,
 * moving only when none of them stops it. A ground or ray hit goes through Impact, which shows the
 * effect and retires the entity, while a refused position or a spent life retires it without an
 * effect.
 */
#include "actors/player/weapon_projectile.h"

#include <algorithm>
#include <cmath>

#include "core/world/query_filter.h"
#include "core/world/world.h"

namespace vantrel {
namespace {

constexpr float kFlightSubStep = 0.2f;   // units
constexpr float kTravelCuePeriod = 0.35f;  // seconds
constexpr float kTrailPeriod = 0.07f;    // seconds
constexpr float kSlopeProbe = 0.05f;     // units

// Core effects without a case of their own also get the lightning cue.
const char* TravelCue(int32_t core) {
    switch (core) {
        case kNoEffectKind: return "bow.flight";
        case 3: return "magic.fire.travel";
        case 7: return "magic.frost.travel";
        default: return "magic.lightning.travel";
    }
}

}  // namespace

WeaponProjectile::WeaponProjectile(World& world, EntityID owner, const WorldPosition& start, const Vec3& direction,
                                   float speed, int32_t damage, float lifetime, HitCallback onHit,
                                   PositionCheck positionCheck)
    : Entity(EntityType::Other),
      world(world),
      owner(owner),
      speed(speed),
      lifeLeft(lifetime),
      damage(damage),
      onHit(std::move(onHit)),
      positionCheck(std::move(positionCheck)) {
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
    // A zero or non-finite direction keeps the member's default instead of dividing by a useless
    // length.
    if (std::isfinite(length) && length > 0.0f)
        this->direction = Vec3{direction.x / length, direction.y / length, direction.z / length};
    WorldPosition p = start;
    if (p.Normalize()) SetPosition(p);
}

void WeaponProjectile::Impact(const WorldPosition& at, const RayHit& hit, int32_t kind) {
    if (effects.impact) effects.impact(at, hit, kind);
    world.RetireEntity(id);
}

void WeaponProjectile::Update(float dt) {
    if (!std::isfinite(dt) || !(dt > 0.0f) || retired) return;
    if (flightTime == 0.0f && coreEffect == kNoEffectKind) world.Cue("bow.release");
    // Cues on the first update and then whenever the flight time crosses a multiple of the period:
    // going from 0.34 to 0.36 s changes the floor from 0 to 1.
    if (flightTime == 0.0f ||
        std::floor(flightTime / kTravelCuePeriod) != std::floor((flightTime + dt) / kTravelCuePeriod)) {
        world.Cue(TravelCue(coreEffect));
    }
    flightTime += dt;
    // The last update covers only the life that remains. With 0.01 s left, a dt of 0.05 and speed
    // 32 it flies 0.32 units, in two sub-steps of 0.16.
    const float distance = std::min(lifeLeft, dt) * speed;
    lifeLeft -= dt;

    // Rounding up keeps a sub-step within the limit, and the minimum of one avoids dividing by
    // zero when the distance is 0.
    const int steps = std::max(static_cast<int>(std::ceil(distance / kFlightSubStep)), 1);
    const float stepLength = distance / static_cast<float>(steps);
    const Vec3 step{direction.x * stepLength, direction.y * stepLength, direction.z * stepLength};
    for (int i = 0; i < steps; ++i) {
        WorldPosition next = position;
        if (!next.Offset(step)) break;  // stays put until its life runs out
        if (positionCheck && !positionCheck(next)) {
            world.RetireEntity(id);
            return;
        }
        if (world.groundHeight && world.groundHeight(next) >= next.localY) {
            // Where the flight crossed the ground, to within 1/256 of a step.
            WorldPosition above = position;
            WorldPosition below = next;
            for (int halving = 0; halving < 8; ++halving) {
                Vec3 half;
                if (!above.DeltaTo(below, half)) break;
                WorldPosition middle = above;
                if (!middle.Offset(Vec3{half.x * 0.5f, half.y * 0.5f, half.z * 0.5f})) break;
                (world.groundHeight(middle) >= middle.localY ? below : above) = middle;
            }
            // The halving keeps `below` at or under the ground, so lifting it to the ground height
            // puts the hit on the surface.
            const float ground = world.groundHeight(below);
            below.localY = ground;
            WorldPosition alongX = below;
            WorldPosition alongZ = below;
            alongX.localX += kSlopeProbe;
            alongZ.localZ += kSlopeProbe;
            // Height differences over the probe give the surface normal: ground rising 0.05 along
            // x gives j = -1, and with no slope along z the normal is about (-0.71, 0.71, 0).
            const float j = (ground - world.groundHeight(alongX)) / kSlopeProbe;
            const float l = (ground - world.groundHeight(alongZ)) / kSlopeProbe;
            const float n = std::sqrt(j * j + 1.0f + l * l);
            RayHit hit;
            hit.pointX = below.localX;
            hit.pointY = below.localY;
            hit.pointZ = below.localZ;
            hit.normalX = j / n;
            hit.normalY = 1.0f / n;
            hit.normalZ = l / n;
            Impact(below, hit, impactEffect == kNoEffectKind ? kGroundDustEffect : impactEffect);
            return;
        }
        Ray ray;
        ray.originX = position.localX;
        ray.originY = position.localY;
        ray.originZ = position.localZ;
        ray.dirX = direction.x;
        ray.dirY = direction.y;
        ray.dirZ = direction.z;
        ray.tile = position.Tile();
        RayHit hit;
        // The ray starts at the position before the move and reaches exactly one sub-step, so
        // successive rays join without gaps.
        if (world.RayCast(ray, stepLength, hit, MakeQueryFilter(owner, QueryMode::SolidOrLiving))) {
            // An id of 0 means no entity was struck, so the callback is skipped. The impact gets
            // `position` because the hit point is measured in the tile of the ray's origin.
            if (hit.id != 0 && onHit) onHit(hit.id, damage);
            Impact(position, hit, impactEffect);
            return;
        }
        SetPosition(next);
    }

    if (lifeLeft <= 0.0f) {
        world.RetireEntity(id);
        return;
    }
    if (trailEffect != kNoEffectKind) {
        trailTimer += dt;
        if (trailTimer >= kTrailPeriod) {
            // Keeps the excess but spawns a single effect however long the frame was: a timer of
            // 0.16 s leaves 0.02.
            trailTimer = std::fmod(trailTimer, kTrailPeriod);
            if (effects.spawn) {
                effects.spawn(trailEffect, position, 0.55f, 1,
                              Vec3{direction.x * speed, direction.y * speed, direction.z * speed});
            }
        }
    }
}

}  // namespace vantrel
