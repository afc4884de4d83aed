#pragma once

#include "core/math/world_position.h"
#include "sites/interior/interior_portals.h"

namespace vantrel {

class MacroWorld;

// Where a body stands outside an interior's opening, and the heading it
// faces there. A dungeon: 1.25 in front of its entrance (the opening is
// ignored). A building with an interior: 1.25 in front of its street door
// (opening < 0) or outside window `opening`. False, leaving the outputs
// alone, when the site, the building or the window does not exist.
bool SpaceDoorwayPoint(const MacroWorld& macro, SpaceKey key, WorldPosition& out, float& heading, int32_t opening);

}  // namespace vantrel
