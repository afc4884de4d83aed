#pragma once

#include <cstdint>
#include <vector>

#include "core/math/world_position.h"
#include "sites/building/settlement_building.h"

namespace vantrel {

class SettlementWorld;

// Open outdoor ground of settlement `settlementIndex` where a townsperson may
// stand: inside its core (or on the approach to its gate-side stable), off
// every building footprint grown by 0.65, on a dry plateau. False for an
// index outside the settlement list.
bool IsClearStandingSpot(const SettlementWorld& world, int32_t settlementIndex, const WorldPosition& p);

// Spots inside the building's first ground-floor room where people can stand
// clear of the door lane, the stairwell, inner doors and furniture-height
// boxes, at least 1.35 apart; in interior coordinates (tile 0, 0, y = 0), in
// scan order (back to front, then left to right). Throws like
// BuildingInterior::Build for a building without an interior.
std::vector<WorldPosition> BuildingStandingSpots(const SettlementBuilding& building);

}  // namespace vantrel
