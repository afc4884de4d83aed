#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "town/services/conversation.h"
#include "town/travel/travel_destination.h"

namespace vantrel {

class MacroWorld;
class SettlementWorld;
class WorldSites;

// Travel modes and their speeds: walking 5 km/h (free fast travel to a
// discovered place), boat 12 km/h between ports, carriage 10 km/h between
// carriage stops.
inline constexpr int32_t kTravelWalking = 0;
inline constexpr int32_t kTravelBoat = 1;
inline constexpr int32_t kTravelCarriage = 2;
double TravelSpeedKmh(int32_t mode);

// The conversation services a boat operator and a carriage driver offer are
// kServiceBoatTravel and kServiceCarriageTravel (town/services/conversation.h).

// A priced journey: a snapshot, nothing is reserved.
struct TravelQuote {
    uint64_t destinationId = 0;
    int32_t mode = kTravelWalking;
    uint64_t price = 0;     // gold; 0 for walking
    uint64_t seconds = 0;   // game seconds the journey takes
    double distance = 0.0;  // units (metres) the price and time are reckoned on
    std::string name;       // the destination's name

    friend bool operator==(const TravelQuote&, const TravelQuote&) = default;
};

// Price: 0 walking, else 2 gold a kilometre plus 3, at least 5. Time: the
// distance at the mode's speed, at least 60 s. Both rounded up.
uint64_t JourneyPrice(int32_t mode, double distance);
uint64_t JourneySeconds(int32_t mode, double distance);
TravelQuote MakeTravelQuote(const TravelDestination& destination, int32_t mode, double distance);

// Keeps the three nearest quotes, by distance and then destination id.
std::vector<TravelQuote> NearestTravelOptions(std::vector<TravelQuote> quotes);

// The route of a paid journey from the operator's settlement to `destination`
// (a boat from that settlement's port over the sea lanes, a carriage over the
// roads). On success `distance` holds the length; on refusal `reason` holds
// "Choose another stop.", "Wrong destination type.", "Port unavailable." or
// "No connected route." and `distance` is untouched.
bool PaidRouteDistance(const WorldSites& sites, const SettlementWorld& settlements, const MacroWorld& world,
                       int32_t operatorSettlement, const TravelDestination& destination, int32_t mode, double& distance,
                       std::string& reason);
// The same with the settlement world the macro world holds (none: no ports).
bool PaidRouteDistance(const WorldSites& sites, const MacroWorld& world, int32_t operatorSettlement,
                       const TravelDestination& destination, int32_t mode, double& distance, std::string& reason);

// Whether settlements a and b, on two different landmasses, are joined by
// walking to a port, sailing and walking on within 14 days. False on one
// landmass, for a == b, and on a world without landform or settlements.
// Throws std::out_of_range when a or b names no settlement.
bool PortsLinkIslands(const WorldSites& sites, const SettlementWorld* settlements, const MacroWorld& world, int32_t a,
                      int32_t b);
bool PortsLinkIslands(const WorldSites& sites, const MacroWorld& world, int32_t a, int32_t b);

}  // namespace vantrel
