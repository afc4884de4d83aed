#include "sites/settlement/generation/settlement_ground_shaping.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/sites/building_fixtures.h"
#include "tests/sites/settlement_fixtures.h"

namespace vantrel {
namespace {

using testing::MakeBuilding;
using testing::MakeSettlement;
using testing::PlaceBuilding;

WorldPosition ShapingAt(double x, double z) { return PositionAtWorld(x, z, 0.0f); }

double Smooth(double t) {
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

TEST(SettlementGroundShaping, ClearingWeightAndShapedHeight) {
    SettlementWorld world;
    world.settlements.push_back(MakeSettlement(kSiteVillage, 0.0, 0.0, 10.0f));      // radius 72, falloff 72
    world.settlements.push_back(MakeSettlement(kSiteVillage, 200.0, 0.0, 30.0f));    // overlaps the first's falloff
    Settlement shore = MakeSettlement(kSiteVillage, 0.0, 2000.0, 0.0f);
    shore.waterfrontSide = 1;
    world.settlements.push_back(shore);
    world.IndexTiles();

    // Inside a disc: exactly the plateau (no pads or waterfronts there).
    EXPECT_EQ(world.ShapedHeightAt(ShapingAt(30.0, 20.0), 55.5f), 10.0f);
    // Exactly radius + falloff away from the only settlement: untouched.
    float plateau = -99.0f;
    EXPECT_EQ(world.ClearingWeight(ShapingAt(-144.0, 0.0), &plateau), 0.0f);
    EXPECT_EQ(world.ShapedHeightAt(ShapingAt(-144.0, 0.0), 55.5f), 55.5f);
    // No settlement registered for the tile: weight 0, out value untouched.
    plateau = -99.0f;
    EXPECT_EQ(world.ClearingWeight(ShapingAt(5000.0, 5000.0), &plateau), 0.0f);
    EXPECT_EQ(plateau, -99.0f);
    // Between the two: the larger weight, toward the weighted mean.
    const double wa = Smooth((72.0 + 72.0 - 100.0) / 72.0);
    const double wb = Smooth((72.0 + 72.0 - 100.0) / 72.0);
    const double wa2 = Smooth((144.0 - 90.0) / 72.0);
    const double wb2 = Smooth((144.0 - 110.0) / 72.0);
    EXPECT_NEAR(world.ClearingWeight(ShapingAt(100.0, 0.0), &plateau), std::max(wa, wb), 1e-6);
    EXPECT_NEAR(plateau, 20.0, 1e-5);
    EXPECT_NEAR(world.ClearingWeight(ShapingAt(90.0, 0.0), &plateau), wa2, 1e-6);
    EXPECT_NEAR(plateau, (10.0 * wa2 + 30.0 * wb2) / (wa2 + wb2), 1e-4);
    // The water side of a waterfront village is not cleared beyond 64 along.
    EXPECT_EQ(world.ClearingWeight(ShapingAt(0.0, 2070.0), nullptr), 0.0f);
    EXPECT_EQ(world.ClearingWeight(ShapingAt(0.0, 1930.0), nullptr), 1.0f);
}

TEST(SettlementGroundShaping, StableRectangleIsCleared) {
    SettlementWorld world;
    world.settlements.push_back(MakeSettlement(kSiteCity, 0.0, 0.0, 12.0f));
    SettlementBuilding stable = MakeBuilding(kBuildingShop, 0, 10.0f, 8.0f, 1);
    stable.paddockCentre = PositionAtWorld(14.0, -150.0, 12.0f);
    stable.paddockWidth = 12.0f;
    stable.paddockDepth = 10.0f;
    world.settlements[0].stableIndex = static_cast<int32_t>(PlaceBuilding(world, 0, stable, 0.0, -150.0));
    world.IndexTiles();
    // Beyond the disc (radius 130.1) but on the stable's grown rectangle.
    float plateau = 0.0f;
    EXPECT_EQ(world.ClearingWeight(ShapingAt(24.0, -159.0), &plateau), 1.0f);
    EXPECT_EQ(plateau, 12.0f);
    // 8 beyond the grown rectangle (x 25 + 8): the stable's fade, or the disc's if larger.
    const double disc = Smooth((79.19596 + 130.10765 - std::hypot(33.0, 150.0)) / 79.19596);
    EXPECT_NEAR(world.ClearingWeight(ShapingAt(33.0, -150.0), nullptr), std::max(Smooth(0.5), disc), 1e-6);
}

TEST(SettlementGroundShaping, WaterfrontSlopeAndCarriagePadWithoutDetailedShaping) {
    SettlementWorld world;
    Settlement shore = MakeSettlement(kSiteVillage, 0.0, 0.0, 6.0f);
    shore.waterfrontSide = -1;
    world.settlements.push_back(shore);
    TravelStop stop;
    stop.pad = PositionAtWorld(140.0, 100.0, 7.5f);  // on the village's tiles, past its falloff
    world.travelStops.push_back(stop);
    world.IndexTiles();
    // 20 beyond the waterfront edge (60) toward -z, on the axis: the water
    // side is not cleared (80 along > 64) and the slope target bottoms out
    // at plateau - 4.5.
    EXPECT_FLOAT_EQ(world.ShapedHeightAt(ShapingAt(0.0, -80.0), 3.0f), 1.5f);
    // Half way down the band's fade (u = 84): 4 along, 4 below the plateau.
    EXPECT_NEAR(world.ShapedHeightAt(ShapingAt(0.0, -144.0), 3.0f), 3.0 + Smooth(0.5) * (1.5 - 3.0), 1e-5);
    // The slope only lowers: ground already below the target stays.
    EXPECT_EQ(world.ShapedHeightAt(ShapingAt(0.0, -80.0), -1.0f), -1.0f);
    // Carriage pad: full in the middle, fading over the last 2 units.
    EXPECT_EQ(world.ShapedHeightAt(ShapingAt(143.0, 108.0), 40.0f), 7.5f);
    EXPECT_NEAR(world.ShapedHeightAt(ShapingAt(147.0, 100.0), 40.0f), 40.0 + Smooth(0.5) * (7.5 - 40.0), 1e-4);
    EXPECT_EQ(world.ShapedHeightAt(ShapingAt(148.0, 100.0), 40.0f), 40.0f);
}

TEST(SettlementGroundShaping, RefinedPadsAndHarbourChannel) {
    SettlementWorld world;
    world.detailedShaping = true;
    Settlement harbour = MakeSettlement(kSiteVillage, 0.0, 0.0, 4.0f);
    harbour.waterfrontSide = 1;
    harbour.waterfrontParcelDistance = 140.0f;
    world.settlements.push_back(harbour);
    SettlementBuilding house = MakeBuilding(kBuildingHouse, 0, 8.0f, 10.0f, 1);
    house.rotation = 90.0f;
    PlaceBuilding(world, 0, house, -40.0, -20.0);
    world.buildings.back().position.localY = 5.0f;
    world.IndexTiles();

    // Within 12 of the house's grown footprint (10 along x, 8 along z): its floor.
    EXPECT_EQ(world.RefineShapedHeight(ShapingAt(-40.0 + 5.3 + 11.0, -20.0), 1.0f), 5.0f);
    EXPECT_NEAR(world.RefineShapedHeight(ShapingAt(-40.0, -20.0 - 4.3 - 18.0), 1.0f), 1.0 + Smooth(0.5) * 4.0, 1e-5);
    EXPECT_EQ(world.RefineShapedHeight(ShapingAt(-40.0, -20.0 - 4.3 - 24.5), 1.0f), 1.0f);
    // The harbour channel reaches -5 at the parcel; the ramp levels the quay.
    EXPECT_EQ(world.RefineShapedHeight(ShapingAt(0.0, 140.0), 3.0f), -5.0f);
    EXPECT_EQ(world.RefineShapedHeight(ShapingAt(0.0, 70.0), 1.0f), 4.0f);
    // Unchanged where no settlement reaches, or without detailed shaping.
    EXPECT_EQ(world.RefineShapedHeight(ShapingAt(4000.0, 0.0), 3.0f), 3.0f);
    world.detailedShaping = false;
    EXPECT_EQ(world.RefineShapedHeight(ShapingAt(0.0, 140.0), 3.0f), 3.0f);
}

TEST(SettlementGroundShaping, FoundationsAndPierPosts) {
    SettlementWorld world;
    world.detailedShaping = true;
    world.settlements.push_back(MakeSettlement(kSiteCity, 0.0, 0.0, 10.0f));
    SettlementBuilding tower = MakeBuilding(kBuildingCastle, 0, 6.0f, 6.0f, 1);
    tower.noInterior = 1;
    tower.raisedFoundation = 1;
    PlaceBuilding(world, 0, tower, 80.0, 80.0);   // flat ground at floor height
    PlaceBuilding(world, 0, tower, -80.0, 80.0);  // ground above the floor
    PlaceBuilding(world, 0, tower, 80.0, -80.0);  // a ditch 3 below on one corner
    StaticBox deck;
    deck.centre = PositionAtWorld(0.0, 90.0, 12.15f);
    deck.size = {3.0f, 0.3f, 8.0f};
    world.pierBoxes = {deck, deck, deck};
    world.pierBoxes[1].centre = PositionAtWorld(-1.2, 90.0, 0.0f);
    world.pierBoxes[2].centre = PositionAtWorld(1.2, 90.0, 0.0f);
    world.IndexTiles();

    SettlementTerrainQueries terrain;
    terrain.groundHeight = [](const WorldPosition& p) {
        const double x = p.WorldX(), z = p.WorldZ();
        if (x < 0.0 && z > 60.0) return 30.0f;                         // the high tower and the first post
        if (x > 82.0 && z < -82.0) return 7.0f;                        // the ditch
        return 10.0f;
    };
    terrain.roadKindAt = [](const WorldPosition&, bool, float) { return 0; };
    FitFoundationsToTerrain(world, terrain);
    EXPECT_FLOAT_EQ(world.buildings[0].foundationDepth, 1.0f);
    EXPECT_FLOAT_EQ(world.buildings[1].foundationDepth, 1.0f);  // the lowest sample starts at the floor
    EXPECT_FLOAT_EQ(world.buildings[2].foundationDepth, 4.0f);
    // Deck underside at 12: the post on high ground still ends 0.2 below it,
    // the other reaches 0.5 into the ground.
    EXPECT_NEAR(world.pierBoxes[1].size.y, 0.2f, 1e-5f);
    EXPECT_NEAR(world.pierBoxes[1].centre.localY, 11.9f, 1e-5f);
    EXPECT_NEAR(world.pierBoxes[2].size.y, 2.5f, 1e-5f);
    EXPECT_NEAR(world.pierBoxes[2].centre.localY, 10.75f, 1e-5f);
    EXPECT_EQ(world.pierBoxes[0].size.y, 0.3f);  // the deck itself is kept
}

}  // namespace
}  // namespace vantrel
