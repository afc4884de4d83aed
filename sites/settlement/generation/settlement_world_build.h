#pragma once

#include <memory>

#include "sites/settlement/settlement_world.h"
#include "worldgen/civilisation/world_sites.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {

// The terrain half of a generator input: the macro world's seed, version and
// plain height. The sites and roads are left empty.
SettlementWorldInput SettlementInputFrom(const MacroWorld& macro);

// The whole generator input: terrain and the civilisation layout's sites and roads.
SettlementWorldInput SettlementInputFrom(const MacroWorld& macro, const WorldSites& layout);
// The same with the layout's seed and version and a height function of the caller's.
SettlementWorldInput SettlementInputFrom(const WorldSites& layout,
                                         std::function<float(const WorldPosition&)> sampleHeight);

// Once per macro world: lays out every settlement of `layout`, reshapes the
// height map under them (reporting "Preparing settlement terrain" from 0.60
// to 0.74), installs the settlement world in the macro world and fits its
// foundations, street lamps and pier posts to the shaped ground (the ground
// graded by `roads`, whose roads also keep lamps off; without them lamps only
// keep off the settlement's own streets). A later call returns the installed
// world unchanged. Layout errors (std::runtime_error) and
// GenerationCancelled pass through; the macro world then keeps none.
std::shared_ptr<const SettlementWorld> BuildSettlementWorld(MacroWorld& macro, const SettlementWorldInput& layout,
                                                            const WorldSites* roads = nullptr);

std::shared_ptr<const SettlementWorld> BuildSettlementWorld(MacroWorld& macro, const WorldSites& layout);

// The settlement world installed in a macro world, or null.
const SettlementWorld* SettlementWorldOf(const MacroWorld& macro);

}  // namespace vantrel
