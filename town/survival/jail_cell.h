#pragma once

#include <cstdint>

#include "core/math/world_position.h"

namespace vantrel {

struct BuildingInterior;

// Where a castle holds a prisoner, in the frame of the castle's interior
// (tile 0, 0): the cell is the strip of the first room's basement from its
// front wall z0 to z0 + 0.3 of the room's depth.

// The prison bed's id: HashMix64(castle ^ "PRISBED") | 1.
uint64_t PrisonBedId(uint64_t castleBuildingId);

// The arrival of a jailed player: the strip's middle across, 0.15 of the
// room's depth in, with the eye at -2.35 (standing on the basement floor).
// False when the interior has no room.
bool CellArrivalPoint(const BuildingInterior& interior, WorldPosition& out);

// The prison bed on the basement floor (-4), 2 units to the -x side of the
// arrival. False when the interior has no room.
bool PrisonBedPosition(const BuildingInterior& interior, WorldPosition& out);

// Whether a body whose eye is at `p` is still held: in the basement (eye at
// -2 or lower) and no more than one unit beyond the cell strip's back edge.
bool IsWithinCell(const BuildingInterior& interior, const WorldPosition& p);

}  // namespace vantrel
