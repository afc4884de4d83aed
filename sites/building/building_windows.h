#pragma once

#include <vector>

#include "core/math/world_position.h"
#include "core/world/entity.h"
#include "sites/building/settlement_building.h"

namespace vantrel {

class World;

// One window spot of a building, building-local (door on the -z face, y up
// from the floor). A window is named by its index in the building's list.
struct WindowPlacement {
    float x = 0.0f;  // centre on the wall face; y = 4 x storey + 1.8
    float y = 0.0f;
    float z = 0.0f;
    float nx = 0.0f;  // outward unit normal, ny always 0
    float ny = 0.0f;
    float nz = 0.0f;
    float side = 0.0f;  // wall angle: 0 (-z face), 90 (-x), 180 (+z), 270 (+x)

    friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

// Every window of a building, from one rule shared by the outside view, the
// inside view and climbing through: evenly spaced along each wall of each
// wing and storey, except where the door, another wing, furniture, inner
// doors, the guest bed or the stairwell are in the way. Empty for a building
// without an interior or with id 0. Builds the interior: reuse the result.
std::vector<WindowPlacement> WindowPlacements(const SettlementBuilding& building);

// Adds the building's window panes (portals) and frames to a world: to the
// outdoor world (`interior` false; panes lead into the building, frames only
// on the ground storey) or to the building's own interior (panes lead out,
// frames become static boxes: the caller rebuilds the box grid). Every pane
// is attached to `parent` when it is not 0.
void SpawnBuildingOpenings(World& world, const SettlementBuilding& building, bool interior, EntityID parent);

// The point k units inside the wall behind a window, in interior coordinates.
WorldPosition BuildingOpeningAnchor(const WindowPlacement& window, float k);
// The world position k units outside a window (k > 0) of a building.
WorldPosition BuildingLocalToWorld(const SettlementBuilding& building, const WindowPlacement& window, float k);

}  // namespace vantrel
