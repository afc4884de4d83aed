/*
 * Tests how finished layouts are kept and shared between requests for the same world. Each request
 * goes through AcquireWorldSites, which either returns a kept layout or has a new one built; the
 * build counter and pointer comparisons tell the two apart. The cache outlives a single test, so
 * the fixture clears it before and after.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/progress/generation_progress.h"
#include "tests/worldgen/synthetic_terrain.h"
#include "worldgen/civilisation/world_sites.h"

namespace vantrel {
namespace {

using testing::SyntheticTerrain;

// Cache policy under test with a cheap construction: an empty layout that
// carries the world's seed and version, counting how often it is built.
struct CacheTest : ::testing::Test {
    int builds = 0;
    bool failNext = false;
    WorldSitesBuilder builder = [this](const LayoutTerrain& world) {
        // Throws before the counter moves, so builds holds completed constructions.
        if (failNext) throw std::runtime_error("Connected village branch survey exhausted");
        ++builds;
        SyntheticTerrain empty;
        empty.hasTerrain = false;
        empty.seed = world.Seed();
        empty.version = world.Version();
        return std::make_shared<const WorldSites>(empty, CivilisationCounts{});
    };
    GenerationProgress progress;
    std::vector<std::string> stages;

    void SetUp() override {
        ClearWorldSitesCache();
        // Tests that read stages install this object with a ProgressSinkScope first.
        progress.callback = [this](const GenerationProgress& p) { stages.push_back(p.stage); };
    }
    void TearDown() override { ClearWorldSitesCache(); }

    std::shared_ptr<const WorldSites> Acquire(uint64_t seed, int32_t version = 5) {
        SyntheticTerrain world;
        world.seed = seed;
        world.version = version;
        return AcquireWorldSites(world, builder);
    }
};

TEST_F(CacheTest, SameWorldIsReusedAndReported) {
    ProgressSinkScope scope(&progress);
    const auto first = Acquire(1);
    EXPECT_TRUE(stages.empty());
    const auto again = Acquire(1);
    EXPECT_EQ(first.get(), again.get());
    EXPECT_EQ(builds, 1);
    ASSERT_EQ(stages, std::vector<std::string>{"Reusing civilisation layout"});
    // The same fraction a full construction ends on, so a reused layout leaves progress at the
    // same point.
    EXPECT_DOUBLE_EQ(progress.fraction, 0.58);
    EXPECT_NE(Acquire(1, 4).get(), first.get());  // same seed, other version
    EXPECT_EQ(builds, 2);
}

TEST_F(CacheTest, OldestEntryIsEvictedFirstInFirstOut) {
    const auto a = Acquire(10);
    Acquire(11);
    Acquire(12);
    Acquire(13);
    // Four layouts fit. If reuse renewed an entry, 14 would push out 11 and the next request for
    // 11 would be a sixth build.
    EXPECT_EQ(Acquire(10).get(), a.get());  // reused: keeps its place
    Acquire(14);                             // evicts A, not B
    EXPECT_EQ(builds, 5);
    Acquire(11);
    EXPECT_EQ(builds, 5);
    const auto rebuilt = Acquire(10);
    EXPECT_EQ(builds, 6);
    // Holding a keeps its evicted layout alive, so the new one cannot reuse that address.
    EXPECT_NE(rebuilt.get(), a.get());
    EXPECT_EQ(rebuilt->seed, a->seed);
}

TEST_F(CacheTest, FailedConstructionLeavesTheCacheAlone) {
    const auto a = Acquire(20);
    failNext = true;
    EXPECT_THROW(Acquire(21), std::runtime_error);
    failNext = false;
    EXPECT_EQ(Acquire(20).get(), a.get());
    Acquire(22);
    Acquire(23);
    // 20, 22, 23 and 24 fill the four places; had 21 taken one, this request would have evicted
    // 20.
    Acquire(24);
    EXPECT_EQ(Acquire(20).get(), a.get());  // the failed world took no slot
}

TEST_F(CacheTest, WorldsWithoutTerrainAreNeverCached) {
    ProgressSinkScope scope(&progress);
    SyntheticTerrain debug;
    debug.hasTerrain = false;
    debug.seed = 9;
    const auto one = AcquireWorldSites(debug);
    const auto two = AcquireWorldSites(debug);
    EXPECT_NE(one.get(), two.get());
    EXPECT_EQ(one->name, "Debug World");
    EXPECT_TRUE(one->sites.empty());
    EXPECT_TRUE(one->roads.empty());
    EXPECT_EQ(one->seed, 9u);
    EXPECT_TRUE(stages.empty());
}

}  // namespace
}  // namespace vantrel
