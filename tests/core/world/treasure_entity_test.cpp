/*
 * Checks that a TreasureEntity makes itself a wooden chest that can be opened, keeps its loot key
 * and settles its own position. The position given is the spot on the floor, and the chest is
 * raised from there by half its height.
 */
#include "core/world/treasure_entity.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/world/world.h"

namespace vantrel {
namespace {

TEST(TreasureEntity, AWoodenChestThatOpensItsContainer) {
    World world;
    auto chest = std::make_unique<TreasureEntity>(0xC0FFEE, WorldPosition{2, -3, 1.0f, 0.0f, -4.0f});
    TreasureEntity* raw = chest.get();
    world.AddEntity(std::move(chest));
    EXPECT_EQ(raw->type, EntityType::Treasure);
    EXPECT_EQ(raw->LootKey(), 0xC0FFEEu);
    EXPECT_TRUE(raw->IsInteractable());
    EXPECT_EQ(raw->position, (WorldPosition{2, -3, 1.0f, 0.4f, -4.0f}));
    EXPECT_EQ(raw->scale.x, 1.1f);
    EXPECT_EQ(raw->scale.y, 0.8f);
    EXPECT_EQ(raw->scale.z, 0.8f);
    EXPECT_EQ(raw->visual.kind, 1);
    EXPECT_EQ(raw->visual.material, "wood");
    EXPECT_TRUE(raw->collidable);
}

TEST(TreasureEntity, PositionIsNormalisedOrLeftAtTheOrigin) {
    const TreasureEntity across(1, WorldPosition{0, 0, 70.0f, 1.0f, 0.0f});
    // 70 - 128 = -58 in the next tile, and 1.0 + 0.8 / 2 = 1.4.
    EXPECT_EQ(across.position, (WorldPosition{1, 0, -58.0f, 1.4f, 0.0f}));
    const TreasureEntity broken(1, WorldPosition{0, 0, std::numeric_limits<float>::quiet_NaN(), 1.0f, 0.0f});
    // One bad coordinate discards the whole position, including the valid height of 1.0.
    EXPECT_EQ(broken.position, (WorldPosition{0, 0, 0.0f, 0.4f, 0.0f}));
}

}  // namespace
}  // namespace vantrel
