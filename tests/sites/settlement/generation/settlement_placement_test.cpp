/*
 * Pins down which building plots a settlement accepts and what is recorded once a building is
 * added, mostly by trying pairs of values just inside and just outside a limit. OneSettlement
 * makes a world with a single settlement, Candidate describes a footprint by its offset from the
 * centre, and IsBuildingPlotFree judges it through a PlacementContext without adding it.
 * AddBuilding and the city wall calls store pieces in the world, so later expectations in a test
 * depend on what its earlier lines added. The last two tests cover wooden decks and organisation
 * hashes, which involve no plot check.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "sites/settlement/generation/settlement_placement.h"
#include "tests/sites/settlement_fixture.h"

namespace vantrel {
namespace {

using testing::At;

// A hand-made world holding one settlement of the given kind at (1000, -2000).
SettlementWorld OneSettlement(int32_t siteKind, uint64_t factionId = 0) {
    SettlementWorld world;
    Settlement settlement;
    settlement.seed = 777;
    settlement.name = "Testmoor";
    settlement.siteKind = siteKind;
    settlement.centre = At(1000.0, -2000.0);
    settlement.plateauHeight = 10.0f;
    settlement.factionId = factionId;
    // A faction owns its settlement under its own id, 999 in the identity test; without one the
    // organisation is 55, which the guild hall there must inherit.
    settlement.organisationId = factionId != 0 ? factionId : 55;
    if (siteKind == kSiteCity) {
        // Both radii are world units with the city scale already applied: 184 and 23 times
        // 0.70711.
        settlement.radius = 130.10765f;
        settlement.squareRadius = 16.263456f;
    }
    world.settlements.push_back(settlement);
    return world;
}

// The offsets are plain world units, so a city does not scale them. Kind and rotation keep their
// defaults, a house with its door toward -z, and the inn and farm field checks rely on that.
SettlementBuilding Candidate(const Settlement& s, double dx, double dz, float width, float depth) {
    SettlementBuilding b;
    b.position = At(s.centre.WorldX() + dx, s.centre.WorldZ() + dz, s.plateauHeight);
    b.width = width;
    b.depth = depth;
    return b;
}

TEST(SettlementPlacement, FramePointScalesInCities) {
    SettlementWorld city = OneSettlement(kSiteCity);
    // City frame units shrink by about 0.70711, so 120 lands 84.85281 from the centre, at the
    // plateau's height.
    const WorldPosition edge = SettlementFramePoint(city.settlements[0], 120.0, -120.0);
    EXPECT_NEAR(edge.WorldX() - 1000.0, 84.85281, 1e-4);
    EXPECT_NEAR(edge.WorldZ() + 2000.0, -84.85281, 1e-4);
    EXPECT_FLOAT_EQ(edge.localY, 10.0f);
    SettlementWorld village = OneSettlement(kSiteVillage);
    // A village has no such scale: 30 stays 30.
    EXPECT_NEAR(SettlementFramePoint(village.settlements[0], 30.0, 0.0).WorldX(), 1030.0, 1e-4);
}

TEST(SettlementPlacement, FacingRules) {
    // The door turns toward the centre along the axis with the larger offset. At (1, 5) that is z,
    // and the centre lies toward -z, which is rotation 0; 90 faces -x, 180 faces +z and 270 faces
    // +x.
    EXPECT_EQ(FacingCentreRotation(1, 5), 0.0f);
    EXPECT_EQ(FacingCentreRotation(1, -5), 180.0f);
    EXPECT_EQ(FacingCentreRotation(5, 5), 90.0f);  // ties go to the x rule
    EXPECT_EQ(FacingCentreRotation(-5, 1), 270.0f);
    // The nearest 48-unit street line: x = 48 is 2 away, z = 0 is 20 away.
    EXPECT_EQ(FacingStreetGridRotation(50, 20), 90.0f);
    // The line x = 48 is still the nearest, but now on the +x side, so the door turns the other
    // way.
    EXPECT_EQ(FacingStreetGridRotation(46, 20), 270.0f);
    // Here z = 48 is 2 away and x = 0 is 20 away, so the door faces along z.
    EXPECT_EQ(FacingStreetGridRotation(20, 50), 0.0f);
    EXPECT_EQ(FacingStreetGridRotation(20, -50), 180.0f);
}

TEST(SettlementPlacement, PlotBoundsSquareAndNeighbours) {
    SettlementWorld world = OneSettlement(kSiteCity);
    const Settlement& city = world.settlements[0];
    const std::vector<StreetSegment> roads;
    const PlacementContext context{world, city, roads};
    // The footprint's outer edge decides, not its centre: 75.85 + 5 = 80.85 still fits and 80.86
    // does not. The same limit holds toward -z.
    EXPECT_TRUE(IsBuildingPlotFree(context, Candidate(city, 75.85, 30, 10, 10)));
    EXPECT_FALSE(IsBuildingPlotFree(context, Candidate(city, 75.86, 30, 10, 10)));
    EXPECT_FALSE(IsBuildingPlotFree(context, Candidate(city, 30, -75.86, 10, 10)));
    // The square: the footprint's nearest point must be at least 16.26 away.
    EXPECT_FALSE(IsBuildingPlotFree(context, Candidate(city, 20, 0, 10, 10)));
    // The near edge is at 21.3 - 5 = 16.3, just outside the square; from 20 it was at 15.
    EXPECT_TRUE(IsBuildingPlotFree(context, Candidate(city, 21.3, 0, 10, 10)));

    SettlementWorld::InnWish inn;
    // The context above sees the live world, so this building counts in the following checks
    // without a new context.
    world.AddBuilding(0, Candidate(city, 40, 40, 10, 10), inn);
    // A city keeps 2 between buildings (strictly): 11.99 apart is too close, 12 is not.
    EXPECT_FALSE(IsBuildingPlotFree(context, Candidate(city, 51.99, 40, 10, 10)));
    EXPECT_TRUE(IsBuildingPlotFree(context, Candidate(city, 52, 40, 10, 10)));

    // Streets keep width/2 + 0.25, nearby roads width/2 + 1.
    world.settlements[0].streets.push_back({At(1000 - 80, -2000 - 40), At(1000 + 80, -2000 - 40), 4.0f});
    // The street's margin reaches 2 + 0.25 from z = -40, to -37.75. This plot's edge at -37.8
    // intrudes; the next one's at -37.7 does not.
    EXPECT_FALSE(IsBuildingPlotFree(context, Candidate(city, 40, -32.8, 10, 10)));
    EXPECT_TRUE(IsBuildingPlotFree(context, Candidate(city, 40, -32.7, 10, 10)));
    // Roads reach the check through the context rather than the settlement, hence a second
    // context. The margin begins at 70 - (4 + 1) = 65, between the plot edges 65.1 and 64.9.
    const std::vector<StreetSegment> road{{At(1000 - 80, -2000 + 70), At(1000 + 80, -2000 + 70), 8.0f}};
    const PlacementContext withRoad{world, city, road};
    EXPECT_FALSE(IsBuildingPlotFree(withRoad, Candidate(city, -40, 60.1, 10, 10)));
    EXPECT_TRUE(IsBuildingPlotFree(withRoad, Candidate(city, -40, 59.9, 10, 10)));
}

TEST(SettlementPlacement, VillagePlotsStayInsideTheDisc) {
    SettlementWorld world = OneSettlement(kSiteVillage);
    const Settlement& village = world.settlements[0];
    const std::vector<StreetSegment> roads;
    const PlacementContext context{world, village, roads};
    // The far corner must stay within 72 - 12 = 60: hypot(41, 42) = 58.7, hypot(42, 43) = 60.1.
    EXPECT_TRUE(IsBuildingPlotFree(context, Candidate(village, 37, 37, 8, 10)));
    EXPECT_FALSE(IsBuildingPlotFree(context, Candidate(village, 38, 38, 8, 10)));
    // A farm field keeps 2.5 and keeps clear of the door approach.
    world.settlements[0].farmFields.push_back({At(1000 - 30, -2000), 10.0f, 10.0f, 1});
    EXPECT_FALSE(IsBuildingPlotFree(context, Candidate(village, -30, 12.4, 8, 10)));  // 2.4 apart
    SettlementBuilding facingField = Candidate(village, -30, 14.0, 8, 10);  // 4 apart, door toward the field
    EXPECT_FALSE(IsBuildingPlotFree(context, facingField));
    // The plot stays where it is, so the refusal above came from the door approach and not from
    // the distance.
    facingField.rotation = 180.0f;  // door toward +z
    EXPECT_TRUE(IsBuildingPlotFree(context, facingField));
}

TEST(SettlementPlacement, AddBuildingIdentityAndOrganisations) {
    SettlementWorld world = OneSettlement(kSiteVillage);
    SettlementWorld::InnWish inn;
    const Settlement& s = world.settlements[0];
    SettlementBuilding guild = Candidate(s, 30, 0, 10, 10);
    guild.kind = kBuildingGuildHall;
    const uint64_t first = world.AddBuilding(0, guild, inn);
    // The id mixes the settlement's seed, 777, with the building's number within the settlement,
    // counted from 1.
    EXPECT_EQ(world.buildings[first].id, HashMix64(1 ^ 777));
    EXPECT_EQ(world.buildings[first].organisationId, 55u);  // no faction: no own organisation
    EXPECT_TRUE(world.organisations.empty());
    // Comparing addresses shows that the lookup returns the stored building itself, not a copy.
    EXPECT_EQ(world.FindBuilding(world.buildings[first].id), &world.buildings[first]);

    SettlementWorld ruled = OneSettlement(kSiteVillage, 999);
    ruled.organisations[999] = Organisation{999, "Faction", 0, 0, kOrganisationCity, 4};
    ruled.organisations[999].factionIndex = 4;
    SettlementBuilding temple = Candidate(ruled.settlements[0], 30, 0, 10, 10);
    temple.kind = kBuildingTemple;
    const uint64_t t = ruled.AddBuilding(0, temple, inn);
    // Under a faction the temple gets an organisation of its own. Its id is derived from the
    // building's id, so the same building leads to the same organisation.
    const uint64_t org = HashMix64(ruled.buildings[t].id ^ TagValue("SUBFACT2"));
    EXPECT_EQ(ruled.buildings[t].organisationId, org);
    // Must stop the test on failure, because reading a missing key with [] would insert an empty
    // entry.
    ASSERT_TRUE(ruled.organisations.contains(org));
    EXPECT_EQ(ruled.organisations[org].name, "Testmoor Temple");
    EXPECT_EQ(ruled.organisations[org].kind, kOrganisationTemple);
    EXPECT_EQ(ruled.organisations[org].parent, 999u);

    // The next building would get the same id if the count went back: a clash throws.
    world.settlements[0].buildingIndices.clear();
    // With no indices left the count starts at 1 again, giving HashMix64(1 ^ 777), the id the
    // guild hall still holds.
    try {
        world.AddBuilding(0, Candidate(s, -30, 0, 10, 10), inn);
        FAIL() << "expected a duplicate identity";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Duplicate settlement identity");
    }
}

TEST(SettlementPlacement, InnWishSkipsWallPieces) {
    SettlementWorld world = OneSettlement(kSiteCity);
    // One wish is passed through all the calls and carries the state between them: wall pieces
    // leave it open, the first ordinary building uses it up by becoming the inn, and the next
    // stays a house.
    SettlementWorld::InnWish inn{true, false};
    world.AddCityWallTower(0, 122, 122, 8.0f, inn);
    world.AddCityWallSegment(0, 0, 0, 60, inn);
    EXPECT_EQ(world.buildings[0].kind, kBuildingCastle);
    EXPECT_EQ(world.buildings[1].kind, kBuildingCastle);
    EXPECT_FALSE(inn.promoted);
    world.AddBuilding(0, Candidate(world.settlements[0], 40, 40, 8, 8), inn);
    EXPECT_EQ(world.buildings[2].kind, kBuildingInn);
    world.AddBuilding(0, Candidate(world.settlements[0], -40, 40, 8, 8), inn);
    EXPECT_EQ(world.buildings[3].kind, kBuildingHouse);
}

TEST(SettlementPlacement, WallPiecesAndGateTower) {
    SettlementWorld world = OneSettlement(kSiteCity);
    SettlementWorld::InnWish inn;
    // The last two numbers are steps along the side, 60 for its whole length of 240 frame units,
    // so one step is 4. Stopping at 25 and resuming at 35 leaves the gate open.
    world.AddCityWallSegment(0, 2, 0, 25, inn);   // -z side, west of the gate
    world.AddCityWallSegment(0, 2, 35, 60, inn);  // east of the gate
    world.AddCityWallSegment(0, 1, 0, 60, inn);   // +x side
    const SettlementBuilding& west = world.buildings[0];
    const SettlementBuilding& east = world.buildings[1];
    const double westEnd = west.position.WorldX() + west.width / 2.0 - 1000.0;
    const double eastStart = east.position.WorldX() - east.width / 2.0 - 1000.0;
    // Ten steps of 4 are 40 frame units, and 40 * 0.70711 = 28.28.
    EXPECT_NEAR(eastStart - westEnd, 28.28, 0.01);
    EXPECT_NEAR(west.position.WorldZ() + 2000.0, -121 * kCityFrameScale, 1e-4);
    EXPECT_FLOAT_EQ(west.depth, 4.0f);
    EXPECT_FLOAT_EQ(west.height, 7.0f);
    const SettlementBuilding& side = world.buildings[2];
    // This side runs along z, so width is the wall's thickness and depth its length, the reverse
    // of the pieces on the -z side.
    EXPECT_FLOAT_EQ(side.width, 4.0f);
    EXPECT_NEAR(side.depth, 240 * kCityFrameScale, 1e-3);
    EXPECT_TRUE(side.noInterior);

    // Tower positions are frame units; dividing by the scale puts the tower exactly 16 world units
    // from the gate's middle. Being 7 wide it spans 12.5 to 19.5 and so covers the wall's end at
    // 14.14.
    world.AddCityWallTower(0, -16 / kCityFrameScale, -121, 7.0f, inn);
    world.AddCityWallTower(0, 16 / kCityFrameScale, -121, 7.0f, inn);
    // Just one tower of the pair, the one on the -x side, carries the gate style.
    EXPECT_EQ(world.buildings[3].style, kGateTowerStyle);
    EXPECT_EQ(world.buildings[4].style, 0);
    EXPECT_TRUE(world.buildings[3].raisedFoundation);
    EXPECT_FLOAT_EQ(world.buildings[3].height, 11.0f);
    EXPECT_FLOAT_EQ(world.buildings[3].roofHeight, 0.0f);
}

TEST(SettlementPlacement, DeckPostsReachBelowTheWater) {
    SettlementWorld world = OneSettlement(kSiteVillage);
    // With the plateau at 0 the heights below can be read directly as offsets from it.
    world.settlements[0].plateauHeight = 0.0f;
    world.settlements[0].waterfrontSide = -1;
    world.AddWoodenDeck(0, 3.0, 70.0, 5.0, 8.0, [](const WorldPosition&) { return -2.0f; });
    ASSERT_EQ(world.pierBoxes.size(), 3u);
    const StaticBox& deck = world.pierBoxes[0];
    EXPECT_NEAR(deck.centre.WorldX(), 1003.0, 1e-4);
    EXPECT_NEAR(deck.centre.WorldZ(), -2070.0, 1e-4);  // toward the water at -z
    EXPECT_FLOAT_EQ(deck.centre.localY, -0.17f);
    EXPECT_EQ(deck.material, "wood");
    for (int i = 1; i <= 2; ++i) {
        const StaticBox& post = world.pierBoxes[static_cast<size_t>(i)];
        // Half the post's height below its centre is its foot, which must end well under the
        // ground at -2.
        EXPECT_NEAR(post.centre.localY - post.size.y / 2.0f, -4.5f - 0.02f, 1e-5);
        // The absolute value accepts the two posts in either order.
        EXPECT_NEAR(std::fabs(post.centre.WorldX() - 1003.0), 2.2, 1e-4);
    }
}

TEST(Organisations, PairHashAndShadowOrder) {
    // A faction index of -1 yields 0 instead of a hash.
    EXPECT_EQ(OrganisationPairHash(42, -1), 0u);
    EXPECT_EQ(OrganisationPairHash(42, 3), HashMix64(42 ^ 3 ^ TagValue("FACTION2")));
    // Setting the lowest bit makes the identity odd, so it can never be 0.
    EXPECT_EQ(ShadowOrderIdentity(42), HashMix64(42 ^ TagValue("SHADOWOR")) | 1);
    EXPECT_EQ(ShadowOrderIdentity(42) & 1, 1u);
}

}  // namespace
}  // namespace vantrel
