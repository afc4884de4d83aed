/*
 * Tests how an upright quad is turned toward a viewer and laid out. BillboardBasis derives side
 * and up vectors from two positions and a heading, and BillboardCorners spreads four corners along
 * such a basis.
 */
#include "render/scene/billboard.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

void ExpectNear(const Vec3& actual, const Vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-6f);
    EXPECT_NEAR(actual.y, expected.y, 1e-6f);
    EXPECT_NEAR(actual.z, expected.z, 1e-6f);
}

TEST(BillboardTest, FacesTheViewerAboutTheVerticalAxis) {
    const BillboardAxes ahead = BillboardBasis({0, 0, 0}, {0, 0, -10}, 0.0f);
    ExpectNear(ahead.side, {-1, 0, 0});
    ExpectNear(ahead.up, {0, 1, 0});
    // Height differences never tilt the quad.
    const BillboardAxes above = BillboardBasis({0, 50, 0}, {0, -3, -10}, 0.0f);
    ExpectNear(above.side, {-1, 0, 0});
    ExpectNear(above.up, {0, 1, 0});
    // At the viewer, the viewer's own heading decides.
    ExpectNear(BillboardBasis({3, 0, 4}, {3, 9, 4}, 90.0f).side, {0, 0, 1});
    ExpectNear(BillboardBasis({3, 0, 4}, {3, 0, 4}, 0.0f).side, {-1, 0, 0});
}

TEST(BillboardTest, CornersFollowTheAnchor) {
    BillboardAxes basis;
    basis.side = {1, 0, 0};
    const BillboardQuad feet = BillboardCorners({0, 0, 0}, 2.0f, 3.0f, 0.0f, basis);
    ExpectNear(feet[0], {-1, 0, 0});
    ExpectNear(feet[1], {-1, 3, 0});
    ExpectNear(feet[2], {1, 3, 0});
    ExpectNear(feet[3], {1, 0, 0});
    // An anchor of 0.5 centres the height on the position: y runs from 1 - 0.5 * 4 = -1 to 1 + 0.5
    // * 4 = 3. The anchor of 0 above puts the bottom edge there.
    const BillboardQuad middle = BillboardCorners({5, 1, 2}, 2.0f, 4.0f, 0.5f, basis);
    ExpectNear(middle[0], {4, -1, 2});
    ExpectNear(middle[2], {6, 3, 2});
}

}  // namespace
}  // namespace vantrel
