/*
 * Pins down the state of a bare Entity before a world or a definition has touched it, and checks
 * that the base class operations change nothing and answer with false or zero. An entity kind that
 * does not set a field itself starts from these values.
 */
#include <gtest/gtest.h>

#include "core/world/entity.h"
#include "core/world/world.h"

namespace vantrel {
namespace {

TEST(Entity, FreshEntityHasDocumentedDefaults) {
    Entity e(EntityType::Door);
    // Zero stands for no entity, since a World hands out ids from 1.
    EXPECT_EQ(e.id, 0u);
    EXPECT_EQ(e.parentId, 0u);
    EXPECT_TRUE(e.childIds.empty());
    EXPECT_EQ(e.type, EntityType::Door);
    EXPECT_EQ(e.scale, (Vec3{1, 1, 1}));
    EXPECT_EQ(e.position, WorldPosition{});
    EXPECT_EQ(e.visual.material, "untextured");
    EXPECT_EQ(e.visual.tint[0], 1.0f);
    EXPECT_EQ(e.visual.tint[2], 1.0f);
    EXPECT_EQ(e.visual.walking, 1);
    EXPECT_EQ(e.visual.spriteState, -1);
    EXPECT_TRUE(e.rayHittable);
    // One failure here means at least one of the six flags is set.
    EXPECT_FALSE(e.collidable || e.solid || e.queryTag || e.mobile || e.bodyBlocks || e.retired);
    EXPECT_EQ(e.colliderShape, ColliderShape::Box);
}

TEST(Entity, BaseOperationsDoNothing) {
    World world;
    Entity e(EntityType::Other);
    e.Update(1.0f);
    e.UpdateDistant(1.0f);
    EXPECT_FALSE(e.IsAlive());
    EXPECT_FALSE(e.TakeDamage(10));
    EXPECT_EQ(e.LootKey(), 0u);
    EXPECT_FALSE(e.IsInteractable());
    EXPECT_FALSE(e.Interact(world, 1));
    EXPECT_EQ(e.position, WorldPosition{});
    EXPECT_EQ(e.yaw, 0.0f);
}

}  // namespace
}  // namespace vantrel
