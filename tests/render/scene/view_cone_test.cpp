// The sphere-in-view and box-in-view tests of the scene.
#include <gtest/gtest.h>

#include "render/scene/camera_pose.h"

namespace vantrel {
namespace {

TEST(IsInViewCone, DepthSidesAndPitch) {
    ViewVolume volume;
    volume.farDistance = 100.0f;  // camera at the origin, yaw 0 looks along -z
    const struct {
        Vec3 centre;
        float radius;
        bool seen;
        const char* what;
    } cases[] = {
        {{0, 0, -10}, 1, true, "straight ahead"},
        {{0, 0, 2}, 3, true, "just behind, reaching in front"},
        {{0, 0, 2}, 1.5f, false, "just behind"},
        {{0, 0, -102}, 1.5f, false, "nearest point beyond the far distance"},
        {{0, 0, -101}, 1.5f, true, "straddling the far distance"},
        {{30, 0, -10}, 1, false, "far to the right"},
        {{-13, 0, -10}, 1, true, "inside the wider horizontal half-angle"},
        {{-15, 0, -10}, 1, false, "just outside it"},
        {{0, 9, -10}, 1, false, "above the 35-degree half-angle"},
        {{0, 7.5f, -10}, 1, true, "just inside it"},
    };
    for (const auto& c : cases) EXPECT_EQ(IsInViewCone(volume, c.centre, c.radius), c.seen) << c.what;

    volume.pose.yaw = 90.0f;  // now looking along +x
    EXPECT_TRUE(IsInViewCone(volume, {10, 0, 0}, 1));
    EXPECT_FALSE(IsInViewCone(volume, {0, 0, -10}, 1));
    volume.pose.yaw = 0.0f;
    volume.pose.pitch = -60.0f;  // looking up
    EXPECT_TRUE(IsInViewCone(volume, {0, 17, -10}, 1));
    EXPECT_FALSE(IsInViewCone(volume, {0, -5, -10}, 1));

    const ViewConePredicate seen = MakeViewConePredicate(volume);
    EXPECT_TRUE(seen({0, 17, -10}, 1));
}

// The box is out only when every corner lies beyond one side; a broad flat
// box past an edge is out though the sphere around it reaches in.
TEST(IsBoxInView, SidesFarDistanceAndTurns) {
    ViewVolume volume;
    volume.farDistance = 100.0f;  // camera at the origin, yaw 0 looks along -z
    const struct {
        Vec3 lo, hi;
        bool seen;
        const char* what;
    } cases[] = {
        {{-1, -1, -11}, {1, 1, -9}, true, "straight ahead"},
        {{-1, -1, 1}, {1, 1, 3}, false, "behind"},
        {{-1, -1, -1}, {1, 1, 1}, true, "around the eye"},
        {{-1, -1, -103}, {1, 1, -101}, false, "beyond the far distance"},
        {{-1, -1, -101}, {1, 1, -99}, true, "straddling the far distance"},
        {{13.5f, -1, -10}, {141.5f, 0, -9}, false, "a flat tile just past the right edge"},
        {{12, -1, -10}, {20, 0, -9}, true, "reaching just inside the right edge"},
        {{-20, -1, -10}, {-12, 0, -9}, true, "reaching just inside the left edge"},
        {{-1, 8.5f, -11}, {1, 9, -10}, false, "above the top"},
        {{-1, -9, -11}, {1, -7.5f, -10}, true, "reaching up past the bottom edge"},
    };
    for (const auto& c : cases) EXPECT_EQ(IsBoxInView(volume, c.lo, c.hi), c.seen) << c.what;
    const Vec3 centre{77.5f, -0.5f, -9.5f};
    EXPECT_TRUE(IsInViewCone(volume, centre, 64.0f)) << "the sphere around the flat tile reaches in";

    volume.pose.yaw = 90.0f;  // now looking along +x
    EXPECT_TRUE(IsBoxInView(volume, {9, -1, -1}, {11, 1, 1}));
    EXPECT_FALSE(IsBoxInView(volume, {-1, -1, -11}, {1, 1, -9}));
    const ViewBoxPredicate seen = MakeViewBoxPredicate(volume);
    EXPECT_TRUE(seen({9, -1, -1}, {11, 1, 1}));
}

}  // namespace
}  // namespace vantrel
