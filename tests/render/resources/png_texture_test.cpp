/*
 * Checks that decoded PNG files, mip levels and procedural pictures arrive in GL textures byte for
 * byte. The fixture writes two tiny PNG files to a scratch folder, the tests decode them, and
 * ReadLevel fetches the stored texels for comparison. The decoder also keeps its last pixels and
 * can append to an audit log in the folder it is given, which is why the fixture controls both the
 * folder and the environment variable.
 */
#include "render/resources/png_texture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "render/resources/procedural_texture.h"
#include "tests/support/gl_test_window.h"

namespace vantrel {
namespace {

using testing::GlTest;

// Leaves the texture bound, and later parameter queries rely on that. The byte count must cover
// the whole level, since GL writes all of it whatever the vector's size; alignment 1 keeps RGB
// rows free of padding.
std::vector<uint8_t> ReadLevel(GLuint texture, int level, GLenum format, size_t bytes) {
    std::vector<uint8_t> pixels(bytes);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, level, format, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

class PngTextureTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be checked here
        // before going on.
        if (IsSkipped()) return;
        // A value inherited from the shell would switch the audit log on in tests that expect
        // none.
        unsetenv("HOLLOWMERE_PNG_AUDIT");
        folder_ = std::filesystem::temp_directory_path() /
                  ("vantrel_pngtex_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        // 2 x 2: top row red (opaque) and green (alpha 0), bottom row blue and white (alpha 128).
        top_ = folder_ / "quad.png";
        ASSERT_TRUE(WritePngFile(top_, {2, 2, {255, 0, 0, 255, 0, 255, 0, 0, 0, 0, 255, 255, 255, 255, 255, 128}}));
        opaque_ = folder_ / "opaque.png";
        ASSERT_TRUE(WritePngFile(opaque_, {3, 1, {1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255}}));
    }
    void TearDown() override {
        unsetenv("HOLLOWMERE_PNG_AUDIT");
        std::filesystem::remove_all(folder_);
        GlTest::TearDown();
    }
    // Gives an empty string when no log has been written.
    std::string Log() {
        std::ifstream in(folder_ / "png-runtime.log", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::filesystem::path folder_;
    std::filesystem::path top_;
    std::filesystem::path opaque_;
};

TEST_F(PngTextureTest, UploadsBottomRowFirstAndKeepsTheLastPixels) {
    const GLuint texture = DecodePngTexture(top_, std::nullopt, folder_);
    ASSERT_NE(texture, 0u);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), texture);
    // The file's bottom row, blue and white, comes first, as GL counts rows from the bottom.
    const std::vector<uint8_t> bottomFirst = {0, 0, 255, 255, 255, 255, 255, 128, 255, 0, 0, 255, 0, 255, 0, 0};
    EXPECT_EQ(LastDecodedPixels(), bottomFirst);
    EXPECT_EQ(ReadLevel(texture, 0, GL_RGBA, 16), bottomFirst);
    GLint filter = 0;
    GLint wrap = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
    EXPECT_EQ(filter, GL_NEAREST);
    EXPECT_EQ(wrap, GL_CLAMP);

    // Starts at column 1 and takes 2 of the 3 columns, ending exactly at the edge. The later
    // request for 3 columns would end at 4 and is refused.
    const GLuint second = DecodePngTexture(opaque_, PixelRect{1, 0, 2, 1}, folder_);  // reaches the right edge
    ASSERT_NE(second, 0u);
    EXPECT_EQ(LastDecodedPixels(), (std::vector<uint8_t>{4, 5, 6, 255, 7, 8, 9, 255}));

    // Failures make no texture and leave the last pixels alone.
    EXPECT_EQ(DecodePngTexture(opaque_, PixelRect{1, 0, 3, 1}, folder_), 0u);
    EXPECT_EQ(DecodePngTexture(folder_ / "absent.png", std::nullopt, folder_), 0u);
    EXPECT_EQ(LastDecodedPixels(), (std::vector<uint8_t>{4, 5, 6, 255, 7, 8, 9, 255}));
    const GLuint both[2] = {texture, second};
    glDeleteTextures(2, both);
}

TEST_F(PngTextureTest, AuditLogOnlyWhileTheVariableIsSet) {
    GLuint t = DecodePngTexture(top_, std::nullopt, folder_);
    glDeleteTextures(1, &t);
    EXPECT_FALSE(std::filesystem::exists(folder_ / "png-runtime.log"));

    setenv("HOLLOWMERE_PNG_AUDIT", "", 1);
    t = DecodePngTexture(opaque_, std::nullopt, folder_);
    glDeleteTextures(1, &t);
    t = DecodePngTexture(top_, std::nullopt, folder_);
    glDeleteTextures(1, &t);
    // A failed decode adds no line, so the log below holds just the two good files, in the order
    // they were decoded.
    EXPECT_EQ(DecodePngTexture(folder_ / "absent.png", std::nullopt, folder_), 0u);
    // The second picture has alphas 255, 0, 255 and 128: one is zero and two are below 255. The
    // row stride is width times 4, so 12 and 8 bytes.
    EXPECT_EQ(Log(), "PNG LOADER ACTIVE path=" + opaque_.string() +
                         " size=3x1 RGBA8 alphaMin=255 alphaMax=255 alphaZero=0 alphaSub255=0 rowStride=12\n"
                         "PNG LOADER ACTIVE path=" + top_.string() +
                         " size=2x2 RGBA8 alphaMin=0 alphaMax=255 alphaZero=1 alphaSub255=2 rowStride=8\n");
}

TEST_F(PngTextureTest, MipChainStopsAtOneByOne) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    std::vector<uint8_t> tall(4 * 4, 0);
    for (int y = 0; y < 4; ++y) tall[static_cast<size_t>(y) * 4] = static_cast<uint8_t>(40 * y);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, tall.data());
    // Takes no texture name: the levels go to the texture bound above, whose level 0 the caller
    // has already uploaded.
    UploadMipChain(1, 4, tall);
    GLint size[4][2] = {};
    // The chain is 1 x 4, 1 x 2, 1 x 1. GL reports width 0 for a level that was never defined,
    // which is how the end of the chain is seen.
    for (int level = 0; level < 4; ++level) {
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &size[level][0]);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &size[level][1]);
    }
    EXPECT_EQ(size[1][0], 1);
    EXPECT_EQ(size[1][1], 2);
    EXPECT_EQ(size[2][0], 1);
    EXPECT_EQ(size[2][1], 1);
    EXPECT_EQ(size[3][0], 0);  // nothing past 1 x 1
    // Byte 0 is the red of the first row and byte 4 that of the second.
    EXPECT_EQ(ReadLevel(texture, 1, GL_RGBA, 8)[0], 20);
    EXPECT_EQ(ReadLevel(texture, 1, GL_RGBA, 8)[4], 100);
    EXPECT_EQ(ReadLevel(texture, 2, GL_RGBA, 4)[0], 60);
    glDeleteTextures(1, &texture);
}

TEST_F(PngTextureTest, ProceduralTextureUploadsItsPixels) {
    for (const char* name : {"stone", "floor", "settlement_emblem4", "item_misc"}) {
        const GLuint texture = MakeProceduralTexture(name);
        ASSERT_NE(texture, 0u);
        // Paints the picture a second time for comparison, which works because painting the same
        // name gives the same bytes. Row 0 is expected at texture row 0, without a flip.
        const ProceduralPixels painted = PaintProceduralTexture(name);
        const std::vector<uint8_t> uploaded = ReadLevel(texture, 0, GL_RGB, painted.size());
        EXPECT_TRUE(std::equal(painted.begin(), painted.end(), uploaded.begin())) << name;
        GLint wrap = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrap);
        EXPECT_EQ(wrap, GL_REPEAT);
        glDeleteTextures(1, &texture);
    }
}

}  // namespace
}  // namespace vantrel
