/*
 * Checks how live effects and standing flames become sorted draw entries and then blended quads.
 * Most tests fill an EffectsWorld, pass it to GatherWorldEffects with a viewer position, and
 * inspect the returned entries, while the axis test calls EffectQuadAxes directly on a hand-made
 * entry. The last test runs DrawWorldEffects in a real GL context and reads pixels and state back.
 * Positions are given as tile plus local offset, and entries come back relative to the viewer.
 */
#include "render/effects/world_effects_drawing.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <memory>

#include "core/world/world.h"
#include "render/effects/visual_effects.h"
#include "render/resources/render_resources.h"
#include "tests/support/gl_test_window.h"

namespace vantrel {
namespace {

WorldPosition DrawnAt(int64_t tileX, float x, float z) {
    WorldPosition p;
    p.tileX = tileX;
    p.localX = x;
    p.localZ = z;
    return p;
}

// The world owns the block through world.effects; the raw pointer gives the tests typed access to
// it and holds only while that owner is not replaced.
struct EffectsWorld {
    World world;
    EffectsBlock* block;
    EffectsWorld() {
        auto effects = std::make_unique<EffectsBlock>();
        // The pointer has to be taken before the move, which leaves the local unique_ptr null.
        block = effects.get();
        world.effects = std::move(effects);
    }
};

const ViewConePredicate kAll = [](const Vec3&, float) { return true; };

TEST(WorldEffectsDrawing, GathersEffectsAndFlamesFarthestFirstWithinEightTiles) {
    EffectsWorld w;
    w.block->Spawn(6, DrawnAt(0, 5.0f, 0.0f), 0.8f, 0, {});
    w.block->Spawn(10, DrawnAt(0, 40.0f, 0.0f), 0.8f, 0, {});
    w.block->Spawn(13, DrawnAt(9, 0.0f, 0.0f), 0.8f, 0, {});  // nine tiles away
    w.world.torchFlames.push_back(DrawnAt(0, 20.0f, 0.0f));
    w.block->campfireFlames.push_back(DrawnAt(1, 0.0f, 0.0f));
    w.block->clock = 0.85f;

    // The five sources lie at 128 (campfire), 40, 20 (torch) and 5 units, with the last nine tiles
    // out and cut. Farthest first lets nearer sprites blend over those behind them.
    const auto entries = GatherWorldEffects(w.world, DrawnAt(0, 0, 0), CameraPose{}, kAll, nullptr, EffectsPass::All, false);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].kind, 0);  // the campfire, 128 units off
    EXPECT_FLOAT_EQ(entries[0].scale, 1.15f);
    EXPECT_FLOAT_EQ(entries[0].position.x, 128.0f);
    EXPECT_EQ(entries[1].kind, 10);
    EXPECT_FLOAT_EQ(entries[2].scale, 0.85f);  // the wall torch
    EXPECT_FLOAT_EQ(entries[2].age, 0.85f);    // flames share the effects clock
    EXPECT_EQ(entries[3].kind, 6);

    // The cone test receives centres relative to the viewer, so of x = 128, 40, 20 and 5 only the
    // burst at 5 passes.
    const ViewConePredicate nearOnly = [](const Vec3& c, float) { return std::fabs(c.x) < 10.0f; };
    EXPECT_EQ(GatherWorldEffects(w.world, DrawnAt(0, 0, 0), CameraPose{}, nearOnly, nullptr, EffectsPass::All, false).size(),
              1u);
}

TEST(WorldEffectsDrawing, WithoutWaterEachPassDrawsTheViewersSide) {
    EffectsWorld w;
    w.block->Spawn(6, DrawnAt(0, 5.0f, 0.0f), 0.8f, 0, {});
    // For either state of the underwater flag, the effect appears in exactly one of the
    // BeyondWater and NearWater passes, so drawing both never blends it twice.
    const auto count = [&](EffectsPass pass, bool underwater) {
        return GatherWorldEffects(w.world, DrawnAt(0, 0, 0), CameraPose{}, kAll, nullptr, pass, underwater).size();
    };
    EXPECT_EQ(count(EffectsPass::All, false), 1u);
    EXPECT_EQ(count(EffectsPass::BeyondWater, false), 0u);
    EXPECT_EQ(count(EffectsPass::NearWater, false), 1u);
    EXPECT_EQ(count(EffectsPass::BeyondWater, true), 1u);
    EXPECT_EQ(count(EffectsPass::NearWater, true), 0u);
}

