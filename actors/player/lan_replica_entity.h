#pragma once

#include "core/math/world_position.h"
#include "core/world/entity.h"

namespace vantrel {

// Seconds a replica takes to glide from one reported pose to the next.
inline constexpr float kLanReplicaBlendSeconds = 0.1f;

// The body of another player in a LAN session, gliding from the pose the
// host reported before to the one it reported last. Whoever feeds it sets a
// new start and target and a blend time of 0 to begin the next glide; the
// session's LAN step only moves it. Typed Other, so that nothing that looks
// for the player's own body or for creatures takes it for one.
class LanReplicaEntity : public Entity {
public:
    LanReplicaEntity() : Entity(EntityType::Other) {}

    WorldPosition startPosition;
    WorldPosition targetPosition;
    float startYaw = 0.0f;         // degrees
    float targetYaw = 0.0f;        // degrees
    float blendTime = 0.0f;        // seconds, 0..kLanReplicaBlendSeconds
    float replicaYaw = 0.0f;       // degrees; kept equal to the entity's yaw
    float timeAccumulator = 0.0f;  // seconds the replica has been stepped
};

// One step of `dt` seconds of the glide: the blend time grows (held at its
// end), the position moves that fraction of the way from start to target
// (kept where it is when the two lie more than 8 tiles apart or the move
// fails), the yaw turns that fraction of the shorter way round, and the
// replica's own clock grows by dt.
void StepLanReplica(LanReplicaEntity& replica, float dt);

}  // namespace vantrel
