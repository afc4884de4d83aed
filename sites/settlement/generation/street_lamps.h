#pragma once

#include <cstdint>

#include "core/math/world_position.h"

namespace vantrel {

class SettlementWorld;
struct SettlementTerrainQueries;

// Whether a lamp post may stand at `spot` in settlement `settlementIndex`:
// not on a quay or pier, the central square, a carriage-stop pad, a yard, a
// farm field, a street, a city gate, a building or paddock, or a door path.
// Only reads the world; false for an index outside the settlement list.
bool IsLampSpotClear(const SettlementWorld& world, int32_t settlementIndex, const WorldPosition& spot);

// Rebuilds the world's street-lamp list from scratch: a lamp beside the door
// of each building with an interior in cities and villages (kind 2), and in
// cities more lamps on the street cells that border green yards; lamps of one
// settlement stay at least 12 apart, off roads, on dry level ground. Each
// lamp's y is the ground height at its foot.
void PlaceStreetLamps(SettlementWorld& world, const SettlementTerrainQueries& terrain);

}  // namespace vantrel
