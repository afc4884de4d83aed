/*
 * Prices and times journeys between settlements and decides whether a paid journey has a route at
 * all. PaidRouteDistance checks the request and measures the way over roads or sea lanes; a length
 * of that kind is what MakeTravelQuote turns into price and seconds, and NearestTravelOptions
 * trims a list of such quotes. PortsLinkIslands combines the same road and sea distances to judge
 * whether two landmasses are within reach of each other. A negative distance means no way exists
 * and has to be tested before it is added to anything. Sea distances go through the process-wide
 * memo of SeaRouteDistance, so these checks belong on the main thread.
 */
#include "town/travel/travel_quote.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "sites/settlement/generation/settlement_world_build.h"
#include "sites/settlement/settlement_world.h"
#include "town/travel/travel_routes.h"
#include "worldgen/civilisation/world_sites.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {
namespace {

// Seconds to cover `units` metres at `kmh`.
double SecondsAt(double units, double kmh) {
    // One km/h is 1/3.6 metres a second, so 1,000 units at 5 km/h take 1000 * 3.6 / 5 = 720
    // seconds.
    return units * 3.6 / kmh;
}

constexpr double kTwoWeeksSeconds = 1209600.0;

// The last port of the settlement, or null.
const TravelStop* PortOf(const SettlementWorld& settlements, int32_t settlement) {
    const TravelStop* found = nullptr;
    for (const TravelStop& stop : settlements.travelStops) {
        if (stop.port != 0 && stop.settlementIndex == settlement) found = &stop;
    }
    return found;
}

// Matches the stop's own id, where PortOf matches its settlement. The result points into
// settlements.travelStops and is good only while that list stays unchanged.
const TravelStop* PortById(const SettlementWorld& settlements, uint64_t id) {
    const TravelStop* found = nullptr;
    for (const TravelStop& stop : settlements.travelStops) {
        if (stop.port != 0 && stop.id == id) found = &stop;
    }
    return found;
}

// A port's water point is its boat's mooring, on open water in front of the pier.
const WorldPosition& WaterPoint(const TravelStop& port) {
    return port.pad;
}

}  // namespace

double TravelSpeedKmh(int32_t mode) {
    switch (mode) {
        case kTravelBoat: return 12.0;
        case kTravelCarriage: return 10.0;
        // Every mode other than boat and carriage gets the walking speed, not just kTravelWalking.
        default: return 5.0;
    }
}

uint64_t JourneyPrice(int32_t mode, double distance) {
    if (mode == kTravelWalking) return 0;
    // 1,200 units give 1.2 * 2 + 3 = 5.4, rounded up to 6 gold; up to 1,000 units the minimum of 5
    // applies. The minimum also keeps a negative distance from reaching the unsigned cast.
    return static_cast<uint64_t>(std::max(5.0, std::ceil(distance * 0.001 * 2.0 + 3.0)));
}

uint64_t JourneySeconds(int32_t mode, double distance) {
    // 3,000 units by boat take 3000 * 3.6 / 12 = 900 seconds; 100 units by carriage would take 36
    // and are raised to 60.
    return static_cast<uint64_t>(std::max(60.0, std::ceil(SecondsAt(distance, TravelSpeedKmh(mode)))));
}

TravelQuote MakeTravelQuote(const TravelDestination& destination, int32_t mode, double distance) {
    TravelQuote quote;
    quote.destinationId = destination.id;
    quote.mode = mode;
    quote.price = JourneyPrice(mode, distance);
    quote.seconds = JourneySeconds(mode, distance);
    quote.distance = distance;
    quote.name = destination.name;
    return quote;
}

std::vector<TravelQuote> NearestTravelOptions(std::vector<TravelQuote> quotes) {
    std::sort(quotes.begin(), quotes.end(), [](const TravelQuote& a, const TravelQuote& b) {
        // Equal distances fall back to the id, so the order, and with it which quotes survive the
        // cut, does not depend on the order of the input.
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.destinationId < b.destinationId;
    });
    // Without the size check, resize would pad a shorter list with default quotes.
    if (quotes.size() > 3) quotes.resize(3);
    return quotes;
}

