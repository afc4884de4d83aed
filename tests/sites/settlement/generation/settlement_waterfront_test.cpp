#include <gtest/gtest.h>

#include <cmath>

#include "tests/sites/settlement_fixture.h"

namespace vantrel {
namespace {

using testing::Site;

// A harbour city and a fishing village on a coast with the sea north of
// z = 2100 (the +z side), at macro version `version`.
SettlementWorldInput Coast(int32_t version) {
    SettlementWorldInput input;
    input.seed = 31337;
    input.version = version;
    input.sampleHeight = [](const WorldPosition& p) { return p.WorldZ() > 2100.0 ? -6.0f : 9.0f; };
    input.sites.push_back(Site(1, kSiteCity, 0, 2000, "Saltgate", -1, 0, +1));
    input.sites.push_back(Site(2, kSiteVillage, 700, 2040, "Nets", 0, 0, +1));
    input.sites.push_back(Site(3, kSiteVillage, -700, 1500, "Dryside", 0, 0, +1));  // no sea within reach
    return input;
}

int CountWallSides(const SettlementWorld& world, const Settlement& city, int32_t* gateTowers) {
    int sides[4] = {};
    *gateTowers = 0;
    for (uint64_t i : city.buildingIndices) {
        const SettlementBuilding& b = world.buildings[i];
        if (b.HasInterior()) continue;
        const double dx = b.position.WorldX() - city.centre.WorldX();
        const double dz = b.position.WorldZ() - city.centre.WorldZ();
        if (b.raisedFoundation) {
            if (b.width == 7.0f) ++*gateTowers;
            continue;
        }
        if (std::fabs(dx) > 80.0) ++sides[dx < 0 ? 0 : 1];
        if (std::fabs(dz) > 80.0) ++sides[dz < 0 ? 2 : 3];
    }
    return (sides[0] > 0) + (sides[1] > 0) + (sides[2] > 0) + (sides[3] > 0);
}

TEST(Waterfronts, DetailedShapingFindsParcelsAndKeepsTheHarbourLane) {
    const SettlementWorld world(Coast(5));
    const Settlement& city = world.settlements[0];
    const Settlement& village = world.settlements[1];
    EXPECT_FLOAT_EQ(city.plateauHeight, 0.0f);
    EXPECT_NEAR(city.waterfrontParcelDistance, kCityHalfExtent + 56.0, 1e-3);
    EXPECT_FLOAT_EQ(village.waterfrontParcelDistance, 116.0f);
    ASSERT_EQ(world.warnings.size(), 1u);
    EXPECT_EQ(world.warnings[0], "No navigable waterfront parcel at Dryside");
    int32_t gateTowers = 0;
    EXPECT_EQ(CountWallSides(world, city, &gateTowers), 4);
    EXPECT_EQ(gateTowers, 4);
    // No building blocks the lane from the town to its harbour.
    for (const Settlement* s : {&city, &village}) {
        const double along = s->IsCity() ? kCityHalfExtent : 60.0;
        const WorldPosition from = PositionAtWorld(s->centre.WorldX(), s->centre.WorldZ() + along - 12.0, 0.0f);
        const WorldPosition to =
            PositionAtWorld(s->centre.WorldX(), s->centre.WorldZ() + s->waterfrontParcelDistance + 80.0, 0.0f);
        for (uint64_t i : s->buildingIndices) {
            const SettlementBuilding& b = world.buildings[i];
            if (b.HasInterior()) {
                EXPECT_FALSE(b.SegmentCrossesFootprint(from, to, 10.0)) << s->name << " building " << i;
            }
        }
    }
    EXPECT_TRUE(world.IsOnQuayOrPier(PositionAtWorld(0, 2000 + kCityHalfExtent + 2, 0), 0.0f));
    EXPECT_TRUE(world.IsOnQuayOrPier(PositionAtWorld(56, 2000 + 150, 0), 0.0f));
}

TEST(Waterfronts, QuaysPiersBoatsAndPorts) {
    const SettlementWorld world(Coast(3));
    const Settlement& city = world.settlements[0];
    EXPECT_TRUE(world.warnings.empty());  // no parcel scan below version 4
    EXPECT_FLOAT_EQ(city.waterfrontParcelDistance, 0.0f);
    int32_t gateTowers = 0;
    EXPECT_EQ(CountWallSides(world, city, &gateTowers), 3);  // open to the water
    EXPECT_EQ(gateTowers, 2);
    // City quay: -80..80 widened to the corner towers (82.27): 21 sections;
    // piers: 3 x 12 sections; each with two posts. Villages: 3 + 12 sections.
    const size_t citySections = 21 + 36;
    const size_t villageSections = 3 + 12;
    EXPECT_EQ(world.pierBoxes.size(), 3 * (citySections + 2 * villageSections));
    int cityBoats = 0;
    for (const BoatMooring& boat : world.boatMoorings) {
        EXPECT_FLOAT_EQ(boat.position.localY, -2.5f);
        EXPECT_FLOAT_EQ(boat.yaw, 0.0f);
        if (std::fabs(boat.position.WorldX()) < 100.0) {
            ++cityBoats;
            EXPECT_FLOAT_EQ(boat.length, 8.0f);
        }
    }
    EXPECT_EQ(cityBoats, 12);
    int ports = 0;
    for (const TravelStop& stop : world.travelStops) {
        if (!stop.port) {
            EXPECT_LT(stop.pad.WorldZ(), 2000.0);  // carriages wait on the land side
            EXPECT_FLOAT_EQ(stop.yaw, 0.0f);
            continue;
        }
        ++ports;
        EXPECT_EQ(stop.id & 1, 1u);
    }
    EXPECT_EQ(ports, 2);  // the city and the fishing village; Dryside's boats are too far
}

}  // namespace
}  // namespace vantrel
