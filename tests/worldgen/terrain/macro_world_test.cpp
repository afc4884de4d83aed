/*
 * Builds complete macro worlds from one fixed seed and checks their heights, water answers,
 * progress reports and dungeon levelling. A world is generated inside its constructor, so a
 * progress sink has to be installed before the world is declared. Sample positions are worked out
 * here by hand from the 2048 samples across 16384 units, so the tests also pin that mapping.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "core/progress/generation_progress.h"
#include "tests/worldgen/fakes.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {
namespace {

constexpr uint64_t kMacroSeed = 0xC0FFEE1234ull;

// The third constructor argument decides whether the version matters: with false, 0 and 6 are
// refused, while with true the same version 0 builds a world of zero heights.
TEST(MacroWorld, RejectsUnsupportedVersionsUnlessThereIsNoTerrain) {
    for (int32_t version : {0, 6}) {
        try {
            MacroWorld world(kMacroSeed, version, false);
            // FAIL returns from the test body, so a constructor that does not throw ends the test
            // here instead of reaching the flat world below.
            FAIL() << "version " << version << " accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Unsupported macro world version");
        }
    }
    const MacroWorld flat(kMacroSeed, 0, true);
    EXPECT_EQ(flat.Landform(), nullptr);
    EXPECT_EQ(flat.Heights().size(), 2048u * 2048u);
    EXPECT_TRUE(std::all_of(flat.Heights().begin(), flat.Heights().end(), [](float h) { return h == 0.0f; }));
    EXPECT_EQ(flat.SampleHeight(At(100.5, -3000.25)), 0.0f);
    // The map ends at 8192, so 8193 is one unit outside and gets the off-map height of -8 even
    // though every sample is 0.
    EXPECT_EQ(flat.SampleHeight(At(8193.0, 0.0)), -8.0f);
    EXPECT_EQ(flat.WaterLevel(At(0.0, 0.0)), kNoWater);
    EXPECT_FALSE(flat.IsWaterOrShore(At(0.0, 0.0)));
    EXPECT_FALSE(flat.IsWaterOrShore(At(9000.0, 0.0)));
}

TEST(MacroMapUV, PresentOnlyOnTheMap) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        WorldPosition p;
        bool present;
        double u, v;
    };
    // On the map each coordinate becomes position / 16384 + 0.5, so 8192 gives 1.0 and -8192 gives
    // 0.0. The border itself still counts as on the map. In the absent cases u and v are
    // placeholders that are not compared.
    const Case cases[] = {
        {At(0.0, 0.0), true, 0.5, 0.5},
        {At(8192.0, -8192.0), true, 1.0, 0.0},
        {At(8193.0, 0.0), false, 0, 0},
        {WorldPosition{66, 0, -100.0f, 0.0f, 0.0f}, false, 0, 0},  // 66 x 128 - 100 is on the map, but tile 66 is not
        {WorldPosition{0, 0, static_cast<float>(inf), 0.0f, 0.0f}, false, 0, 0},
    };
    for (const Case& c : cases) {
        const auto uv = MacroMapUV(c.p);
        ASSERT_EQ(uv.has_value(), c.present) << c.p.WorldX() << ", " << c.p.WorldZ();
        if (uv) {
            EXPECT_DOUBLE_EQ(uv->u, c.u);
            EXPECT_DOUBLE_EQ(uv->v, c.v);
        }
    }
}

TEST(MacroWorld, VersionOneIslandSamplesAndWater) {
    const MacroWorld world(kMacroSeed, 1, false);
    EXPECT_EQ(world.Landform(), nullptr);
    EXPECT_NEAR(kMacroSampleSpacing, 8.00390815828041, 1e-12);

    // Each sample sits at (c / 2047 - 0.5) x 16384 and is returned there.
    for (const auto& [r, c] : {std::pair{0, 0}, {1023, 1024}, {700, 1300}, {2047, 2047}}) {
        // Column 0 gives -8192 and column 2047 gives 8192, so the outermost samples lie exactly on
        // the map's border.
        const double x = (c / 2047.0 - 0.5) * 16384.0;
        const double z = (r / 2047.0 - 0.5) * 16384.0;
        EXPECT_NEAR(world.SampleHeight(At(x, z)), world.HeightSample(r, c), 1e-3) << r << ", " << c;
    }
    // The corner position is a whole number and needs no blending, so exact equality is expected
    // here, unlike the tolerance used above.
    EXPECT_EQ(world.SampleHeight(At(8192.0, 8192.0)), world.HeightSample(2047, 2047));
    EXPECT_EQ(world.SampleHeight(At(8193.0, 8192.0)), -8.0f);
    // Halfway between two samples of a row: their mean.
    const double half = (1000.5 / 2047.0 - 0.5) * 16384.0;
    // The row is kept exactly on sample row 900, so only columns 1000 and 1001 take part in the
    // blend.
    const double zRow = (900.0 / 2047.0 - 0.5) * 16384.0;
    EXPECT_NEAR(world.SampleHeight(At(half, zRow)), 0.5f * (world.HeightSample(900, 1000) + world.HeightSample(900, 1001)),
                2e-3);

    // Sea on every sample within 0.04 of the border in mask coordinates;
    // land somewhere in the middle.
    float highest = -100.0f;
    for (int r = 0; r < kMacroSamples; ++r) {
        for (int c = 0; c < kMacroSamples; ++c) {
            const double x = 2.0 * c / 2047.0 - 1.0;
            const double z = 2.0 * r / 2047.0 - 1.0;
            // Column 40 gives about -0.9609 and counts as border, column 41 gives about -0.9599
            // and does not. The sea band is therefore 41 samples wide on each side.
            if (std::max(std::fabs(x), std::fabs(z)) >= 0.96) {
                ASSERT_EQ(world.HeightSample(r, c), -8.0f) << r << "," << c;
            }
            highest = std::max(highest, world.HeightSample(r, c));
        }
    }
    EXPECT_GT(highest, 20.0f);

    EXPECT_EQ(world.WaterLevel(At(0.0, 0.0)), kSeaLevel);
    EXPECT_EQ(world.WaterLevel(At(-5000.0, 7000.0)), kSeaLevel);
    // Before the settlement world exists, off the map is water or shore.
    EXPECT_TRUE(world.IsWaterOrShore(At(9000.0, 0.0)));
    // 8100 is still on the map, but 8100 / 8192 is about 0.989 in mask coordinates, which is
    // inside the border band of sea.
    EXPECT_TRUE(world.IsWaterOrShore(At(8100.0, 0.0)));
    EXPECT_FALSE(world.IsDryLand(At(8100.0, 0.0)));
    EXPECT_FALSE(world.IsDryLand(At(9000.0, 0.0)));
}

TEST(MacroWorld, ReportsTerrainProgressOnTheCallingThreadForAnyThreadCount) {
    std::vector<uint64_t> expected;
    // Reports are expected at rows 0, 64, 128 and so on up to 1984, then once at 2048 for the
    // finished build: 33 steps in all.
    for (uint64_t r = 0; r < 2048; r += 64) expected.push_back(r);
    expected.push_back(2048);
    for (unsigned threads : {1u, 4u}) {
        GenerationProgress sink;
        std::vector<uint64_t> steps;
        double last = 0.0;
        // The callback changes steps and last without a lock, which works only if reports never
        // run at the same time, however many threads build the rows.
        sink.callback = [&](const GenerationProgress& p) {
            EXPECT_EQ(p.stage, "Generating terrain");
            EXPECT_EQ(p.total, 2048u);
            EXPECT_GE(p.fraction, last);
            last = p.fraction;
            steps.push_back(p.step);
        };
        ProgressSinkScope scope(&sink);
        MacroWorld world(kMacroSeed, 1, false, threads);
        EXPECT_EQ(steps, expected) << threads << " threads";
        // Terrain is just one share of the whole progress range, so a finished build leaves the
        // fraction at 0.28 and not at 1.
        EXPECT_NEAR(sink.fraction, 0.28, 1e-12);
    }
}

TEST(MacroWorld, CancellationLeavesTheBuildAndStopsEveryThread) {
    GenerationProgress sink;
    sink.callback = [](const GenerationProgress& p) {
        // Steps are multiples of 64, so 512 is the first to meet this condition. The sink still
        // showing 512 afterwards proves that no later step was reported once the exception was
        // thrown.
        if (p.step >= 512) throw GenerationCancelled();
    };
    ProgressSinkScope scope(&sink);
    EXPECT_THROW(MacroWorld(kMacroSeed, 3, false, 4), GenerationCancelled);
    EXPECT_EQ(sink.step, 512u);
}

TEST(MacroWorld, SameSeedGivesTheSameWorldForAnyThreadCount) {
    const uint64_t single = WorldHash(MacroWorld(kMacroSeed, 5, false, 1));
    EXPECT_EQ(WorldHash(MacroWorld(kMacroSeed, 5, false, 3)), single);
    // Version 5 differs from 4 only in what other systems read from the version.
    EXPECT_EQ(WorldHash(MacroWorld(kMacroSeed, 4, false, 4)), single);
}

TEST(MacroWorld, ClearedSitesOverrideTheMap) {
    MacroWorld world(kMacroSeed, 1, false);
    auto dungeon = std::make_shared<OneDungeon>();
    dungeon->x = 8150.0;  // near the map's edge, over the sea
    dungeon->z = 8100.0;
    dungeon->height = 6.5f;
    // This corner sample at (8192, 8192) is about 101 units from the dungeon, well beyond the
    // clearing of 48.
    const float before = world.HeightSample(2047, 2047);
    world.LevelForDungeons(dungeon, {At(dungeon->x, dungeon->z)}, 48.0);
    EXPECT_EQ(world.Dungeons().get(), dungeon.get());
    EXPECT_EQ(world.SampleHeight(At(8150.0, 8100.0)), 6.5f);
    EXPECT_FALSE(world.IsWaterOrShore(At(8150.0, 8105.0)));  // flat core: never water, even below sea level
    // Samples farther than the clearing keep their height; a second call changes nothing.
    EXPECT_EQ(world.HeightSample(2047, 2047), before);
    // The second call passes a different dungeon object and site, so finding the first pointer
    // afterwards shows that the call was ignored.
    world.LevelForDungeons(std::make_shared<OneDungeon>(), {At(0.0, 0.0)}, 48.0);
    EXPECT_EQ(world.Dungeons().get(), dungeon.get());
}

}  // namespace
}  // namespace vantrel
