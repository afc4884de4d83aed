/*
 * Builds world item entities directly and checks their look, their flags, which constructor
 * arguments are refused, and how a definition recolours them afterwards. The category passed to
 * the constructor picks the starting material and tint, and ApplyMaterialTint may then replace
 * that tint. Definitions come from the GameItems catalogue, and colours are compared through
 * ExpectTint.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>

#include "core/world/world.h"
#include "rules/items/world_item_entity.h"
#include "tests/rules/item_test_support.h"

namespace vantrel {
namespace {

using testing::GameItems;

void ExpectTint(const Entity& e, float r, float g, float b) {
    EXPECT_FLOAT_EQ(e.visual.tint[0], r);
    EXPECT_FLOAT_EQ(e.visual.tint[1], g);
    EXPECT_FLOAT_EQ(e.visual.tint[2], b);
}

TEST(WorldItemEntity, LooksByCategoryAndNeverBlocks) {
    const WorldPosition p{3, -2, 10.0f, 1.0f, -5.0f};
    WorldItemEntity sword(7, p, kItemCategoryWeapon);
    EXPECT_EQ(sword.type, EntityType::WorldItem);
    EXPECT_EQ(sword.ItemInstanceId(), 7u);
    EXPECT_EQ(sword.position, p);
    EXPECT_EQ(sword.scale.x, 0.35f);
    EXPECT_EQ(sword.visual.kind, 6);
    EXPECT_EQ(sword.visual.spriteWidth, 0.35f);
    EXPECT_EQ(sword.visual.spriteHeight, 0.35f);
    // These flags are separate: an item takes part in collision and ray hits, yet is neither solid
    // nor body-blocking.
    EXPECT_TRUE(sword.collidable);
    EXPECT_FALSE(sword.solid);
    EXPECT_FALSE(sword.bodyBlocks);
    EXPECT_TRUE(sword.rayHittable);
    EXPECT_TRUE(sword.IsInteractable());
    EXPECT_EQ(sword.visual.material, "item_sword");
    ExpectTint(sword, 0.85f, 0.88f, 0.95f);

    EXPECT_EQ(WorldItemEntity(1, p, kItemCategoryArmour).visual.material, "item_armour");
    EXPECT_EQ(WorldItemEntity(1, p, kItemCategoryConsumable).visual.material, "item_potion");
    // Category 9 has no look of its own and must fall back to the miscellaneous one.
    const WorldItemEntity other(1, p, 9);
    EXPECT_EQ(other.visual.material, "item_misc");
    ExpectTint(other, 0.7f, 0.7f, 0.65f);

    World world;
    world.AddEntity(std::make_unique<WorldItemEntity>(5, p, kItemCategoryMiscellaneous));
    EXPECT_EQ(world.LiveEntityCount(), 1u);
}

TEST(WorldItemEntity, RefusesZeroIdsAndUnusablePositions) {
    // Local coordinates stop short of 64: 63.999 is accepted and 64.0 refused. The other rows try
    // a large negative z, NaN, and a tile index at the very end of its type.
    const WorldPosition good{0, 0, 63.999f, 0.0f, 0.0f};
    EXPECT_NO_THROW(WorldItemEntity(1, good, 0));
    const WorldPosition bad[] = {
        {0, 0, 64.0f, 0.0f, 0.0f},
        {0, 0, 0.0f, 0.0f, -64.5f},
        {0, 0, NAN, 0.0f, 0.0f},
        {INT64_MAX, 0, 0.0f, 0.0f, 0.0f},
    };
    for (const WorldPosition& p : bad) {
        EXPECT_THROW(WorldItemEntity(1, p, 0), std::invalid_argument) << p.localX << " " << p.tileX;
    }
    // EXPECT_THROW checks only the exception's type, so the message is checked by hand here.
    try {
        WorldItemEntity(0, good, 0);
        ADD_FAILURE() << "a zero instance id was accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Invalid world item");
    }
}

TEST(WorldItemEntity, RankTintByFamily) {
    const WorldPosition p;
    WorldItemEntity light(1, p, kItemCategoryArmour);
    light.ApplyMaterialTint(*GameItems().Find("rank_light_3_0"));
    ExpectTint(light, 0.45f, 0.25f, 0.12f);

    WorldItemEntity heavy(1, p, kItemCategoryArmour);
    heavy.ApplyMaterialTint(*GameItems().Find("rank_heavy_3_0"));
    ExpectTint(heavy, 0.8f, 0.48f, 0.23f);

    WorldItemEntity sword(1, p, kItemCategoryWeapon);
    sword.ApplyMaterialTint(*GameItems().Find("rank_sword_5_1"));
    ExpectTint(sword, 1.0f, 0.75f, 0.2f);

    WorldItemEntity plain(1, p, kItemCategoryArmour);
    plain.ApplyMaterialTint(*GameItems().Find("leather_armour"));
    ExpectTint(plain, 0.75f, 0.43f, 0.2f);
    // Works on a copy, so the shared catalogue entry keeps its rank. With rank 6 the light armour
    // tint no longer applies, and the item keeps the 0.75, 0.43, 0.2 it had.
    ItemDefinition beyond = *GameItems().Find("rank_light_3_0");
    beyond.rank = 6;
    plain.ApplyMaterialTint(beyond);
    ExpectTint(plain, 0.75f, 0.43f, 0.2f);
}

}  // namespace
}  // namespace vantrel
