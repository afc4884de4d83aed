#include "actors/player/player_entity.h"

namespace vantrel {

PlayerEntity::PlayerEntity() : PlayerBodyHooks(EntityType::PlayerBody) {
    WorldPosition start;
    start.localX = 0.0f;
    start.localY = kPlayerStandingHeight;
    start.localZ = 10.0f;
    SetPosition(start);
    SetScale(Vec3{kPlayerBodyWidth, kPlayerStandingHeight, kPlayerBodyWidth});
    // The position is the top of the body, so the collider hangs below it.
    SetColliderOffset(Vec3{0.0f, -0.5f, 0.0f});
    SetCollidable(true);
    mobile = true;
    rayHittable = false;
    bodyBlocks = false;
}

}  // namespace vantrel
