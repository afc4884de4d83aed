#pragma once

#include <cstdint>
#include <vector>

#include "core/math/world_position.h"
#include "sites/building/settlement_building.h"
#include "sites/settlement/settlement.h"

namespace vantrel {

class SettlementWorld;

// Layouts are designed on a frame centred on the settlement: offset (a, b)
// lies at (centre x + s a, centre z + s b), s = 0.70710677 in a city and 1
// elsewhere, so a city's frame edge at 120 is its wall line.
double SettlementFrameScale(const Settlement& settlement);
// The frame point at plateau height, normalised.
WorldPosition SettlementFramePoint(const Settlement& settlement, double a, double b);

// Rotation that turns a door toward the centre from offset (dx, dz).
float FacingCentreRotation(double dx, double dz);
// In a city: the door faces the nearest line of the 48-unit frame street grid.
float FacingStreetGridRotation(double frameX, double frameZ);

// A farm field as an unrotated building footprint, for the footprint tests.
SettlementBuilding FieldFootprint(const FarmField& field);

// True when segment p-q misses every farm field grown by margin + 1 and every
// building of the settlement grown by margin.
bool IsSegmentClearOfPlots(const SettlementWorld& world, const Settlement& settlement, const WorldPosition& p,
                           const WorldPosition& q, float margin);

// A street that crosses the building (grown by width/2 + 2) with both ends
// outside the city's core (more than 85.55992 from the centre).
bool RoadCrossesBuildingOutsideCore(const SettlementBuilding& building, const Settlement& settlement,
                                    const StreetSegment& road);

// What a plot test needs besides the candidate.
struct PlacementContext {
    const SettlementWorld& world;
    const Settlement& settlement;
    const std::vector<StreetSegment>& nearbyRoads;  // layout roads near the settlement, width 16 or 8
};

// The acceptance test of a building plot: harbour lane, bounds, square, farm
// fields, other buildings, nearby roads and streets, in that order.
bool IsBuildingPlotFree(const PlacementContext& context, const SettlementBuilding& candidate);

}  // namespace vantrel
