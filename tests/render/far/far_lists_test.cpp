// Far display lists: compiled once per chunk and part, replaced for a
// rebuilt chunk, dropped with their tile, and the far water drawn faded.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>
#include <vector>

#include "render/far/far_fade.h"
#include "render/far/far_lists.h"
#include "render/resources/gl_presentation_functions.h"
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

// The stencil screen door must pass exactly the pixels of the stipple it
// stands in for, direct and inverted, on a target whose size is no
// multiple of the pattern.
TEST_F(FarLists, StencilScreenDoorPassesTheStipplesPixels) {
    LoadPresentationEntryPoints();
    const GlPresentationFunctions& gl = PresentationGl();
    constexpr int kWidth = 70, kHeight = 45;
    GLuint colour = 0, depthStencil = 0, framebuffer = 0;
    glGenTextures(1, &colour);
    glBindTexture(GL_TEXTURE_2D, colour);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl.GenFramebuffers(1, &framebuffer);
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    gl.GenRenderbuffers(1, &depthStencil);
    gl.BindRenderbuffer(GL_RENDERBUFFER, depthStencil);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, kWidth, kHeight);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
    ASSERT_EQ(gl.CheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    const auto draw = [&](float opacity, bool direct) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        SetStippleOpacity(opacity, direct);
        glColor3f(1.0f, 1.0f, 1.0f);
        glBegin(GL_QUADS);
        glVertex2f(-1.0f, -1.0f), glVertex2f(1.0f, -1.0f), glVertex2f(1.0f, 1.0f), glVertex2f(-1.0f, 1.0f);
        glEnd();
        EndStippleOpacity();
        std::vector<uint8_t> pixels(static_cast<size_t>(kWidth * kHeight));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    };
    SceneFarFade().farActive = true;
    for (float opacity : {0.02f, 0.3f, 0.5f, 0.77f, 0.99f}) {
        for (bool direct : {true, false}) {
            SceneFarFade().stencilDoor = false;
            const std::vector<uint8_t> stipple = draw(opacity, direct);
            LoadStencilScreenDoor(kWidth, kHeight);
            ASSERT_TRUE(SceneFarFade().stencilDoor);
            const std::vector<uint8_t> stencil = draw(opacity, direct);
            size_t lit = 0;
            for (uint8_t p : stipple) lit += p != 0 ? 1 : 0;
            EXPECT_GT(lit, 0u) << opacity << " " << direct;
            EXPECT_LT(lit, stipple.size()) << opacity << " " << direct;
            EXPECT_EQ(stencil, stipple) << opacity << " " << direct;
        }
    }
    EXPECT_EQ(glIsEnabled(GL_STENCIL_TEST), GL_FALSE);
    EXPECT_EQ(glIsEnabled(GL_POLYGON_STIPPLE), GL_FALSE);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.DeleteFramebuffers(1, &framebuffer);
    gl.DeleteRenderbuffers(1, &depthStencil);
    glDeleteTextures(1, &colour);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
}  // namespace vantrel
