// The near/far cross-fade: stipple patterns, fade lookups and the
// transition weight.
#include <gtest/gtest.h>

#include <bit>

#include "core/tuning/tuning_registry.h"
#include "render/far/far_fade.h"

namespace vantrel {
namespace {

// Counts the pixels a pattern lets through, out of the 32 x 32 = 1024 of a GL polygon stipple.
int Bits(const StipplePattern& p) {
    int n = 0;
    for (uint8_t b : p) n += std::popcount(b);
    return n;
}

TEST(Stipple, LevelsAreNestedAndTheirComplementsCoverTheRest) {
    for (int level = 0; level <= 64; ++level) {
        const StipplePattern direct = StipplePatternAt(level, true);
        const StipplePattern inverted = StipplePatternAt(level, false);
        // Each level adds 16 pixels, so level 64 reaches all 1024.
        EXPECT_EQ(Bits(direct), level * 16) << level;
        // Every pixel belongs to exactly one of the two patterns, so two models fading into each
        // other leave no holes and no overlap.
        for (size_t i = 0; i < direct.size(); ++i) EXPECT_EQ(direct[i] ^ inverted[i], 0xff);
        if (level > 0) {
            const StipplePattern below = StipplePatternAt(level - 1, true);
            // Nesting means a pixel once lit stays lit as the level rises; otherwise pixels would
            // flicker during a fade.
            for (size_t i = 0; i < direct.size(); ++i) EXPECT_EQ(below[i] & ~direct[i], 0) << level;
        }
    }
    // Column 0 of row 0 holds the smallest threshold: the first bit set.
    EXPECT_EQ(StipplePatternAt(1, true)[0], 0x80);
    // 0.5 x 64 = 32, and 32 x 16 = 512 pixels; opacities outside 0 to 1 are clamped to levels 0
    // and 64.
    EXPECT_EQ(StippleLevelFor(0.5f), 32);
    EXPECT_EQ(Bits(StipplePatternAt(StippleLevelFor(0.5f), true)), 512);
    EXPECT_EQ(StippleLevelFor(1.2f), 64);
    EXPECT_EQ(Bits(StipplePatternAt(StippleLevelFor(1.2f), false)), 0);
    EXPECT_EQ(StippleLevelFor(-1.0f), 0);
}

TEST(FarFade, AbsentKeysAreInvisibleAndTheWeightFallsOffNear320Metres) {
    RegisterGameplayTuningType(TuningRegistry::Instance());
    SceneFarFade().tileFade[{3, 4}] = 0.25f;
    SceneFarFade().buildingFade[77] = 0.75f;
    EXPECT_EQ(TileFadeAlpha({3, 4}), 0.25f);
    // Swapped coordinates are a different key.
    EXPECT_EQ(TileFadeAlpha({4, 3}), 0.0f);
    EXPECT_EQ(BuildingFadeAlpha(77), 0.75f);
    EXPECT_EQ(BuildingFadeAlpha(78), 0.0f);
    // The fade state is shared by the whole process, so it is reset for later tests.
    SceneFarFade() = FarFadeState{};

    const WorldPosition camera{0, 0, 10.0f, 0.0f, 0.0f};
    const struct {
        WorldPosition p;
        float weight;
    } cases[] = {
        {{0, 0, 10.0f, 0.0f, 0.0f}, 1.0f},
        {{2, 0, 50.0f, 0.0f, -50.0f}, 0.5f},    // 296 m on x: (320 - 296) / 48
        {{0, 3, 10.0f, 0.0f, 0.0f}, 0.0f},      // 384 m on z
        {{-2, 0, 58.0f, 0.0f, 0.0f}, 1.0f},     // 208 m: clamped to 1
    };
    // The larger axis distance counts: in the second case 2 x 128 + 50 - 10 = 296 gives 0.5,
    // although z is 50 off as well.
    for (const auto& c : cases) EXPECT_FLOAT_EQ(FarTransitionWeight(camera, c.p), c.weight) << c.p.tileX;
}

}  // namespace
}  // namespace vantrel
