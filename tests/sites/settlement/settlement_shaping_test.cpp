#include <gtest/gtest.h>

#include <cmath>

#include "tests/sites/settlement_fixture.h"

namespace vantrel {
namespace {

using testing::At;

Settlement Village(double x, double z, float plateau) {
    Settlement s;
    s.siteKind = kSiteVillage;
    s.centre = At(x, z);
    s.plateauHeight = plateau;
    return s;  // radius 72, falloff 72
}

TEST(SettlementShaping, PlateauAndFalloff) {
    SettlementWorld world;
    world.settlements.push_back(Village(0, 0, 10));
    world.IndexTiles();
    float plateau = -1;
    EXPECT_FLOAT_EQ(world.ClearingWeight(At(50, 50), &plateau), 1.0f);
    EXPECT_FLOAT_EQ(plateau, 10.0f);
    EXPECT_FLOAT_EQ(world.ShapedHeightAt(At(50, 50), 31.0f), 10.0f);
    // Half way through the falloff: smoothstep(0.5) = 0.5.
    EXPECT_NEAR(world.ShapedHeightAt(At(108, 0), 30.0f), 20.0f, 1e-4);
    // At radius + falloff the weight is 0 and the ground is natural.
    plateau = -1;
    EXPECT_FLOAT_EQ(world.ClearingWeight(At(144, 0), &plateau), 0.0f);
    EXPECT_FLOAT_EQ(world.ShapedHeightAt(At(144, 0), 30.0f), 30.0f);
    EXPECT_FLOAT_EQ(world.ShapedHeightAt(At(5000, 0), 30.0f), 30.0f);  // no settlement's tile
    // Without detailed shaping the refinement changes nothing.
    EXPECT_FLOAT_EQ(world.RefineShapedHeight(At(50, 50), 7.0f), 7.0f);
}

TEST(SettlementShaping, OverlapsBlendTowardTheWeightedMean) {
    SettlementWorld world;
    world.settlements.push_back(Village(0, 0, 10));
    world.settlements.push_back(Village(216, 0, 20));
    world.IndexTiles();
    float plateau = 0;
    // 36 into each falloff: both weights are 0.5, the target is their mean.
    EXPECT_NEAR(world.ClearingWeight(At(108, 0), &plateau), 0.5f, 1e-6);
    EXPECT_NEAR(plateau, 15.0f, 1e-4);
}

TEST(SettlementShaping, WaterSideIsLeftAlone) {
    SettlementWorld world;
    Settlement shore = Village(0, 0, 0);
    shore.waterfrontSide = 1;
    world.settlements.push_back(shore);
    world.IndexTiles();
    EXPECT_FLOAT_EQ(world.ClearingWeight(At(0, 70), nullptr), 0.0f);
    EXPECT_FLOAT_EQ(world.ClearingWeight(At(0, -70), nullptr), 1.0f);
    // Versions 1 to 3 slope the shore down toward the water, never up.
    const float slope = world.ShapedHeightAt(At(0, 80), 3.0f);
    EXPECT_LT(slope, 3.0f);
    EXPECT_FLOAT_EQ(world.ShapedHeightAt(At(0, 80), -9.0f), -9.0f);
}

TEST(SettlementShaping, BuildingPadsWithDetailedShaping) {
    SettlementWorld world;
    world.detailedShaping = true;
    world.settlements.push_back(Village(0, 0, 10));
    SettlementBuilding house;
    house.position = At(20, 0, 10.0f);
    house.width = 8;
    house.depth = 10;
    SettlementWorld::InnWish inn;
    world.AddBuilding(0, house, inn);
    world.IndexTiles();
    EXPECT_FLOAT_EQ(world.RefineShapedHeight(At(20, 12), 4.0f), 10.0f);   // within 12 of the pad
    EXPECT_FLOAT_EQ(world.RefineShapedHeight(At(20, 40), 4.0f), 4.0f);    // beyond 24
    const float fading = world.RefineShapedHeight(At(20, 23.3), 4.0f);     // 18 out: half way
    EXPECT_NEAR(fading, 7.0f, 1e-3);
}

}  // namespace
}  // namespace vantrel
