/*
 * Checks a building's outside: the boxes that fence a stable's paddock at several rotations, and
 * the texture names of walls and roof. Fence boxes are told apart by size alone, so the sizes here
 * must equal the fence builder's exactly.
 */
#include "sites/building/building_exterior.h"

#include <gtest/gtest.h>

#include <cmath>

#include "content/catalogue/surface_materials.h"
#include "tests/sites/building_fixtures.h"

namespace vantrel {
namespace {

using testing::MakeBuilding;

SettlementBuilding Stable(float rotation) {
    SettlementBuilding b = MakeBuilding(kBuildingShop, 0, 10.0f, 8.0f, 1);
    b.shopKind = kShopHorseStable;
    b.rotation = rotation;
    b.paddockWidth = 12.0f;
    b.paddockDepth = 10.0f;
    return b;
}

TEST(PaddockFence, RailsPostsAndGateSide) {
    EXPECT_TRUE(PaddockFenceParts(MakeBuilding(kBuildingHouse, 0, 8.0f, 10.0f, 1)).empty());
    // 540 covers a rotation beyond a full turn: fmod reduces it to 180, so its gate must be on the
    // flipped side too.
    for (float rotation : {0.0f, 90.0f, 180.0f, 270.0f, 540.0f}) {
        SCOPED_TRACE(rotation);
        const auto parts = PaddockFenceParts(Stable(rotation));
        // Ten rails (two per side, the front in two pieces) and 17 posts.
        ASSERT_EQ(parts.size(), 27u);
        const bool flipped = std::fmod(rotation, 360.0f) == 180.0f;
        // The paddock is 10 deep, so its edges lie at z 5 and -5; of these rotations only the half
        // turns put the gate at 5.
        const float gateZ = flipped ? 5.0f : -5.0f;
        int gateRails = 0;
        for (const ShellBox& box : parts) {
            const bool rail = box.sizeY == 0.16f;
            if (rail && std::fabs(box.centreZ - gateZ) < 1e-5f && box.sizeX < 12.0f) {
                ++gateRails;
                // Nothing spans the 4-unit gate in the middle.
                EXPECT_GE(std::fabs(box.centreX) - box.sizeX / 2.0f, 2.0f - 1e-5f);
            }
            if (!rail) {
                EXPECT_EQ(box.centreY, 0.7f);
                EXPECT_EQ(box.sizeY, 1.4f);
            }
        }
        // Two rails one above the other, on each side of the gate; an unbroken 12-wide rail would
        // not be counted.
        EXPECT_EQ(gateRails, 4);
    }
}

TEST(BuildingTextures, WallAndRoofComeFromTheSurfaceCatalogue) {
    SettlementBuilding guild = MakeBuilding(kBuildingGuildHall, 1, 12.0f, 10.0f, 1);
    guild.guildBranch = kGuildMages;
    guild.style = 2;
    // Filled by hand so that a mix-up of branch and style in the name functions shows.
    BuildingSurfaceKey key;
    key.kind = kBuildingGuildHall;
    key.guild_kind = kGuildMages;
    key.style_variant = 2;
    EXPECT_EQ(WallTextureName(guild), BuildingSurfaceTexture(key, "wall"));
    EXPECT_EQ(RoofTextureName(guild), BuildingSurfaceTexture(key, "roof"));
    EXPECT_NE(WallTextureName(guild), RoofTextureName(guild));
}

}  // namespace
}  // namespace vantrel
