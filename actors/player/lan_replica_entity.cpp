/*
 * Moves a replica by interpolating from its stored start pose rather than its current one, so
 * rounding does not build up from step to step.
 */
#include "actors/player/lan_replica_entity.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

void StepLanReplica(LanReplicaEntity& replica, float dt) {
    replica.blendTime = std::min(replica.blendTime + dt, kLanReplicaBlendSeconds);
    const float fraction = replica.blendTime / kLanReplicaBlendSeconds;

    Vec3 offset;
    if (replica.startPosition.DeltaTo(replica.targetPosition, offset)) {
        WorldPosition moved = replica.startPosition;
        if (moved.Offset(Vec3{offset.x * fraction, offset.y * fraction, offset.z * fraction}) && moved.Normalize()) {
            replica.SetPosition(moved);
        }
    }

    // The remainder lies in -180..180, so the turn takes the shorter way.
    const float turn = std::remainder(replica.targetYaw - replica.startYaw, 360.0f);
    // From 350 to 10 degrees the turn is 20, so half way the yaw is 360; it is not wrapped here.
    const float yaw = replica.startYaw + turn * fraction;
    replica.SetYaw(yaw);
    replica.replicaYaw = yaw;
    replica.timeAccumulator += dt;
}

}  // namespace vantrel
