/*
 * Checks what a journey costs, how long it takes, which options are offered and when a paid route
 * is refused. JourneyPrice and JourneySeconds depend only on mode and distance, and
 * MakeTravelQuote copies their results into a quote. PaidRouteDistance works on a small world of
 * three towns, where it either fills in a distance or gives the reason for refusing. The order of
 * its checks matters, because a request can fail several of them and only one reason is returned.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "sites/settlement/settlement_world.h"
#include "town/travel/travel_quote.h"
#include "worldgen/civilisation/world_sites.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {
namespace {

// Builds a position from its plane coordinates, which is all that road lengths need.
WorldPosition QuoteAt(double x, double z) {
    return WorldPosition::FromWorldXZ(x, z);
}

TEST(TravelQuote, PriceAndTimeByMode) {
    struct Case {
        int32_t mode;
        double distance;
        uint64_t price, seconds;
    };
    // The paid rows fit 3 gold plus 1 for each 500 units, with a minimum of 5: 10000 by carriage
    // gives 3 + 20 = 23, and 100 by boat gives 3.2, raised to 5. No journey takes less than 60
    // seconds, so walking 50, which would take 36, is raised to 60.
    const Case cases[] = {
        {kTravelWalking, 1000.0, 0, 720},
        {kTravelWalking, 50.0, 0, 60},
        {kTravelWalking, 0.0, 0, 60},
        {kTravelCarriage, 1000.0, 5, 360},
        {kTravelCarriage, 10000.0, 23, 3600},
        {kTravelBoat, 12000.0, 27, 3600},
        {kTravelBoat, 100.0, 5, 60},
        // Rounded up: 1,001 m by carriage is 5.002 gold and 360.36 s.
        {kTravelCarriage, 1001.0, 6, 361},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " over " << c.distance);
        EXPECT_EQ(JourneyPrice(c.mode, c.distance), c.price);
        EXPECT_EQ(JourneySeconds(c.mode, c.distance), c.seconds);
    }
    TravelDestination destination;
    destination.id = 41;
    destination.name = "Ashby";
    const TravelQuote quote = MakeTravelQuote(destination, kTravelCarriage, 10000.0);
    EXPECT_EQ(quote, (TravelQuote{41, kTravelCarriage, 23, 3600, 10000.0, "Ashby"}));
}

TEST(TravelQuote, ListKeepsTheThreeNearest) {
    std::vector<TravelQuote> quotes;
    const double distances[] = {900, 300, 500, 300, 1200, 100};
    // Ids fall from 60 to 55 as i rises, so the two entries at distance 300 have ids 59 and 57 and
    // arrive in the reverse of their expected order.
    for (uint64_t i = 0; i < 6; ++i) quotes.push_back({60 - i, kTravelBoat, 5, 60, distances[i], "p"});
    const std::vector<TravelQuote> nearest = NearestTravelOptions(quotes);
    ASSERT_EQ(nearest.size(), 3u);
    EXPECT_EQ(nearest[0].destinationId, 55u);
    EXPECT_EQ(nearest[1].destinationId, 57u);  // equal distances: the smaller id first
    EXPECT_EQ(nearest[2].destinationId, 59u);
    EXPECT_TRUE(NearestTravelOptions({}).empty());
}

// Three settlements: 0 and 1 joined by a road with carriage stops and ports,
// 2 reached by no road, with a port.
class PaidRouteTest : public ::testing::Test {
protected:
    PaidRouteTest() : world_(11, 5, true), sites_(world_, CivilisationCounts{}) {
        // Sites and settlements are added in pairs, so the same index means the same town in both.
        for (int i = 0; i < 3; ++i) {
            Settlement s;
            s.name = "Town" + std::to_string(i);
            settlements_.settlements.push_back(s);
            sites_.sites.push_back(WorldSite{});
        }
        Road road;
        road.fromIndex = 0;
        road.toIndex = 1;
        // The road bends: 3000 along x and then 4000 along z make 7000, while the straight line
        // would be 5000. The carriage test can therefore tell the two apart.
        road.points = {QuoteAt(0, 0), QuoteAt(3000, 0), QuoteAt(3000, 4000)};
        sites_.roads.push_back(road);
        // Town 0 has a carriage stop and a port, town 1 only a carriage stop and town 2 only a
        // port; the refusals below depend on these gaps.
        AddStop(0x10, 0, 0);
        AddStop(0x11, 1, 0);
        AddStop(0x20, 0, 1);
        AddStop(0x22, 2, 1);
    }

    void AddStop(uint64_t id, int32_t settlement, uint8_t port) {
        TravelStop stop;
        stop.id = id;
        stop.settlementIndex = settlement;
        stop.port = port;
        settlements_.travelStops.push_back(stop);
    }

    TravelDestination Stop(uint64_t id, int32_t settlement, int32_t kind) const {
        TravelDestination d;
        d.id = id;
        d.index = settlement;
        d.kind = kind;
        return d;
    }

    std::string Refusal(int32_t from, const TravelDestination& to, int32_t mode) {
        // No real distance is negative, so finding -7 afterwards proves that a refusal leaves the
        // caller's distance alone.
        double distance = -7.0;
        std::string reason;
        EXPECT_FALSE(PaidRouteDistance(sites_, settlements_, world_, from, to, mode, distance, reason));
        EXPECT_EQ(distance, -7.0);
        return reason;
    }

    // Has to be declared before sites_, whose constructor takes it.
    MacroWorld world_;  // no terrain: no water anywhere
    WorldSites sites_;
    SettlementWorld settlements_;
};

TEST_F(PaidRouteTest, CarriageFollowsTheRoads) {
    double distance = 0.0;
    std::string reason = "stale";
    ASSERT_TRUE(PaidRouteDistance(sites_, settlements_, world_, 0, Stop(0x11, 1, kDestinationCarriageStop),
                                  kTravelCarriage, distance, reason));
    EXPECT_NEAR(distance, 7000.0, 1e-6);
    EXPECT_EQ(Refusal(0, Stop(0x10, 0, kDestinationCarriageStop), kTravelCarriage), "Choose another stop.");
    // Town 2 has no road either, so this reason shows that the destination type is checked before
    // the route.
    EXPECT_EQ(Refusal(0, Stop(0x22, 2, kDestinationPort), kTravelCarriage), "Wrong destination type.");
    // Town 2 is on no road, so the search from it finds nothing even though the destination is a
    // proper carriage stop.
    EXPECT_EQ(Refusal(2, Stop(0x11, 1, kDestinationCarriageStop), kTravelCarriage), "No connected route.");
}

TEST_F(PaidRouteTest, BoatNeedsBothPortsAndALane) {
    EXPECT_EQ(Refusal(0, Stop(0x11, 1, kDestinationCarriageStop), kTravelBoat), "Wrong destination type.");
    // Settlement 1 has no port of its own.
    EXPECT_EQ(Refusal(1, Stop(0x22, 2, kDestinationPort), kTravelBoat), "Port unavailable.");
    // A port destination the stops do not know.
    EXPECT_EQ(Refusal(0, Stop(0x99, 2, kDestinationPort), kTravelBoat), "Port unavailable.");
    // Both ports exist, but their water points see no open water.
    EXPECT_EQ(Refusal(0, Stop(0x22, 2, kDestinationPort), kTravelBoat), "No connected route.");
}

TEST_F(PaidRouteTest, IslandLinksNeedALandform) {
    // Without a landform (no terrain) or settlements nothing is linked.
    EXPECT_FALSE(PortsLinkIslands(sites_, &settlements_, world_, 0, 2));
    // Null settlements give a plain false, unlike an index out of range, which throws in the
    // generated world tests.
    EXPECT_FALSE(PortsLinkIslands(sites_, nullptr, world_, 0, 2));
}

}  // namespace
}  // namespace vantrel
