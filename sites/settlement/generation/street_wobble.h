#pragma once

#include <vector>

#include "sites/settlement/settlement.h"

namespace vantrel {

class SettlementWorld;

// Bends one street of a settlement into pieces of about 6 units that sway up
// to about 0.54 to either side (straight in cities, and wherever a bent piece
// would touch a building or field).
std::vector<StreetSegment> WobbleStreet(const SettlementWorld& world, const Settlement& settlement,
                                        const StreetSegment& street);

}  // namespace vantrel
