// Far building models and facet normals.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "render/far/far_detail_model.h"
#include "sites/building/settlement_building.h"

namespace vantrel {
namespace {

// Keys are (colour, facing) pairs. A pair without facets is absent rather than zero, so comparing
// whole maps also catches unexpected facets.
std::map<std::pair<int, int>, int> CountByColourAndFacing(const std::vector<FarFacet>& facets) {
    std::map<std::pair<int, int>, int> counts;
    for (const FarFacet& f : facets) ++counts[{f.colourIndex, f.facing}];
    return counts;
}

TEST(FarDetailModel, FacingNormals) {
    // Facing 0 is straight up; 1, 3, 5 and 7 lean towards +x, +z, -x and -z. Each normal has unit
    // length: 0.6 squared plus 0.8 squared is 1.
    const struct {
        uint8_t facing;
        Vec3 normal;
    } cases[] = {{0, {0, 1, 0}}, {1, {0.6f, 0.8f, 0}}, {3, {0, 0.8f, 0.6f}}, {5, {-0.6f, 0.8f, 0}}, {7, {0, 0.8f, -0.6f}}};
    for (const auto& c : cases) {
        const Vec3 n = FarFacingNormal(c.facing);
        EXPECT_NEAR(n.x, c.normal.x, 1e-6f) << int(c.facing);
        EXPECT_NEAR(n.y, c.normal.y, 1e-6f) << int(c.facing);
        EXPECT_NEAR(n.z, c.normal.z, 1e-6f) << int(c.facing);
    }
}

TEST(FarDetailModel, ABoxHasFiveWallFacesAndNoBottom) {
    std::vector<FarFacet> facets;
    // The arguments are centre and size: (1, 2, 3) with (2, 4, 6) spans 0 to 2, 0 to 4 and 0 to 6.
    AppendFarDetailBox(facets, {1, 2, 3}, {2, 4, 6});
    // Four sides and a top, two triangles each.
    ASSERT_EQ(facets.size(), 10u);
    EXPECT_EQ(CountByColourAndFacing(facets),
              (std::map<std::pair<int, int>, int>{{{6, 0}, 2}, {{6, 1}, 2}, {{6, 3}, 2}, {{6, 5}, 2}, {{6, 7}, 2}}));
    for (const FarFacet& f : facets) {
        for (const Vec3& v : {f.a, f.b, f.c}) {
            EXPECT_TRUE(v.x == 0 || v.x == 2);
            EXPECT_TRUE(v.y == 0 || v.y == 4);  // the top face is at 4; nothing lies only at 0
            EXPECT_TRUE(v.z == 0 || v.z == 6);
        }
        // Upward facets must lie wholly on the top: three corners at 4 add up to 12. A bottom face
        // wrongly marked as facing up would give 0.
        if (f.facing == 0) {
            EXPECT_EQ(f.a.y + f.b.y + f.c.y, 12.0f);
        }
    }
}

TEST(FarDetailModel, WingsGetAFoundationBoxAndAGableRoofAlongTheRidge) {
    SettlementBuilding house;
    house.width = 8;
    house.depth = 10;
    house.height = 5;
    house.roofHeight = 3;
    house.foundationDepth = 0.8f;
    for (bool turned : {false, true}) {
        house.roofTurned = turned;
        const std::vector<FarFacet> facets = BuildFarDetailBoxes(house);
        const size_t wings = house.ShapeWings().size();
        // Sixteen per wing: ten for the box, four for the two roof slopes and two for the gables.
        ASSERT_EQ(facets.size(), wings * 16);
        const auto counts = CountByColourAndFacing(facets);
        // Roof slopes face across the ridge; gables face along it.
        const int slopeA = turned ? 7 : 5, slopeB = turned ? 3 : 1;
        EXPECT_EQ(counts.at({7, slopeA}), static_cast<int>(2 * wings));
        EXPECT_EQ(counts.at({7, slopeB}), static_cast<int>(2 * wings));
        // The gables face along the ridge and must not carry the roof colour 7; the key is
        // missing, so count is used, as at would throw.
        EXPECT_EQ(counts.count({7, turned ? 5 : 7}), 0u);
        float lowest = 1e9f, highest = -1e9f;
        for (const FarFacet& f : facets) {
            for (const Vec3& v : {f.a, f.b, f.c}) {
                lowest = std::min(lowest, v.y);
                highest = std::max(highest, v.y);
            }
        }
        EXPECT_FLOAT_EQ(lowest, -0.8f);  // down to the foundation
        // Wall height 5 plus roof height 3.
        EXPECT_FLOAT_EQ(highest, 8.0f);  // the ridge
    }

    house.noInterior = 1;  // a shell only: one box per part, no roof facets
    const std::vector<FarFacet> shell = BuildFarDetailBoxes(house);
    // Each shell part is a plain box of ten facets, so any roof facet would break the product.
    EXPECT_EQ(shell.size(), house.ShellParts().size() * 10);
}

}  // namespace
}  // namespace vantrel
