/*
 * Checks the state of a newly built player body once a World owns it, chiefly that its position is
 * the eye point and its collider reaches down from there to the ground.
 */
#include "actors/player/player_entity.h"

#include <gtest/gtest.h>

#include "core/world/collider.h"
#include "core/world/world.h"

namespace vantrel {
namespace {

TEST(PlayerEntity, BodyHangsBelowItsEyePoint) {
    World world;
    auto owned = std::make_unique<PlayerEntity>();
    PlayerEntity& body = *owned;
    world.AddEntity(std::move(owned));
    EXPECT_EQ(body.type, EntityType::PlayerBody);
    EXPECT_FLOAT_EQ(body.position.localY, 1.65f);
    EXPECT_FLOAT_EQ(body.position.localZ, 10.0f);
    EXPECT_EQ(body.scale, (Vec3{0.56f, 1.65f, 0.56f}));
    EXPECT_TRUE(body.collidable);
    EXPECT_TRUE(body.mobile);
    EXPECT_FALSE(body.rayHittable);
    EXPECT_FALSE(body.bodyBlocks);
    EXPECT_FALSE(body.IsAlive());  // only the roster's avatar refresh brings it alive
    EXPECT_EQ(body.visibility, 1.0f);
    EXPECT_FALSE(body.invisible);
    Aabb box;
    // With the eye at 1.65 and a height of 1.65, the box spans 1.65 - 1.65 = 0 up to 1.65.
    // Changing only one of the two would sink or lift the feet.
    ASSERT_TRUE(ColliderBounds(body, TileCoord{0, 0}, box));
    EXPECT_NEAR(box.minY, 0.0f, 1e-6f);  // feet on the ground
    EXPECT_NEAR(box.maxY, 1.65f, 1e-6f);
    EXPECT_EQ(world.PlayerBodyIds(), std::vector<EntityID>{body.id});
}

}  // namespace
}  // namespace vantrel
