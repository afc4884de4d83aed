/*
 * Checks which picture each item category maps to, and how an item's definition then changes the
 * tint that came with the picture.
 */
#include "rules/items/world_item_look.h"

#include <gtest/gtest.h>

#include "tests/rules/item_test_support.h"

namespace vantrel {
namespace {

using testing::GameItems;

TEST(WorldItemLook, PictureByCategory) {
    EXPECT_EQ(WorldItemPictureOf(kItemCategoryWeapon), WorldItemPicture::Weapon);
    EXPECT_EQ(WorldItemPictureOf(kItemCategoryArmour), WorldItemPicture::Armour);
    EXPECT_EQ(WorldItemPictureOf(kItemCategoryConsumable), WorldItemPicture::Consumable);
    EXPECT_EQ(WorldItemPictureOf(kItemCategoryMiscellaneous), WorldItemPicture::Other);
    EXPECT_EQ(WorldItemPictureOf(9), WorldItemPicture::Other);
}

TEST(WorldItemLook, DefinitionTintByRankFamily) {
    // Every item starts with the armour picture, even the sword, so differences come from the
    // definition alone. Red is enough to tell the cases apart, as the four expected values all
    // differ.
    auto tintOf = [](const char* itemId) {
        WorldItemEntity item(1, WorldPosition{}, WorldItemPicture::Armour);
        ApplyMaterialTint(item, *GameItems().Find(itemId));
        return item.visual.tint[0];
    };
    EXPECT_FLOAT_EQ(tintOf("rank_light_3_0"), 0.45f);
    EXPECT_FLOAT_EQ(tintOf("rank_heavy_3_0"), 0.8f);
    EXPECT_FLOAT_EQ(tintOf("rank_sword_5_1"), 1.0f);
    EXPECT_FLOAT_EQ(tintOf("leather_armour"), 0.75f);  // unranked: the picture's tint stays
}

}  // namespace
}  // namespace vantrel
