#include <GL/gl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/image/png_image.h"
#include "render/resources/render_resources.h"
#include "render/scene/first_person_view.h"
#include "tests/support/gl_test_window.h"
#include "tests/support/session_fixture.h"
#include "ui/frame/world_frame.h"

namespace vantrel {
namespace {

class WorldFrameArmsPreview : public testing::GlTest {};

// Riding, the horse's head is the first-person view. The Lab's arms preview
// takes its place: the previewed frame over the picture, or nothing at all
// when there is no frame.
TEST_F(WorldFrameArmsPreview, ThePreviewFrameReplacesTheFirstPersonView) {
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "world_frame_arms_preview";
    std::filesystem::create_directories(folder / "horse");
    RgbaImage head{640, 360, std::vector<uint8_t>(640 * 360 * 4, 255)};  // opaque white
    ASSERT_TRUE(WritePngFile(folder / "horse" / "first_person.png", head));
    FirstPersonView& view = TheFirstPersonView();
    view.ReleaseTextures();
    view.SetAssetRoot(folder);

    GLuint blue = 0;
    glGenTextures(1, &blue);
    glBindTexture(GL_TEXTURE_2D, blue);
    const uint8_t pixels[16] = {0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    TheRenderResources().SetNamedTexture("lab_test/arms_frame", blue);

    auto session = testing::MakeFlatSession();
    session->playerId = CreatePlayerEntity(session->world);
    session->horse.mounted = true;
    WorldFrameResources frame;
    const auto centreBelow = [&] {
        DrawRunningWorld(*session, false, frame);
        uint8_t pixel[4] = {};
        glReadPixels(320, 40, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);  // rows count from the bottom
        return std::vector<int>{pixel[0], pixel[1], pixel[2]};
    };
    EXPECT_GT(centreBelow()[0], 80);  // the horse's head
    frame.developer.armsPreview = true;
    const std::vector<int> none = centreBelow();  // no frame: no first-person layer
    EXPECT_LT(none[0], 40);
    EXPECT_LT(none[2], 60);
    frame.developer.armsPreviewTexture = "lab_test/arms_frame";
    const std::vector<int> preview = centreBelow();
    EXPECT_LT(preview[0], 30);
    EXPECT_GT(preview[2], 200);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    TheRenderResources().SetNamedTexture("lab_test/arms_frame", 0);
    view.ReleaseTextures();
    view.SetAssetRoot({});
}

}  // namespace
}  // namespace vantrel
