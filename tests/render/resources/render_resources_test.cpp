/*
 * Checks how RenderResources keeps GL objects: textures under names, average colours per texture
 * and one water display list per tile. Tests hand it textures made by MakeTexture and then ask GL
 * whether the ids are still alive, which shows when ownership ends. ReleaseAll drops the named
 * textures and lists, and calls from a thread other than the owner are refused, apart from the
 * plain name lookup.
 */
#include "render/resources/render_resources.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "tests/support/gl_test_window.h"

namespace vantrel {
namespace {

using testing::GlTest;

// A width of 0 makes a texture without an image; binding it once is still what turns the generated
// name into a texture object. The vector must hold width * height * 4 bytes. Nothing stays bound
// afterwards.
GLuint MakeTexture(int width, int height, const std::vector<uint8_t>& rgba) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    if (width > 0) glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

class RenderResourcesTest : public GlTest {
protected:
    void TearDown() override {
        // Release comes before the base teardown, since deleting GL objects needs a current
        // context, and it runs on the test's own thread because any other would be refused.
        if (resources_) resources_->ReleaseAll();
        resources_.reset();
        GlTest::TearDown();
    }
    void SetUp() override {
        GlTest::SetUp();
        resources_ = std::make_unique<RenderResources>();
    }
    std::unique_ptr<RenderResources> resources_;
};

TEST_F(RenderResourcesTest, NamesAliasesAndReplacement) {
    const GLuint stone = MakeTexture(1, 1, {1, 2, 3, 255});
    const GLuint wood = MakeTexture(1, 1, {4, 5, 6, 255});
    RenderResources& r = *resources_;
    // An unknown name and a name set to 0 give the same answer, so callers cannot tell them apart.
    EXPECT_EQ(r.TextureByName("never"), 0u);
    r.SetNamedTexture("stone", stone);
    r.SetNamedTexture("wall", stone);  // alias
    r.SetNamedTexture("blank", 0);
    EXPECT_EQ(r.TextureByName("wall"), r.TextureByName("stone"));
    EXPECT_EQ(r.TextureByName("blank"), 0u);

    // Replacing one alias keeps the id alive for the other...
    r.SetNamedTexture("wall", wood);
    EXPECT_EQ(glIsTexture(stone), GL_TRUE);
    // ...and replacing the last holder deletes the orphan instead of leaking it.
    r.SetNamedTexture("stone", wood);
    EXPECT_EQ(glIsTexture(stone), GL_FALSE);
    EXPECT_EQ(r.TextureByName("stone"), wood);

    // Three names now hold this one texture; ReleaseAll must delete it and forget all of them.
    r.SetNamedTexture("third", wood);
    r.ReleaseAll();
    EXPECT_EQ(glIsTexture(wood), GL_FALSE);
    EXPECT_EQ(r.TextureByName("stone"), 0u);
    EXPECT_EQ(r.NamedTextureCount(), 0u);
}

TEST_F(RenderResourcesTest, AverageColourIsAlphaWeightedAndCached) {
    RenderResources& r = *resources_;
    // Red at full alpha, blue at a third: (255 x 255, 0, 255 x 85) / 340.
    const GLuint mixed = MakeTexture(2, 1, {255, 0, 0, 255, 0, 0, 255, 85});
    // The weights are the alphas, 255 + 85 = 340 in total: red 255 * 255 / 340 = 191.25, which is
    // 0.75 of 255, and blue 63.75, which is 0.25.
    const auto colour = r.AverageTextureColour(mixed);
    EXPECT_NEAR(colour[0], 0.75f, 1e-6f);
    EXPECT_NEAR(colour[1], 0.0f, 1e-6f);
    EXPECT_NEAR(colour[2], 0.25f, 1e-6f);

    const GLuint clear = MakeTexture(1, 1, {10, 20, 30, 0});
    const GLuint empty = MakeTexture(0, 0, {});
    // With no alpha or no pixels the weights add up to zero, so white is returned instead of a
    // division by zero.
    EXPECT_EQ(r.AverageTextureColour(clear), (std::array<float, 3>{1, 1, 1}));
    EXPECT_EQ(r.AverageTextureColour(empty), (std::array<float, 3>{1, 1, 1}));

    // The cache answers without reading the texture again.
    glBindTexture(GL_TEXTURE_2D, mixed);
    // A fresh read would now give pure green, so an unchanged answer can come only from the cache.
    const std::vector<uint8_t> green = {0, 255, 0, 255, 0, 255, 0, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, green.data());
    EXPECT_EQ(r.AverageTextureColour(mixed), colour);
    // The binding in force before the call is restored.
    GLint bound = 0;
    r.AverageTextureColour(clear);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), mixed);
    const GLuint all[3] = {mixed, clear, empty};
    glDeleteTextures(3, all);
}

TEST_F(RenderResourcesTest, WaterListIsCompiledOncePerTile) {
    RenderResources& r = *resources_;
    const std::vector<Vec3> triangles = {{0, -2.5f, 0}, {8, -2.5f, 0}, {0, -2.5f, 8}};
    const GLuint list = r.WaterSurfaceList({3, -4}, triangles);
    EXPECT_EQ(glIsList(list), GL_TRUE);
    // The tile alone is the key: the empty triangle list is ignored and the first list comes back.
    // New geometry for a known tile therefore has no effect while its list is cached.
    EXPECT_EQ(r.WaterSurfaceList({3, -4}, {}), list);
    EXPECT_NE(r.WaterSurfaceList({3, -5}, triangles), list);
    r.ReleaseAll();
    EXPECT_EQ(glIsList(list), GL_FALSE);
}

TEST_F(RenderResourcesTest, OtherThreadsAreRefusedBeforeAnyGlCall) {
    RenderResources& r = *resources_;
    const GLuint stone = MakeTexture(1, 1, {1, 2, 3, 255});
    r.SetNamedTexture("stone", stone);
    std::vector<std::string> errors;
    GLuint seen = 0;
    // The worker has no current GL context, so the owner check has to come before any GL work. It
    // shares the two result variables by reference, and the main thread reads them only after
    // join, so no lock is needed.
    std::thread worker([&] {
        seen = r.TextureByName("stone");  // the one unchecked lookup
        // Adds exactly one entry per call, either the message or "no exception", so five calls
        // must leave five entries. An exception of another type would leave the thread and end the
        // program.
        const auto expectRefusal = [&](const auto& call) {
            try {
                call();
                errors.push_back("no exception");
            } catch (const std::logic_error& e) {
                errors.push_back(e.what());
            }
        };
        expectRefusal([&] { r.CheckOwnerThread(); });
        expectRefusal([&] { r.SetNamedTexture("stone", 0); });
        expectRefusal([&] { r.AverageTextureColour(stone); });
        expectRefusal([&] { r.WaterSurfaceList({0, 0}, {}); });
        expectRefusal([&] { r.ReleaseAll(); });
    });
    worker.join();
    EXPECT_EQ(seen, stone);
    ASSERT_EQ(errors.size(), 5u);
    for (const std::string& e : errors) EXPECT_EQ(e, "OpenGL resource access outside owning thread");
    // The refused calls, among them one that sets this name to 0 and a ReleaseAll, must have
    // changed nothing.
    EXPECT_EQ(r.TextureByName("stone"), stone);
    EXPECT_EQ(glIsTexture(stone), GL_TRUE);
}

}  // namespace
}  // namespace vantrel
