#pragma once

#include "core/math/tile_coord.h"
#include "core/world/entity.h"
#include "core/world/entity_grid.h"

namespace vantrel {

// Slack added around every footprint and query area so that geometry tested
// in float in one tile's frame can never fall outside rectangles measured in
// world doubles: well above the float rounding of frames 8 tiles wide, and
// growing with the distance from the origin where doubles lose units.
double FootprintPad(double worldMagnitude);

// The ground rectangle outside which no query can find the entity: its
// collider bounds, widened to the cylinder it has as a mover, joined with a
// structure's or rock's own shape bounds, and padded. False when nothing of
// it can be found (no collider and no shape).
bool EntityFootprint(const Entity& e, GroundRect& out);

// A rectangle measured in the frame of `tile` (local x and z), in world
// coordinates and padded.
GroundRect WorldRect(TileCoord tile, float minX, float maxX, float minZ, float maxZ);

}  // namespace vantrel
