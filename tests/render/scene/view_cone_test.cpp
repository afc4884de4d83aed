// The sphere-in-view test of the scene.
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

}  // namespace
}  // namespace vantrel
