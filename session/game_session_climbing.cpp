// Climbing walls: the grab after a short push, moving along the wall, wall
// jumps and pulling up onto a ledge.
#include <algorithm>
#include <cmath>

#include "core/world/interaction.h"
#include "core/world/sound_cue.h"
#include "rules/magic/spell_effects.h"
#include "session/game_session.h"

namespace vantrel {
namespace {

constexpr float kGrabPushSeconds = 0.3f;
// Short grace for a missing wall. At 0.05 seconds per update the timer reads 0.05, 0.10, then
// 0.15, so the third miss in a row lets go.
constexpr float kGripLossSeconds = 0.12f;
constexpr float kRegrabCooldown = 0.35f;
// Normals within about 18 degrees of each other count as the same wall.
constexpr float kSameWallDot = 0.95f;
constexpr float kClimbSubStep = 0.04f;

float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The height is passed apart from the position, so one position can be probed at several heights.
// The tile goes along because the coordinates are local to it.
Ray RayFrom(const WorldPosition& p, float y, const Vec3& direction) {
    Ray ray;
    ray.originX = p.localX;
    ray.originY = y;
    ray.originZ = p.localZ;
    ray.dirX = direction.x;
    ray.dirY = direction.y;
    ray.dirZ = direction.z;
    ray.tile = p.Tile();
    return ray;
}

// p moved by `offset` (local units), false when it cannot be normalised.
bool Moved(const WorldPosition& p, const Vec3& offset, WorldPosition& out) {
    out = p;
    return out.Offset(offset);
}

}  // namespace

// Probes at 0.8 and then 0.12 above the feet, so a wall that only reaches one of these heights is
// still found. localY is the top of the body, hence the subtraction. The face must be nearly
// upright and within about 26 degrees of head-on.
bool GameSession::FindClimbWall(const Entity& body, const WorldPosition& position, const Vec3& direction, float reach,
                                EntityID& wall, Vec3& normal) const {
    const float feet = position.localY - body.scale.y;
    for (const float lift : {0.8f, 0.12f}) {
        RayHit hit;
        if (!CurrentWorld().RayCast(RayFrom(position, feet + lift, direction), reach, hit,
                                    MakeQueryFilter(body.id, QueryMode::Solid))) {
            continue;
        }
        const Vec3 n{hit.normalX, hit.normalY, hit.normalZ};
        if (std::fabs(n.y) < 0.15f && Dot(n, direction) < -0.9f) {
            wall = hit.id;
            normal = n;
            return true;
        }
    }
    return false;
}

// Ends any climb and starts the cooldown that blocks an immediate new grab. It also zeroes the
// vertical speed, so a caller that wants a jump must set the speed afterwards.
void GameSession::ReleaseClimb() {
    ClimbState& c = locomotion.climb;
    c.climbing = false;
    c.gripLossTimer = 0.0f;
    c.pushTimer = 0.0f;
    c.wallId = 0;
    c.cooldown = kRegrabCooldown;
    locomotion.verticalSpeed = 0.0f;
    locomotion.jumpRequest = false;
}

// Tries the whole pull on a copy of the position and moves the body only if every step is free. A
// failure therefore leaves the climb as it was.
bool GameSession::TryMantle(Entity& body, float forward) {
    if (!(forward > 0.0f)) return false;
    const World& level = CurrentWorld();
    const float r = body.scale.x / 2.0f;
    const float h = body.scale.y;
    const float top = body.position.localY;
    const Vec3 inward{-locomotion.climb.wallNormal.x, 0.0f, -locomotion.climb.wallNormal.z};

    WorldPosition probe;
    if (!Moved(body.position, Vec3{inward.x * (r + 0.35f), 0.0f, inward.z * (r + 0.35f)}, probe)) return false;
    RayHit hit;
    // Looks down from 0.25 above the feet over 0.65, so it finds ledges between 0.25 above and
    // 0.40 below them. A normal under 0.45 is too steep to stand on.
    if (!level.RayCast(RayFrom(probe, top - h + 0.25f, Vec3{0.0f, -1.0f, 0.0f}), 0.65f, hit,
                       MakeQueryFilter(body.id, QueryMode::Solid)) ||
        hit.normalY < 0.45f) {
        return false;
    }
    float ledge = top - h + 0.25f - hit.distance;
    float rock = 0.0f;
    const bool onRock = level.StructureSupportHeight(probe, r, rock) && rock > ledge;
    if (onRock) ledge = rock;
    // A hit 0.1 down puts the ledge 0.15 above the feet, so the top rises by 0.165 with the small
    // clearance. That is within the 0.26 limit; structure support allows up to 0.85.
    const float newTop = ledge + h + 0.015f;
    if (newTop < top - 0.35f || newTop > top + (onRock ? 0.85f : 0.26f)) return false;

    // The body rises, then steps over; any blocked step fails the whole pull.
    WorldPosition p = body.position;
    const float rise = (newTop - top) / 8.0f;
    for (int i = 0; i < 8; ++i) {
        p.localY += rise;
        if (level.IsBlockedAt(body.id, p, false)) return false;
    }
    // Twelve equal steps cover r + 0.35, which ends the body above the point probed for the ledge.
    const Vec3 step{inward.x * (r + 0.35f) / 12.0f, 0.0f, inward.z * (r + 0.35f) / 12.0f};
    for (int i = 0; i < 12; ++i) {
        if (!p.Offset(step) || level.IsBlockedAt(body.id, p, false)) return false;
    }
    body.SetPosition(p);
    ReleaseClimb();
    return true;
}

// Runs the grab and the climb for one update. It returns true while the climb, a wall jump or a
// pull onto a ledge has handled the body, and false when there is no climb or it has just ended.
bool GameSession::UpdateClimbing(float dt, float forward, float strafe) {
    Entity* body = PlayerBody();
    if (body == nullptr || !std::isfinite(dt) || !(dt > 0.0f)) return false;
    World& level = CurrentWorld();
    ClimbState& c = locomotion.climb;
    const float r = body->scale.x / 2.0f;
    const float reach = r + 0.025f;
    const float h = body->scale.y;
    // Counted down before the early exits, so the cooldown also runs out while riding, levitating
    // or in water.
    c.cooldown = std::max(0.0f, c.cooldown - dt);

    if (horse.mounted || IsEffectActive(kEffectKindLevitation) || IsInWater()) {
        if (c.climbing) ReleaseClimb();
        c.pushTimer = 0.0f;
        return false;
    }

    const Ray view =
        MakeViewRay({body->position.localX, body->position.localY, body->position.localZ, body->pitch, body->yaw},
                    body->position.Tile());
    Vec3 facing{view.dirX, 0.0f, view.dirZ};
    const float facingLength = std::hypot(facing.x, facing.z);
    // A view straight up or down has no horizontal direction, and dividing by its length would
    // spoil the vector.
    if (facingLength < 0.001f) return false;
    facing.x /= facingLength;
    facing.z /= facingLength;
    const int32_t climbingLevel = profile.SkillLevel(kSkillClimbing, 0);

    if (!c.climbing) {
        auto refuse = [&c] {
            c.pushTimer = 0.0f;
            return false;
        };
        RayHit below;
        const bool onSomething =
            level.RayCast(RayFrom(body->position, body->position.localY, Vec3{0.0f, -1.0f, 0.0f}), h + 0.08f, below,
                          MakeQueryFilter(body->id, QueryMode::Solid));
        const bool grounded = onSomething || body->position.localY <= GroundUnderFeet(*body) + h + 0.08f;
        // Below climbing level 50 a grab must start with ground or something solid under the feet.
        // From 50 on, a wall can be caught in the air.
        if (!grounded && climbingLevel < 50) return refuse();
        if (!(forward > 0.0f) || c.cooldown > 0.0f) return refuse();
        EntityID wall = 0;
        Vec3 normal;
        if (!FindClimbWall(*body, body->position, facing, r + 0.1f, wall, normal)) return refuse();
        // Turning to another wall or around a corner restarts the push, so time spent on one face
        // does not count for the next.
        if (wall != c.wallId || Dot(normal, c.wallNormal) < kSameWallDot) c.pushTimer = 0.0f;
        c.wallId = wall;
        c.wallNormal = normal;
        // Each update adds at most 0.05, so one long frame cannot finish the grab. It takes at
        // least six updates to reach 0.3.
        c.pushTimer += std::min(dt, 0.05f);
        if (c.pushTimer < kGrabPushSeconds) return false;

        // Stand exactly `reach` off the wall's face.
        RayHit face;
        WorldPosition at = body->position;
        const float feet = body->position.localY - h;
        bool measured = false;
        for (const float lift : {0.8f, 0.12f}) {
            if (level.RayCast(RayFrom(at, feet + lift, facing), r + 0.1f, face, MakeQueryFilter(body->id, QueryMode::Solid)) &&
                face.id == wall) {
                measured = true;
                break;
            }
        }
        if (!measured) return refuse();
        // Turns the slanted ray length into the straight distance from the face. With r at 0.3, a
        // hit at 0.35 and a dot of -0.95, the gap is 0.3325, so the body moves 0.0075 closer to
        // reach 0.325.
        const float gap = face.distance * -Dot(facing, normal);
        if (!at.Offset(Vec3{normal.x * (reach - gap), 0.0f, normal.z * (reach - gap)}) ||
            level.IsBlockedAt(body->id, at, false)) {
            return refuse();
        }
        body->SetPosition(at);
        c.anchor = at;
        c.climbing = true;
        c.gripLossTimer = 0.0f;
        locomotion.verticalSpeed = 0.0f;
        locomotion.jumpRequest = false;
        // Turns the body to face the wall, in degrees: a normal of (-1, 0, 0) gives 90. The same
        // call then goes on into the climbing part.
        body->SetYaw(std::atan2(-normal.x, normal.z) * 57.29578f);
    }

    // Climbing.
    const Vec3 inward{-c.wallNormal.x, 0.0f, -c.wallNormal.z};
    // Lets go when the view turns more than about 121 degrees from the wall, or when something
    // else has moved the body over 1 unit since the last climb update.
    if (Dot(facing, inward) < -0.52f || WorldPosition::PlanarDistance(body->position, c.anchor) > 1.0) {
        ReleaseClimb();
        return false;
    }
    if (locomotion.jumpRequest && climbingLevel > 24) {
        WorldPosition off;
        if (Moved(body->position, Vec3{c.wallNormal.x * 0.15f, 0.0f, c.wallNormal.z * 0.15f}, off) &&
            !level.IsBlockedAt(body->id, off, false)) {
            body->SetPosition(off);
            ReleaseClimb();
            // Set after ReleaseClimb, which would otherwise zero it. A jumping share of 0.5 gives
            // 1.1 times 5.5, or 6.05.
            locomotion.verticalSpeed = (1.0f + 0.2f * PlayerSkillShare(kSkillJumping)) * 5.5f;
            SpendJump();
            return true;
        }
    }
    locomotion.jumpRequest = false;
    locomotion.verticalSpeed = 0.0f;

    EntityID wall = 0;
    Vec3 normal;
    // Probes further than the grab does (0.185 against 0.1 beyond r), so small bumps do not break
    // a climb. When the wall ends, a pull onto a ledge is tried before grip is lost.
    if (!FindClimbWall(*body, body->position, inward, r + 0.185f, wall, normal)) {
        if (TryMantle(*body, forward)) return true;
        c.gripLossTimer += dt;
        if (c.gripLossTimer < kGripLossSeconds) return true;
        ReleaseClimb();
        return false;
    }
    if (Dot(normal, c.wallNormal) < kSameWallDot) {
        ReleaseClimb();
        return false;
    }
    // Taking over the new normal lets the climb follow a gently curving wall, because each check
    // compares with the latest face.
    c.wallNormal = normal;

    float up = forward;
    float side = strafe;
    const float input = std::hypot(up, side);
    // Keeps diagonal movement from being faster: 1 up and 1 sideways become about 0.71 each.
    // Smaller inputs stay as they are.
    if (input > 1.0f) {
        up /= input;
        side /= input;
    }
    const float speed = ArmourMovementFactor() * (1.0f + 0.15f * PlayerSkillShare(kSkillClimbing)) * 1.8f;
    // Sideways is the right hand of a body facing the wall.
    const Vec3 right{-inward.z, 0.0f, inward.x};
    const Vec3 move{right.x * side * speed * dt, up * speed * dt, right.z * side * speed * dt};
    const float length = std::sqrt(Dot(move, move));
    // Short steps keep a long frame from jumping past an edge or corner. At speed 1.8 and 0.05
    // seconds, 0.09 becomes three steps of 0.03.
    const int steps = std::max(1, static_cast<int>(std::ceil(length / kClimbSubStep)));
    const Vec3 step{move.x / steps, move.y / steps, move.z / steps};
    float moved = 0.0f;
    for (int i = 0; i < steps && length > 0.0f; ++i) {
        WorldPosition next;
        if (!Moved(body->position, step, next)) break;
        // Climbing down ends just above the terrain, before the body is moved into it.
        if (forward < 0.0f && next.localY <= TerrainHeightAt(next) + h + 0.02f) {
            ReleaseClimb();
            return false;
        }
        EntityID here = 0;
        Vec3 hereNormal;
        if (!FindClimbWall(*body, next, inward, r + 0.185f, here, hereNormal)) {
            if (TryMantle(*body, forward)) return true;
            c.gripLossTimer += dt;
            break;
        }
        // A sharp corner stops the movement but keeps the hold on the present wall.
        if (Dot(hereNormal, c.wallNormal) < kSameWallDot) break;
        // Keep exactly `reach` off the face found at the new spot.
        RayHit face;
        const float feet = next.localY - h;
        for (const float lift : {0.8f, 0.12f}) {
            if (level.RayCast(RayFrom(next, feet + lift, inward), r + 0.185f, face,
                              MakeQueryFilter(body->id, QueryMode::Solid)))
                break;
        }
        const float gap = face.distance;
        next.Offset(Vec3{hereNormal.x * (reach - gap), 0.0f, hereNormal.z * (reach - gap)});
        if (level.IsBlockedAt(body->id, next, false)) {
            if (TryMantle(*body, forward)) return true;
            break;
        }
        c.gripLossTimer = 0.0f;
        body->SetPosition(next);
        // Only finished steps count, so pushing against an obstacle earns no practice.
        moved += length / static_cast<float>(steps);
    }

    c.anchor = body->position;
    if (c.gripLossTimer >= kGripLossSeconds) {
        ReleaseClimb();
        return false;
    }
    const float efficiency = SkillEfficiencyFactor(static_cast<float>(climbingLevel));
    double drain = 0.0;
    if (moved > 0.0f) {
        PracticeSkill(kSkillClimbing, moved, true);
        // Moving costs fatigue by distance, while hanging still costs by time and only below level
        // 40.
        drain = efficiency * 2.0 * moved;
    } else if (climbingLevel < 40) {
        drain = efficiency * 2.0 * dt;
    }
    // Fatigue is a whole number, so fractions are carried over. At 0.18 per update, the sixth
    // reaches 1.08: one point is taken and 0.08 stays. ReleaseClimb leaves this carry alone, so
    // letting go does not wipe it.
    locomotion.climbFatigueCarry += drain;
    const double whole = std::floor(locomotion.climbFatigueCarry);
    if (whole > 0.0) {
        vitals.fatigue = std::max(0, vitals.fatigue - static_cast<int32_t>(whole));
        locomotion.climbFatigueCarry -= whole;
    }
    return true;
}

}  // namespace vantrel
