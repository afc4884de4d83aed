#pragma once

#include <cstdint>

#include "core/math/world_position.h"

namespace vantrel {

class SettlementWorld;
struct SettlementTerrainQueries;

// Rebuilds the world's street-lamp list from scratch: a lamp beside the door
// of each building with an interior in cities and villages (kind 2), and in
// cities more lamps on the street cells that border green yards (SettlementWorld::IsLampSpotClear); lamps of one
// settlement stay at least 12 apart, off roads, on dry level ground. Each
// lamp's y is the ground height at its foot.
void PlaceStreetLamps(SettlementWorld& world, const SettlementTerrainQueries& terrain);

}  // namespace vantrel