bool PaidRouteDistance(const WorldSites& sites, const SettlementWorld& settlements, const MacroWorld& world,
                       int32_t operatorSettlement, const TravelDestination& destination, int32_t mode, double& distance,
                       std::string& reason) {
    // Tested before the destination type, so the operator's own settlement gives this reason
    // whatever kind of stop was asked for.
    if (operatorSettlement == destination.index) {
        reason = "Choose another stop.";
        return false;
    }
    const int32_t wanted = mode == kTravelBoat ? kDestinationPort : kDestinationCarriageStop;
    if (destination.kind != wanted) {
        reason = "Wrong destination type.";
        return false;
    }
    double f = -1.0;
    if (mode == kTravelCarriage) {
        // Both settlement indices serve directly as site indices; one that names no site comes
        // back as -1 and ends as "No connected route."
        f = RoadDistanceBetweenSites(sites, operatorSettlement, destination.index);
    } else {
        // The start is whichever port PortOf picks for the settlement, while the end is the exact
        // stop the destination's id names.
        const TravelStop* from = PortOf(settlements, operatorSettlement);
        const TravelStop* to = PortById(settlements, destination.id);
        if (from == nullptr || to == nullptr) {
            reason = "Port unavailable.";
            return false;
        }
        f = SeaRouteDistance(world, WaterPoint(*from), WaterPoint(*to));
    }
    // Both searches report a missing route as -1; a length of 0 is a valid route and passes.
    if (f < 0.0) {
        reason = "No connected route.";
        return false;
    }
    distance = f;
    return true;
}

bool PaidRouteDistance(const WorldSites& sites, const MacroWorld& world, int32_t operatorSettlement,
                       const TravelDestination& destination, int32_t mode, double& distance, std::string& reason) {
    // Gives the reference something to bind to when the world holds no settlements. Carriage
    // journeys never read it, so they still work, while boat journeys find no port.
    static const SettlementWorld kNoSettlements;
    const SettlementWorld* settlements = SettlementWorldOf(world);
    return PaidRouteDistance(sites, settlements != nullptr ? *settlements : kNoSettlements, world, operatorSettlement,
                             destination, mode, distance, reason);
}

bool PortsLinkIslands(const WorldSites& sites, const MacroWorld& world, int32_t a, int32_t b) {
    return PortsLinkIslands(sites, SettlementWorldOf(world), world, a, b);
}

bool PortsLinkIslands(const WorldSites& sites, const SettlementWorld* settlements, const MacroWorld& world, int32_t a,
                      int32_t b) {
    // Comes before the index check, so a world without settlements or landform returns false even
    // for indices that would otherwise throw.
    if (settlements == nullptr || world.Landform() == nullptr) return false;
    const auto count = static_cast<int32_t>(settlements->settlements.size());
    if (a < 0 || a >= count || b < 0 || b >= count) throw std::out_of_range("Settlement index out of range");
    if (a == b) return false;
    const MacroLandform& landform = *world.Landform();
    const int32_t landA = landform.CellAt(settlements->settlements[static_cast<size_t>(a)].centre).landmass;
    const int32_t landB = landform.CellAt(settlements->settlements[static_cast<size_t>(b)].centre).landmass;
    // Landmass 0 is never linked, not even to a numbered one.
    if (landA == 0 || landB == 0 || landA == landB) return false;

    // One search answers every walk from a; the walks on to b, one search
    // per port town, are kept for the pairs that repeat them.
    const std::vector<double> fromA = RoadDistancesFromSite(sites, a);
    std::map<int32_t, double> toB;
    const auto roadToB = [&](int32_t from) {
        // The 0.0 is a placeholder that is overwritten at once when the entry is new. A -1 is
        // stored as well, so a town with no road to b is searched only once.
        const auto [it, added] = toB.try_emplace(from, 0.0);
        if (added) it->second = RoadDistanceBetweenSites(sites, from, b);
        return it->second;
    };
    for (const TravelStop& p : settlements->travelStops) {
        if (p.port == 0) continue;
        // A port whose settlement index lies outside the list counts as unreachable. roadToB needs
        // no such guard, because RoadDistanceBetweenSites checks its indices itself.
        const double g = p.settlementIndex >= 0 && static_cast<size_t>(p.settlementIndex) < fromA.size()
                             ? fromA[static_cast<size_t>(p.settlementIndex)]
                             : -1.0;
        if (g < 0.0) continue;
        for (const TravelStop& q : settlements->travelStops) {
            if (q.port == 0) continue;
            const double l = roadToB(q.settlementIndex);
            if (l < 0.0) continue;
            const double w = SeaRouteDistance(world, WaterPoint(p), WaterPoint(q));
            // The 5 and 12 are the walking and boat speeds of TravelSpeedKmh written out. With 100
            // km on foot and 120 km at sea the sum is 72,000 + 36,000 = 108,000 seconds, well
            // under 1,209,600; exactly two weeks would fail. The first pair under the limit
            // settles the answer, so it need not be the fastest.
            if (w >= 0.0 && SecondsAt(g + l, 5.0) + SecondsAt(w, 12.0) < kTwoWeeksSeconds) return true;
        }
    }
    return false;
}

}  // namespace vantrel
