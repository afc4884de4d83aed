/*
 * Checks items lying in the world: their looks by category and material rank, the arguments their
 * constructor refuses, and how world queries treat them. An item is collidable but not solid, so
 * interaction queries and rays find it while walkers pass through it. The last test confirms this
 * by asking the same world in different query modes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include "core/world/world.h"
#include "core/world/world_item_entity.h"
#include "tests/core/collision_fixtures.h"

namespace vantrel {
namespace {

void ExpectTint(const Entity& e, float r, float g, float b) {
    EXPECT_FLOAT_EQ(e.visual.tint[0], r);
    EXPECT_FLOAT_EQ(e.visual.tint[1], g);
    EXPECT_FLOAT_EQ(e.visual.tint[2], b);
}

TEST(WorldItemEntity, LooksByCategoryAndNeverBlocks) {
    const WorldPosition p{3, -2, 10.0f, 1.0f, -5.0f};
    WorldItemEntity sword(7, p, WorldItemPicture::Weapon);
    EXPECT_EQ(sword.type, EntityType::WorldItem);
    EXPECT_EQ(sword.ItemInstanceId(), 7u);
    // The position is taken exactly as given. Unlike a treasure chest, an item is not raised by
    // half its height.
    EXPECT_EQ(sword.position, p);
    EXPECT_EQ(sword.scale.x, 0.35f);
    EXPECT_EQ(sword.visual.kind, 6);
    EXPECT_EQ(sword.visual.spriteWidth, 0.35f);
    EXPECT_EQ(sword.visual.spriteHeight, 0.35f);
    // Collidable without solid is the combination that matters: the first lets queries reach the
    // item, the second would make it an obstacle.
    EXPECT_TRUE(sword.collidable);
    EXPECT_FALSE(sword.solid);
    EXPECT_FALSE(sword.bodyBlocks);
    EXPECT_TRUE(sword.rayHittable);
    EXPECT_TRUE(sword.IsInteractable());
    EXPECT_EQ(sword.visual.material, "item_sword");
    ExpectTint(sword, 0.85f, 0.88f, 0.95f);

    EXPECT_EQ(WorldItemEntity(1, p, WorldItemPicture::Armour).visual.material, "item_armour");
    EXPECT_EQ(WorldItemEntity(1, p, WorldItemPicture::Consumable).visual.material, "item_potion");
    const WorldItemEntity other(1, p, WorldItemPicture::Other);
    EXPECT_EQ(other.visual.material, "item_misc");
    ExpectTint(other, 0.7f, 0.7f, 0.65f);

    World world;
    world.AddEntity(std::make_unique<WorldItemEntity>(5, p, WorldItemPicture::Other));
    EXPECT_EQ(world.LiveEntityCount(), 1u);
}

TEST(WorldItemEntity, RefusesZeroIdsAndUnusablePositions) {
    // 63.999 is just inside the local range. 64.0 already belongs to the next tile and is refused,
    // since this constructor does not normalise.
    const WorldPosition good{0, 0, 63.999f, 0.0f, 0.0f};
    EXPECT_NO_THROW(WorldItemEntity(1, good, WorldItemPicture::Other));
    // The last entry has valid local coordinates, so it is the tile number at the end of the
    // 64-bit range that is refused.
    const WorldPosition bad[] = {
        {0, 0, 64.0f, 0.0f, 0.0f},
        {0, 0, 0.0f, 0.0f, -64.5f},
        {0, 0, NAN, 0.0f, 0.0f},
        {INT64_MAX, 0, 0.0f, 0.0f, 0.0f},
    };
    for (const WorldPosition& p : bad) {
        EXPECT_THROW(WorldItemEntity(1, p, WorldItemPicture::Other), std::invalid_argument)
            << p.localX << " " << p.tileX;
    }
    // Written out with try and catch because the message is checked as well as the type.
    // ADD_FAILURE is reached only if the constructor does not throw.
    try {
        WorldItemEntity(0, good, WorldItemPicture::Other);
        ADD_FAILURE() << "a zero instance id was accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Invalid world item");
    }
}

TEST(WorldItemEntity, RankTintByFamily) {
    const WorldPosition p;
    WorldItemEntity item(1, p, WorldItemPicture::Armour);
    // The flag selects the material family, so rank 3 gives two different tints.
    item.ApplyMaterialTint(3, true);
    ExpectTint(item, 0.45f, 0.25f, 0.12f);
    item.ApplyMaterialTint(3, false);
    ExpectTint(item, 0.8f, 0.48f, 0.23f);
    item.ApplyMaterialTint(5, false);
    ExpectTint(item, 1.0f, 0.75f, 0.2f);
    // These ranks lie outside the table. The tint expected is the one that rank 5 set just above.
    for (int32_t rank : {0, 6, -1}) {
        item.ApplyMaterialTint(rank, true);
        ExpectTint(item, 1.0f, 0.75f, 0.2f);
    }
}


// Through a World: an item lying on the ground stops no walker and no solid
// query finds it, but the interaction ray (solid or interactable) strikes it.
TEST(WorldItemEntity, NeverBlocksButTheInteractionRayHitsIt) {
    World world;
    auto owned = std::make_unique<WorldItemEntity>(5, WorldPosition{0, 0, 0.0f, 0.2f, 0.0f}, WorldItemPicture::Weapon);
    const WorldItemEntity* item = owned.get();
    world.AddEntity(std::move(owned));
    // The walker stands at x 3, outside the box queried below, so it cannot turn up in those
    // results.
    Entity* walker = testing::AddMover(world, testing::Local(3.0f, 1.65f, 0.0f));
    // This asks about a position without moving the walker there. The position is directly over
    // the item.
    EXPECT_FALSE(world.IsBlockedAt(walker->id, testing::Local(0.0f, 1.65f, 0.0f), false));

    const Aabb around{-1.0f, -1.0f, -1.0f, 1.0f, 2.0f, 1.0f};
    EXPECT_TRUE(world.OverlapBox(MakeQueryFilter(0, QueryMode::Solid), around, {0, 0}).empty());
    EXPECT_EQ(world.OverlapBox(MakeQueryFilter(0, QueryMode::Interactable), around, {0, 0}),
              std::vector<EntityID>{item->id});

    // The fields not set here keep their defaults, which give the direction along -z.
    Ray ray;
    ray.originY = 0.2f;
    ray.originZ = 5.0f;  // looking along -z at the item's middle
    RayHit hit;
    ASSERT_TRUE(world.RayCast(ray, 10.0f, hit, MakeQueryFilter(0, QueryMode::SolidOrInteractable)));
    EXPECT_EQ(hit.id, item->id);
    // The ray stops at the near face, half of the 0.35 depth before the centre: 5 - 0.175 = 4.825.
    EXPECT_NEAR(hit.distance, 5.0f - 0.175f, 1e-4f);
    // The same ray in Solid mode passes through, so the mode alone decides whether the item is
    // struck.
    EXPECT_FALSE(world.RayCast(ray, 10.0f, hit, MakeQueryFilter(0, QueryMode::Solid)));
}

}  // namespace
}  // namespace vantrel