TEST(WorldEffectsDrawing, QuadAxesFollowOrientation) {
    CameraPose view;
    // With a yaw of 90 degrees the view's right axis points along +z, which is the camera-facing
    // result expected below.
    view.yaw = 90.0f;
    EffectDrawEntry e;
    Vec3 r, u;
    EffectQuadAxes(e, view, r, u);  // camera-facing
    EXPECT_NEAR(r.z, 1.0f, 1e-6f);
    EXPECT_NEAR(u.y, 1.0f, 1e-6f);

    // With the normal straight up, the quad's axes lie along x and z; fabs leaves their signs
    // open.
    e.orientation = 2;  // flat on a floor
    e.vector = {0.0f, 1.0f, 0.0f};
    EffectQuadAxes(e, view, r, u);
    EXPECT_NEAR(std::fabs(r.x), 1.0f, 1e-6f);
    EXPECT_NEAR(std::fabs(u.z), 1.0f, 1e-6f);

    // A velocity of length 5 still gives an axis of length 1: only its direction counts here.
    e.orientation = 1;  // a streak along a sideways velocity
    e.vector = {0.0f, 0.0f, 5.0f};
    EffectQuadAxes(e, view, r, u);
    EXPECT_NEAR(r.z, 1.0f, 1e-6f);
    // If this short vector were still followed, the right axis would lie along x and r.z would be
    // 0.
    e.vector = {0.1f, 0.0f, 0.0f};  // too short: camera-facing again
    EffectQuadAxes(e, view, r, u);
    EXPECT_NEAR(r.z, 1.0f, 1e-6f);
}

using WorldEffectsPixels = testing::GlTest;

// A burst straight ahead lands its frame on the middle of the view, blended,
// and the pass leaves depth writes and blending as it found them.
TEST_F(WorldEffectsPixels, ABurstAheadIsDrawnAndTheStateRestored) {
    RenderResources textures;
    GLuint red = 0;
    glGenTextures(1, &red);
    glBindTexture(GL_TEXTURE_2D, red);
    const unsigned char pixels[16] = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // The default minifying filter expects mipmaps; with only level 0 loaded, the texture would be
    // incomplete and not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    textures.SetNamedTexture(VfxFrameTextureName(6, 0), red);

    EffectsWorld w;
    w.block->Spawn(6, DrawnAt(0, 0.0f, -3.0f), 1.0f, 0, {});
    w.block->Spawn(10, DrawnAt(0, 2.0f, -3.0f), 1.0f, 0, {});  // no frame texture: skipped

    glViewport(0, 0, 100, 100);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The half-width equals the near distance, so the view spans 90 degrees. At depth 3 it reaches
    // 3 units to each side, which puts the burst on pixel 50 and leaves the corner black.
    glFrustum(-0.05, 0.05, -0.05, 0.05, 0.05, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Depth writes on and blending off are set explicitly, so that the checks at the end compare
    // against a known starting state.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    DrawWorldEffects(w.world, DrawnAt(0, 0, 0), CameraPose{}, textures, kAll, nullptr, EffectsPass::All, false);

    unsigned char middle[4] = {}, corner[4] = {};
    glReadPixels(50, 50, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, middle);
    glReadPixels(2, 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, corner);
    EXPECT_GT(middle[0], 200);
    // Low green tells the red texture apart from an untextured white quad, which would also pass
    // the red check.
    EXPECT_LT(middle[1], 30);
    EXPECT_EQ(corner[0], 0);
    GLboolean depthWrites = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_EQ(depthWrites, GL_TRUE);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
}  // namespace vantrel
