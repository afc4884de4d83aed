// Distant chunks: slope codes, the facet counts of the three levels, the
// open-sea sheet, and a chunk of a real world.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "streaming/distant/distant_chunk.h"
#include "tests/content/dressing/support/content_test_world.h"
#include "tests/streaming/support/streaming_fixture.h"
#include "worldgen/civilisation/world_sites.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {
namespace {

TEST(FarSlopeCode, FlatIsZeroAndTheNormalPicksTheOctant) {
    // Rising towards -x leans the upward normal towards +x, and so on.
    const struct {
        Vec3 a, b, c;
        uint8_t code;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 8}, {8, 0, 0}, 0},
        {{0, 0, 0}, {0, 0, 8}, {8, 0.5f, 0}, 0},    // under the 0.16 lean
        {{0, 8, 0}, {0, 8, 8}, {8, 0, 0}, 1},       // falls towards +x
        {{0, 0, 8}, {0, 8, 0}, {8, 8, 0}, 3},       // falls towards +z
        {{0, 0, 0}, {0, 0, 8}, {8, 8, 0}, 5},       // falls towards -x
        {{0, 8, 8}, {0, 0, 0}, {8, 0, 0}, 7},       // falls towards -z
        {{0, 8, 0}, {8, 0, 8}, {8, 4, 0}, 2},       // towards +x and +z
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FarSlopeCode(c.a, c.b, c.c), c.code) << static_cast<int>(c.code);
        EXPECT_EQ(FarSlopeCode(c.a, c.c, c.b), c.code) << "either winding";
    }
}

class DistantChunkOnFlatWorld : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        macro_ = testing::FlatMacroWorld(11).release();
        sites_ = new WorldSites(*macro_, CivilisationCounts{0, 0}, 1);
    }
    static void TearDownTestSuite() {
        delete sites_;
        delete macro_;
    }
    static inline MacroWorld* macro_ = nullptr;
    static inline WorldSites* sites_ = nullptr;
};

TEST_F(DistantChunkOnFlatWorld, AUniformFlatTileGivesTheLevelCountsAndNoSlope) {
    // Far from every site: one surface class over the whole tile.
    const auto chunk = BuildDistantChunk(*macro_, *sites_, {-400, -400});
    ASSERT_EQ(chunk->heights.size(), 289u);
    EXPECT_EQ(chunk->fullFacets.size(), 512u);
    EXPECT_EQ(chunk->halfFacets.size(), 512u);
    EXPECT_EQ(chunk->quarterFacets.size(), 256u);
    for (const auto* level : {&chunk->fullFacets, &chunk->halfFacets, &chunk->quarterFacets}) {
        for (const FarFacet& f : *level) {
            EXPECT_EQ(f.facing, 0);
            EXPECT_EQ(f.colourIndex, chunk->fullFacets.front().colourIndex);
        }
    }
    EXPECT_EQ(chunk->lowest, chunk->highest);
    EXPECT_EQ(chunk->tile, (TileCoord{-400, -400}));
}

TEST(DistantChunkOfAGeneratedWorld, OpenSeaBeyondTheMapIsOnePlainSheet) {
    // Off the macro map the ground lies at open-sea depth under a flat sea.
    const testing::ContentTestWorld& w = testing::SharedContentWorld();
    const auto chunk = BuildDistantChunk(*w.macro, *w.sites, {100, -3});
    EXPECT_LT(chunk->highest, -2.525f);
    ASSERT_EQ(chunk->water.size(), 96u);
    for (const Vec3& v : chunk->water) {
        EXPECT_EQ(v.y, -2.5f);
        EXPECT_GE(v.x, -64.0f);
        EXPECT_LE(v.x, 64.0f);
    }
    // Sixteen 32 x 32 squares of two triangles cover the tile once.
    double area = 0.0;
    for (size_t i = 0; i < chunk->water.size(); i += 3) {
        const Vec3& a = chunk->water[i];
        const Vec3& b = chunk->water[i + 1];
        const Vec3& c = chunk->water[i + 2];
        area += std::fabs((b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z)) / 2.0;
    }
    EXPECT_DOUBLE_EQ(area, 128.0 * 128.0);
}

// The far landscape culls the faces turned away from the camera, taking the
// full level's facets as counter-clockwise seen from above and the coarse
// levels' as clockwise: a level wound the other way would vanish.
TEST(DistantChunkOfAGeneratedWorld, EachLevelTurnsOneWaySeenFromAbove) {
    const testing::ContentTestWorld& w = testing::SharedContentWorld();
    const auto chunk = BuildDistantChunk(*w.macro, *w.sites, {0, 0});
    ASSERT_LT(chunk->lowest, chunk->highest);  // some relief
    const auto upward = [](const FarFacet& f) {  // y of (b - a) x (c - a)
        return (f.b.z - f.a.z) * (f.c.x - f.a.x) - (f.b.x - f.a.x) * (f.c.z - f.a.z);
    };
    for (const FarFacet& f : chunk->fullFacets) ASSERT_GT(upward(f), 0.0f);
    for (const auto* level : {&chunk->halfFacets, &chunk->quarterFacets}) {
        for (const FarFacet& f : *level) ASSERT_LT(upward(f), 0.0f);
    }
}

}  // namespace
}  // namespace vantrel
