// Far display lists: compiled once per chunk and part, replaced for a
// rebuilt chunk, dropped with their tile; the far water drawn faded, on the
// sides of the eye it reaches.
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

// Builds a chunk with one ground triangle per detail part and one water triangle 2.5 below the
// origin. Every call makes a separate object, which lets a test present a rebuilt chunk for a tile
// that already has lists.
std::shared_ptr<const DistantChunk> FlatChunk(TileCoord tile) {
    auto chunk = std::make_shared<DistantChunk>();
    chunk->tile = tile;
    chunk->fullFacets = {{{-64, 0, -64}, {64, 0, -64}, {64, 0, 64}, 1, 0}};
    chunk->halfFacets = chunk->fullFacets;
    chunk->quarterFacets = chunk->fullFacets;
    chunk->water = {{-64, -2.5f, -64}, {64, -2.5f, -64}, {64, -2.5f, 64}};
    return chunk;
}

// Gives each test a GL context and clears the shared far terrain and fade state afterwards, so
// that lists and fades do not leak into the next test.
class FarLists : public testing::GlTest {
protected:
    void TearDown() override {
        // The list names live in SceneFarTerrain(), so they have to be released before that state
        // is overwritten, and before the base class finishes its own teardown.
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
    // The second call must reuse the list, so the name stays the same.
    CallFarDetailList(chunk, 1);
    EXPECT_EQ(FarListCacheEntry(chunk).lists[1], first);

    const auto rebuilt = FlatChunk({2, 3});  // a new chunk object for the same tile
    // Looking up the entry is enough to replace it: the old list is already gone here, before
    // anything has been compiled for the new chunk.
    EXPECT_EQ(FarListCacheEntry(rebuilt).lists[1], 0u);
    EXPECT_EQ(glIsList(first), GL_FALSE);
    CallFarDetailList(rebuilt, 1);
    const GLuint second = FarListCacheEntry(rebuilt).lists[1];
    EXPECT_NE(second, 0u);

    // The held chunks no longer include tile (2, 3), so the release must delete its list and erase
    // its cache entry.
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

    DrawFarWater({0, 0}, CameraPose{}, always, WaterSide::BelowEye);  // far terrain inactive: nothing
    EXPECT_TRUE(SceneFarTerrain().lists.empty());

    SceneFarFade().farActive = true;
    SceneFarFade().tileFade[{0, 0}] = 1.0f;  // replaced by its near tile
    // The sea lies 2.5 m below the eye: the pass above the eye leaves it.
    DrawFarWater({0, 0}, CameraPose{}, always, WaterSide::AboveEye);
    // The pass on the wrong side creates the tile's cache entry but compiles no water list, so the
    // entry is present with a zero in the water slot.
    ASSERT_TRUE(SceneFarTerrain().lists.contains({1, 0}));
    EXPECT_EQ(SceneFarTerrain().lists.at({1, 0}).lists[kFarWaterPart], 0u);
    DrawFarWater({0, 0}, CameraPose{}, always, WaterSide::BelowEye);
    // A near tile at full opacity covers its far chunk, which is skipped before a cache entry is
    // even made.
    EXPECT_FALSE(SceneFarTerrain().lists.contains({0, 0}));
    ASSERT_TRUE(SceneFarTerrain().lists.contains({1, 0}));
    EXPECT_NE(SceneFarTerrain().lists.at({1, 0}).lists[kFarWaterPart], 0u);
    EXPECT_EQ(glIsEnabled(GL_POLYGON_STIPPLE), GL_FALSE);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(WaterSides, ASheetIsDrawnInThePassOfEachSideItReaches) {
    // A sheet spans the heights low to high, and below and above say which passes must draw it. A
    // span on both sides of the eye belongs to both passes. Near the eye's height there is a small
    // margin: a gap of 0.005 still counts for both sides, while 0.02 does not.
    struct Case {
        float low, high, eye;
        bool below, above;
    };
    const Case cases[] = {
        {-2.5f, -2.5f, 1.7f, true, false},    // standing on the shore
        {-2.5f, -2.5f, -4.0f, false, true},   // diving beneath the sea
        {-3.0f, 5.0f, 1.0f, true, true},      // a lake's rim above the eye, the sea below
        {1.0f, 1.0f, 1.005f, true, true},     // within the clip plane's rounding
        {1.0f, 1.0f, 1.02f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.low << ".." << c.high << " eye " << c.eye);
        EXPECT_EQ(WaterReachesSide(c.low, c.high, c.eye, WaterSide::BelowEye), c.below);
        EXPECT_EQ(WaterReachesSide(c.low, c.high, c.eye, WaterSide::AboveEye), c.above);
    }
}

// The stencil screen door must pass exactly the pixels of the stipple it
// stands in for, direct and inverted, on a target whose size is no
// multiple of the pattern.
TEST_F(FarLists, StencilScreenDoorPassesTheStipplesPixels) {
    // The framebuffer functions have to be loaded, with the context current, before they are
    // called through the table.
    LoadPresentationEntryPoints();
    const GlPresentationFunctions& gl = PresentationGl();
    // 70 = 2 x 32 + 6 and 45 = 32 + 13, so the 32-pixel pattern is cut off at the right and top
    // edges.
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
    // The screen door needs stencil bits in the bound target, which the packed depth and stencil
    // format provides.
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, kWidth, kHeight);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
    ASSERT_EQ(gl.CheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    // Fills the target with white through the fade at the given opacity and returns the red
    // channel, so a pixel that passes reads 255 and a blocked one 0. Only colour is cleared: the
    // stencil keeps whatever was loaded before the call.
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
        // With the default alignment of 4, each 70-byte row would be padded to 72, and the last
        // would end at 44 x 72 + 70 = 3238, beyond the 3150 bytes of the vector.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    };
    SceneFarFade().farActive = true;
    // The extremes stay just inside the range: 0.02 x 64 is about level 1 and 0.99 x 64 about
    // level 63, so no pattern is empty or full.
    for (float opacity : {0.02f, 0.3f, 0.5f, 0.77f, 0.99f}) {
        for (bool direct : {true, false}) {
            // Switching the door off makes the first draw use the polygon stipple as the
            // reference; loading the door then switches it on for the second.
            SceneFarFade().stencilDoor = false;
            const std::vector<uint8_t> stipple = draw(opacity, direct);
            LoadStencilScreenDoor(kWidth, kHeight);
            ASSERT_TRUE(SceneFarFade().stencilDoor);
            const std::vector<uint8_t> stencil = draw(opacity, direct);
            size_t lit = 0;
            for (uint8_t p : stipple) lit += p != 0 ? 1 : 0;
            // Both bounds keep the comparison meaningful: two images that are all black or all
            // white would match without proving anything about the pattern.
            EXPECT_GT(lit, 0u) << opacity << " " << direct;
            EXPECT_LT(lit, stipple.size()) << opacity << " " << direct;
            EXPECT_EQ(stencil, stipple) << opacity << " " << direct;
        }
    }
    // A named target is written once: a cleared stencil stays cleared (every
    // pixel passes the direct test) until another target is named.
    LoadStencilScreenDoor(kWidth, kHeight, 7);
    // Keeps the image drawn with the pattern in place, as the reference for the reload under
    // another name.
    const std::vector<uint8_t> loaded = draw(0.5f, true);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    // The same name, 7, means no rewrite, so the zeroed stencil stays and the whole quad is drawn.
    LoadStencilScreenDoor(kWidth, kHeight, 7);
    EXPECT_EQ(draw(0.5f, true), std::vector<uint8_t>(loaded.size(), 255));
    // A new name forces the pattern to be written again, which brings the first image back.
    LoadStencilScreenDoor(kWidth, kHeight, 8);
    EXPECT_EQ(draw(0.5f, true), loaded);
    // Forgets the name before its framebuffer is deleted; while remembered, a later load under
    // that name would skip its write.
    SceneFarFade().stencilTarget = 0;
    EXPECT_EQ(glIsEnabled(GL_STENCIL_TEST), GL_FALSE);
    EXPECT_EQ(glIsEnabled(GL_POLYGON_STIPPLE), GL_FALSE);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.DeleteFramebuffers(1, &framebuffer);
    gl.DeleteRenderbuffers(1, &depthStencil);
    glDeleteTextures(1, &colour);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The baked light table gives each facing and colour what the fixed-function
// light gave it: a facet drawn both ways reads the same pixel (within one
// step of rounding), by day, at dusk with the sun low and at night.
TEST_F(FarLists, TheBakedLightMatchesTheFixedFunctionLight) {
    struct Case {
        Direction sun;
        float sunStrength;
        float moonStrength;
        Rgb ambient;
    };
    // Each row holds sun direction, sun strength, moon strength and ambient colour. At night the
    // sun is below the horizon with strength 0, leaving the moon and the ambient light.
    const Case cases[] = {{{0.3f, 0.9f, 0.316f}, 1.0f, 0.0f, {0.45f, 0.45f, 0.5f}},
                          {{-0.95f, 0.1f, 0.3f}, 0.6f, 0.1f, {0.3f, 0.25f, 0.25f}},
                          {{0.1f, -0.9f, 0.2f}, 0.0f, 0.35f, {0.08f, 0.09f, 0.14f}}};
    glViewport(0, 0, 4, 4);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // All quads lie at the same depth, and the default GL_LESS test would reject each one after
    // the first.
    glDisable(GL_DEPTH_TEST);
    const auto pixel = [] {
        uint8_t rgba[4] = {};
        glReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return std::array<int, 3>{rgba[0], rgba[1], rgba[2]};
    };
    const auto quad = [] {
        glBegin(GL_QUADS);
        glVertex2f(-1, -1), glVertex2f(1, -1), glVertex2f(1, 1), glVertex2f(-1, 1);
        glEnd();
    };
    const FarColourTable& colours = PlainFarColours();
    for (const Case& c : cases) {
        // One SceneLighting feeds both halves of the comparison: its fields set up the GL lights,
        // and the whole struct goes to the light table.
        SceneLighting lighting;
        lighting.ambient = c.ambient;
        lighting.sunDirection = c.sun;
        lighting.sunColour = {1.0f, 0.95f, 0.85f};
        lighting.sunStrength = c.sunStrength;
        lighting.moonDirection = {0.2f, 0.8f, -0.57f};
        lighting.moonColour = {0.6f, 0.65f, 0.9f};
        lighting.moonStrength = c.moonStrength;
        // Facing 0 is up and 1 to 8 are the tilted directions around it.
        for (uint8_t facing = 0; facing < 9; ++facing) {
            for (uint8_t colour : {uint8_t{0}, uint8_t{1}, uint8_t{8}}) {
                glEnable(GL_LIGHTING);
                glEnable(GL_COLOR_MATERIAL);
                // Makes glColor set the material's ambient and diffuse colour, so the facet colour
                // scales both the ambient and the directional light.
                glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
                const float ambient[4] = {c.ambient[0], c.ambient[1], c.ambient[2], 1.0f};
                glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
                const float black[4] = {0, 0, 0, 1};
                // Sets up one light that contributes diffuse light only. GL lights have no
                // strength of their own, so it is multiplied into the colour: a tint of 0.95 at
                // strength 0.6 becomes 0.57. Ambient and specular are black because ambient light
                // comes from the light model alone.
                const auto light = [&](GLenum id, const Direction& d, const Rgb& tint, float strength) {
                    // A w of 0 makes the light directional. GL transforms the vector by the
                    // current modelview matrix, which is the identity here.
                    const float position[4] = {d[0], d[1], d[2], 0.0f};
                    const float diffuse[4] = {tint[0] * strength, tint[1] * strength, tint[2] * strength, 1.0f};
                    glEnable(id);
                    glLightfv(id, GL_POSITION, position);
                    glLightfv(id, GL_DIFFUSE, diffuse);
                    glLightfv(id, GL_AMBIENT, black);
                    glLightfv(id, GL_SPECULAR, black);
                };
                light(GL_LIGHT0, lighting.sunDirection, lighting.sunColour, lighting.sunStrength);
                light(GL_LIGHT1, lighting.moonDirection, lighting.moonColour, lighting.moonStrength);
                const auto& rgb = colours[colour];
                glColor3f(rgb[0], rgb[1], rgb[2]);
                const Vec3 n = FarFacingNormal(facing);
                glNormal3f(n.x, n.y, n.z);
                quad();
                const std::array<int, 3> fixed = pixel();
                // Lighting must be off for the second half, or the baked colour would be lit
                // twice.
                glDisable(GL_LIGHTING);

                glEnable(GL_TEXTURE_2D);
                // Modulating with white returns the texel unchanged, so the pixel read back is the
                // table's own value.
                glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
                BindFarLightTable(colours, lighting);
                glColor3f(1.0f, 1.0f, 1.0f);
                // The colour index selects the column and the facing the row of the table.
                glTexCoord2f(FarLightCoord(colour), FarLightCoord(facing));
                quad();
                const std::array<int, 3> baked = pixel();
                glDisable(GL_TEXTURE_2D);
                for (size_t i = 0; i < 3; ++i) {
                    EXPECT_NEAR(baked[i], fixed[i], 1) << "facing " << int(facing) << " colour " << int(colour);
                }
            }
        }
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
}  // namespace vantrel
