// Far display lists: compiled once per chunk and part, replaced for a
// rebuilt chunk, dropped with their tile, and the far water drawn faded.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include "render/far/far_fade.h"
#include "render/far/far_lists.h"
#include "tests/support/gl_test_window.h"

namespace vantrel {
namespace {

std::shared_ptr<const DistantChunk> FlatChunk(TileCoord tile) {
    auto chunk = std::make_shared<DistantChunk>();
    chunk->tile = tile;
    chunk->fullFacets = {{{-64, 0, -64}, {64, 0, -64}, {64, 0, 64}, 1, 0}};
    chunk->halfFacets = chunk->fullFacets;
    chunk->quarterFacets = chunk->fullFacets;
    chunk->water = {{-64, -2.5f, -64}, {64, -2.5f, -64}, {64, -2.5f, 64}};
    return chunk;
}

class FarLists : public testing::GlTest {
protected:
    void TearDown() override {
        ReleaseFarTerrainLists();
        SceneFarTerrain() = FarTerrainState{};
        SceneFarFade() = FarFadeState{};
        GlTest::TearDown();
    }
};

TEST_F(FarLists, CompiledOnceReplacedWhenRebuiltAndDroppedWithTheirTile) {
    auto chunk = FlatChunk({2, 3});
    CallFarDetailList(chunk, 1);
    const GLuint first = FarListCacheEntry(chunk).lists[1];
    ASSERT_NE(first, 0u);
    EXPECT_EQ(FarListCacheEntry(chunk).lists[0], 0u);  // parts compile on first use only
    CallFarDetailList(chunk, 1);
    EXPECT_EQ(FarListCacheEntry(chunk).lists[1], first);

    const auto rebuilt = FlatChunk({2, 3});  // a new chunk object for the same tile
    EXPECT_EQ(FarListCacheEntry(rebuilt).lists[1], 0u);
    EXPECT_EQ(glIsList(first), GL_FALSE);
    CallFarDetailList(rebuilt, 1);
    const GLuint second = FarListCacheEntry(rebuilt).lists[1];
    EXPECT_NE(second, 0u);

    SceneFarTerrain().heldChunks = {FlatChunk({9, 9})};
    ReleaseFarListsNotHeld();
    EXPECT_TRUE(SceneFarTerrain().lists.empty());
    EXPECT_EQ(glIsList(second), GL_FALSE);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(FarLists, WaterIsDrawnOnlyWhileActiveAndUnderAnOpaqueNearTileIsSkipped) {
    const auto near = FlatChunk({0, 0});
    const auto far = FlatChunk({1, 0});
    SceneFarTerrain().heldChunks = {near, far};
    const auto always = [](const Vec3&, float) { return true; };

    DrawFarWater({0, 0}, CameraPose{}, always);  // far terrain inactive: nothing
    EXPECT_TRUE(SceneFarTerrain().lists.empty());

    SceneFarFade().farActive = true;
    SceneFarFade().tileFade[{0, 0}] = 1.0f;  // replaced by its near tile
    DrawFarWater({0, 0}, CameraPose{}, always);
    EXPECT_FALSE(SceneFarTerrain().lists.contains({0, 0}));
    ASSERT_TRUE(SceneFarTerrain().lists.contains({1, 0}));
    EXPECT_NE(SceneFarTerrain().lists.at({1, 0}).lists[kFarWaterPart], 0u);
    EXPECT_EQ(glIsEnabled(GL_POLYGON_STIPPLE), GL_FALSE);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
}  // namespace vantrel
