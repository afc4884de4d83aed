// The scene's guarded projection: drawn into the presenter's target, a
// viewport three pictures wide leaves the picture of one; and the points the
// scene calls clear of clipping lie inside the GL's own clip volume.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "render/presentation/palette_presenter.h"
#include "render/scene/camera_pose.h"
#include "render/scene/world_scene.h"
#include "tests/support/gl_test_window.h"

namespace vantrel {
namespace {

const std::filesystem::path kRunDir(VANTREL_TEST_RUN_DIR);
constexpr float kFar = 300.0f;

class SceneProjection : public testing::GlTest {
protected:
    void TearDown() override {
        presenter_.Release();
        GlTest::TearDown();
    }

    // The camera of `pose` after the scene's projection of `guard`.
    static void Install(int guard, const CameraPose& pose) {
        InstallSceneProjection(guard, kFar);
        glLoadIdentity();
        glRotatef(pose.pitch, 1, 0, 0);
        glRotatef(pose.yaw, 0, 1, 0);
        glTranslatef(-pose.x, -pose.y, -pose.z);
    }

    // Large smooth-shaded triangles around the eye, most reaching past the
    // picture's edges, some past the near or the far plane, read back from
    // the scene target (bottom row first).
    std::vector<uint8_t> Draw(int guard, const CameraPose& pose) {
        presenter_.BeginScene();
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        Install(guard, pose);
        uint32_t state = 7;  // the same triangles in every draw
        const auto r = [&state](float lo, float hi) {
            state = state * 1664525u + 1013904223u;
            return lo + (hi - lo) * static_cast<float>(state >> 8) / 16777216.0f;
        };
        glBegin(GL_TRIANGLES);
        for (int i = 0; i < 60; ++i) {
            const float cx = r(-60, 60), cy = r(-20, 30), cz = r(-kFar - 40, 10), size = r(2, 80);
            for (int v = 0; v < 3; ++v) {
                // One after the other: the order of a call's arguments is the compiler's.
                float c[6];
                for (int k = 0; k < 3; ++k) c[k] = r(0.2f, 1);  // never the black background
                for (int k = 3; k < 6; ++k) c[k] = r(-size, size);
                glColor3f(c[0], c[1], c[2]);
                glVertex3f(cx + c[3], cy + c[4], cz + c[5]);
            }
        }
        glEnd();
        glDisable(GL_DEPTH_TEST);
        std::vector<uint8_t> rgba(640 * 360 * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, 640, 360, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }

    PalettePresenter presenter_;
};

TEST_F(SceneProjection, AGuardedViewportDrawsTheSamePicture) {
    ASSERT_NO_THROW(presenter_.Initialise(kRunDir));
    for (const CameraPose pose : {CameraPose{}, CameraPose{3, 2, -5, 10, 15, 0, 1, 1, 1},
                                  CameraPose{-4, 1, 0, -10, -25, 0, 1, 1, 1}}) {
        const std::vector<uint8_t> plain = Draw(1, pose);
        const std::vector<uint8_t> guarded = Draw(kSceneClipGuard, pose);
        size_t differing = 0, background = 0;
        for (size_t i = 0; i < plain.size(); i += 4) {
            int worst = 0;
            for (size_t c = 0; c < 3; ++c) worst = std::max(worst, std::abs(plain[i + c] - guarded[i + c]));
            differing += worst > 1;  // unclipped triangles interpolate within a colour step
            background += plain[i] == 0 && plain[i + 1] == 0 && plain[i + 2] == 0;
        }
        std::printf("pose %.0f %.0f: %zu differing, %zu background\n", pose.pitch, pose.yaw, differing, background);
        EXPECT_LE(differing, 64u) << pose.pitch << " " << pose.yaw;  // a few edge pixels of 230,400
        EXPECT_LT(background, plain.size() / 4 / 2) << "the triangles cover most of the picture";
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(SceneProjection, PointsClearOfClippingLieInsideTheClipVolume) {
    const CameraPose pose{5, 3, -2, 15, 130, 0, 1, 1, 1};
    for (int guard : {1, kSceneClipGuard}) {
        Install(guard, pose);
        std::array<float, 16> projection{}, modelView{};
        glGetFloatv(GL_PROJECTION_MATRIX, projection.data());
        glGetFloatv(GL_MODELVIEW_MATRIX, modelView.data());
        const ViewVolume volume{pose, kFar, guard};
        size_t clear = 0, inside = 0;
        for (float x = -400; x <= 400; x += 7.3f) {
            for (float y = -60; y <= 60; y += 4.1f) {
                for (float z = -400; z <= 400; z += 7.9f) {
                    const float p[4] = {x, y, z, 1.0f};
                    float eye[4] = {}, clip[4] = {};
                    for (int row = 0; row < 4; ++row) {
                        for (int k = 0; k < 4; ++k) eye[row] += modelView[k * 4 + row] * p[k];
                    }
                    for (int row = 0; row < 4; ++row) {
                        for (int k = 0; k < 4; ++k) clip[row] += projection[k * 4 + row] * eye[k];
                    }
                    const float w = clip[3];
                    const bool in = std::fabs(clip[0]) <= w && std::fabs(clip[1]) <= w && std::fabs(clip[2]) <= w;
                    inside += in;
                    if (!IsClearOfClipping(volume, {x, y, z})) continue;
                    ++clear;
                    EXPECT_TRUE(in) << x << " " << y << " " << z << " guard " << guard;
                }
            }
        }
        // Nearly all of what the GL need not clip is called clear.
        EXPECT_GT(clear, inside * 9 / 10) << "guard " << guard;
    }
    // Beside the picture: clipped in the target's own viewport, not in the
    // guarded one.
    const CameraPose ahead{};
    EXPECT_FALSE(IsClearOfClipping(ViewVolume{ahead, kFar, 1}, {15, 0, -10}));
    EXPECT_TRUE(IsClearOfClipping(ViewVolume{ahead, kFar, kSceneClipGuard}, {15, 0, -10}));
    EXPECT_FALSE(IsClearOfClipping(ViewVolume{ahead, kFar, kSceneClipGuard}, {0, 0, -kFar - 1}));
    EXPECT_FALSE(IsClearOfClipping(ViewVolume{ahead, kFar, kSceneClipGuard}, {0, 0, 1}));
    EXPECT_NEAR(ViewDepth(ahead, {3, 2, -10}), 10.0f, 1e-5f);
}

}  // namespace
}  // namespace vantrel
