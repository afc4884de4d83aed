/*
 * Exercises the sprite effect table and the block that holds the live effects. The table tests
 * look up definitions, texture names and frames by kind and age, with no block involved. The block
 * tests feed an EffectsBlock through Spawn and PushOverlay, move time with Advance, and then read
 * its public containers to see what was kept, dropped or aged.
 */
#include "render/effects/visual_effects.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

WorldPosition EffectAt(float x) {
    WorldPosition p;
    p.localX = x;
    return p;
}

TEST(VfxTable, FramesPathsAndTimings) {
    EXPECT_EQ(VfxDefinitionByKind(0).framePaths[0], "vfx/environment/fire/torch_flame/frame_000.png");
    EXPECT_EQ(VfxDefinitionByKind(20).framePaths[7], "vfx/combat/impacts/ground_dust/frame_007.png");
    EXPECT_FLOAT_EQ(VfxDefinitionByKind(0).TotalDuration(), 0.8f);
    EXPECT_FLOAT_EQ(VfxDefinitionByKind(1).TotalDuration(), 1.44f);
    EXPECT_EQ(VfxDefinitionByKind(6).frameWidth, 128u);
    EXPECT_FLOAT_EQ(VfxDefinitionByKind(16).pivotX, 15.0f / 31.0f);
    EXPECT_THROW(VfxDefinitionByKind(21), std::out_of_range);
    EXPECT_THROW(VfxDefinitionByKind(-1), std::out_of_range);
    EXPECT_EQ(VfxFrameTextureName(6, 3), "vfx/6/3");
}

TEST(VfxTable, FrameAtAges) {
    EXPECT_EQ(VfxFrameAt(0, 0.85f), 0);  // loops: 0.85 mod 0.8 = 0.05
    EXPECT_EQ(VfxFrameAt(5, 10.0f), 7);  // one-shot holds the last frame
    EXPECT_EQ(VfxFrameAt(6, 0.0f), 0);
    // The expected values fit frames of 0.08 s: 0.17 / 0.08 = 2.1 selects frame 2, and a negative
    // age falls back to frame 0.
    EXPECT_EQ(VfxFrameAt(6, 0.17f), 2);
    EXPECT_EQ(VfxFrameAt(6, -3.0f), 0);
}

TEST(EffectsBlock, The97thSpawnDropsTheOldest) {
    EffectsBlock block;
    // Positions run from 0 to 48 in steps of 0.5, so each one identifies its spawn: losing the
    // first leaves 0.5 at the front.
    for (int i = 0; i < 97; ++i) block.Spawn(6, EffectAt(static_cast<float>(i) * 0.5f), 1.0f, 0, Vec3{});
    ASSERT_EQ(block.effects.size(), 96u);
    EXPECT_FLOAT_EQ(block.effects.front().position.localX, 0.5f);
    EXPECT_FLOAT_EQ(block.effects.back().position.localX, 48.0f);
    // Strictly rising positions show that dropping the oldest keeps the rest in spawn order.
    for (size_t i = 1; i < block.effects.size(); ++i)
        EXPECT_LT(block.effects[i - 1].position.localX, block.effects[i].position.localX);
}

TEST(EffectsBlock, LoopingAndNoKindsAddNothingAndUnknownKindsThrow) {
    EffectsBlock block;
    // Kind 21 has no table entry, yet Spawn ignores it quietly; 22 is the first kind that throws
    // here.
    for (int kind : {0, 3, 7, 11, 21}) block.Spawn(kind, EffectAt(1.0f), 1.0f, 0, Vec3{});
    EXPECT_TRUE(block.effects.empty());
    EXPECT_THROW(block.Spawn(22, EffectAt(1.0f), 1.0f, 0, Vec3{}), std::out_of_range);
    WorldPosition bad;
    // A position that is not finite is ignored without an exception, unlike an unknown kind.
    bad.localX = std::numeric_limits<float>::infinity();
    block.Spawn(6, bad, 1.0f, 0, Vec3{});
    EXPECT_TRUE(block.effects.empty());
    block.PushOverlay(21, 0);
    // Flags 0 to 8 make nine overlays for eight places, so flag 0 goes and flag 1 leads.
    for (int i = 0; i < 9; ++i) block.PushOverlay(1, static_cast<uint8_t>(i));
    ASSERT_EQ(block.overlays.size(), 8u);
    EXPECT_EQ(block.overlays.front().flag, 1);
}

TEST(EffectsBlock, BurstLifeAndClockWrap) {
    EffectsBlock block;
    // The step takes the clock past 3600 s, and it must wrap without disturbing the effect's own
    // age of 0.32 s.
    block.clock = 3599.9f;
    block.Spawn(6, EffectAt(0.0f), 0.8f, 0, Vec3{});
    block.Advance(0.32f);
    ASSERT_EQ(block.effects.size(), 1u);
    EXPECT_EQ(VfxFrameAt(6, block.effects[0].age), 4);
    EXPECT_LT(block.clock, 1.0f);
    // 0.32 + 0.31 = 0.63 s, just short of the end.
    block.Advance(0.31f);
    EXPECT_EQ(block.effects.size(), 1u);
    block.Advance(0.01f);  // age reaches 0.64 s: played through
    EXPECT_TRUE(block.effects.empty());
    block.Spawn(6, EffectAt(0.0f), 0.8f, 0, Vec3{});
    // Negative and NaN steps must leave the age alone; a NaN added once would stay in it for good.
    block.Advance(-1.0f);
    block.Advance(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(block.effects[0].age, 0.0f);
    // Clear empties the effects but keeps the campfire flames.
    block.campfireFlames.push_back(EffectAt(2.0f));
    block.Clear();
    EXPECT_TRUE(block.effects.empty());
    EXPECT_EQ(block.campfireFlames.size(), 1u);
}

}  // namespace
}  // namespace vantrel
