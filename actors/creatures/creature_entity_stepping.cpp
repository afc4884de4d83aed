// The stepping move every creature walks with: probes of single steps, of a
// short path ahead, and the choice of a free heading.
#include <algorithm>
#include <cmath>

#include "actors/creatures/creature_entity.h"
#include "actors/creatures/heading.h"
#include "core/world/query_filter.h"

namespace vantrel {

namespace {

// Applies to steps up and steps down alike.
constexpr float kMaxStepHeight = 0.6f;
constexpr float kCrowdRadius = 0.95f;
constexpr float kCrowdHeight = 2.0f;
constexpr float kHomeTileLimit = 61.0f;
// Room above a candidate spot is tested over this height for every kind but
// humans, which use their own box height.
constexpr float kCreatureRoomHeight = 1.6f;

// The shortest signed turn, within -180 to 180: from 10 to 350 is -20, not 340.
float WrappedDifference(float to, float from) { return std::remainder(to - from, 360.0f); }

}  // namespace

bool CreatureEntity::BlockedByCrowd(const WorldPosition& candidate) const {
    // Neighbours come from the world's index: any body whose position lies
    // within the crowd radius has a collider reaching into this box, whose
    // height is generous enough for colliders lifted off their position (a
    // bat flies 1.9 above its feet, a player's position is the top of the body).
    const float reachY = kCrowdHeight + 4.0f;
    const Aabb area{candidate.localX - kCrowdRadius, candidate.localY - reachY, candidate.localZ - kCrowdRadius,
                    candidate.localX + kCrowdRadius, candidate.localY + reachY, candidate.localZ + kCrowdRadius};
    const TileCoord tile{candidate.tileX, candidate.tileZ};
    for (EntityID other : world->OverlapBox(MakeQueryFilter(id, QueryMode::Everything), area, tile)) {
        if (other == 0) continue;
        const Entity* e = world->FindEntity(other);
        if (e == nullptr) continue;
        if (e->type == EntityType::Creature) {
            // The living walk over corpses.
            if (!e->IsAlive()) continue;
        } else if (e->type != EntityType::PlayerBody || routeWalker) {
            continue;
        }
        Vec3 d;
        if (!candidate.DeltaTo(e->position, d)) continue;
        // The box query also returns bodies in its corners: one 0.9 away on both axes is inside
        // the box but 1.27 units off, so it does not block.
        if (std::fabs(d.y) <= kCrowdHeight && std::hypot(d.x, d.z) < kCrowdRadius) return true;
    }
    return false;
}

// Moves nothing, and writes the spot only on success. Without a world every step is refused; the
// crowd test relies on that, as it uses the world unchecked.
bool CreatureEntity::ProbeStep(float headingYaw, float distance, WorldPosition& out) const {
    if (world == nullptr) return false;
    WorldPosition candidate = position;
    const Vec3 heading = HeadingVector(headingYaw);
    if (!candidate.Offset(Vec3{heading.x * distance, 0.0f, heading.z * distance})) return false;
    // These kinds may not leave their home tile or come too near its edge.
    if (kind == CreatureKind::Deer || kind == CreatureKind::Rabbit || kind == CreatureKind::Wolf) {
        if (candidate.tileX != home.tileX || candidate.tileZ != home.tileZ) return false;
        if (std::fabs(candidate.localX) > kHomeTileLimit || std::fabs(candidate.localZ) > kHomeTileLimit) return false;
    }
    if (standingTest && !standingTest(candidate)) return false;
    const float ground = world->groundHeight ? world->groundHeight(candidate) : 0.0f;
    // Height is measured from where the creature stands now, so for the farther probes of
    // ProbePath the whole rise, not each part of it, must stay within 0.6.
    if (!std::isfinite(ground) || std::fabs(ground - position.localY) > kMaxStepHeight) return false;
    candidate.localY = ground;

    const float roomHeight = kind == CreatureKind::Human ? scale.y : kCreatureRoomHeight;
    // Starting 0.05 above the ground keeps the floor itself from counting as an obstacle.
    const Aabb room{candidate.localX - 0.5f, ground + 0.05f, candidate.localZ - 0.5f,
                    candidate.localX + 0.5f, ground + roomHeight, candidate.localZ + 0.5f};
    if (!world->OverlapBox(MakeQueryFilter(id, QueryMode::Solid), room, TileCoord{candidate.tileX, candidate.tileZ}).empty())
        return false;
    if (kind != CreatureKind::Deer && kind != CreatureKind::Rabbit && BlockedByCrowd(candidate)) return false;
    out = candidate;
    return true;
}

bool CreatureEntity::ProbePath(float headingYaw, float stepLength) const {
    WorldPosition spot;
    // Looks at least 0.9 ahead however short the step, in gaps of no more than 0.3 so that thin
    // obstacles are noticed. A step of 0.1 probes 0.1, 0.4, 0.7 and then 0.9.
    const float last = std::max(0.9f, stepLength);
    float d = std::min(0.3f, stepLength);
    if (!ProbeStep(headingYaw, d, spot)) return false;
    for (d += 0.3f; d < last; d += 0.3f)
        if (!ProbeStep(headingYaw, d, spot)) return false;
    return ProbeStep(headingYaw, last, spot);
}

bool CreatureEntity::CommitStep(float headingYaw, float stepLength) {
    WorldPosition spot;
    if (!ProbeStep(headingYaw, stepLength, spot)) return false;
    SetPosition(spot);
    return true;
}

bool CreatureEntity::StepMove(float desired, float stepLength, float turnTime) {
    if (slowTime > 0.0f) stepLength *= 0.5f;
    if (turnTime <= 0.0f) {
        detourTime = 0.0f;
        static constexpr float kOffsets[] = {0.0f, 30.0f, -30.0f, 60.0f, -60.0f, 90.0f, -90.0f, 135.0f, -135.0f};
        for (float offset : kOffsets) {
            float heading = desired + offset;
            // Humans walk in eight directions: 40 + 30 = 70 becomes 90. Several offsets can round
            // to the same heading, which is then simply tried again.
            if (kind == CreatureKind::Human) heading = std::round(heading / 45.0f) * 45.0f;
            WorldPosition spot;
            if (!ProbeStep(heading, stepLength, spot)) continue;
            SetPosition(spot);
            SetYaw(NormalizeDegrees(heading));
            visual.spriteFacing = yaw;
            return true;
        }
        return false;
    }

    // In this mode turnTime is also the time that passes. While a detour lasts its heading is kept
    // without a new search, which stops the creature wavering between two ways round.
    detourTime = std::max(detourTime - turnTime, 0.0f);
    if (detourTime == 0.0f) {
        if (!ProbePath(desired, stepLength)) {
            static constexpr float kDetours[] = {30.0f, -30.0f, 60.0f, -60.0f, 90.0f, -90.0f, 135.0f, -135.0f, 180.0f};
            // The smallest deviation wins, and turning right back comes last. If none is free, the
            // desired heading stands and no detour starts.
            for (float offset : kDetours) {
                if (!ProbePath(desired + offset, stepLength)) continue;
                desired += offset;
                detourYaw = desired;
                detourTime = 1.0f;
                break;
            }
        }
    } else {
        desired = detourYaw;
    }
    if (detourTime == 0.0f) {
        // No sudden reversal: keep turning the way the last step turned.
        const float d1 = WrappedDifference(desired, yaw);
        const float d2 = WrappedDifference(detourYaw, yaw);
        // With yaw 0, a desired heading of 170 and a last one of -150, the signs differ and the
        // target becomes -180, on the side already being turned to.
        if (std::fabs(d1) > 160.0f && std::fabs(d2) > 140.0f && (d1 > 0.0f) != (d2 > 0.0f))
            desired = yaw + std::copysign(180.0f, d2);
    }
    detourYaw = desired;
    SetYaw(TurnToward(yaw, desired, turnTime));
    visual.spriteFacing = yaw;
    // The step follows the yaw reached so far, not the desired heading that was probed, so it
    // needs its own probe. If that fails, the turn is still kept.
    return CommitStep(yaw, stepLength);
}

}  // namespace vantrel
