#pragma once

#include <string>
#include <vector>

#include "core/math/world_position.h"
#include "core/world/entity.h"
#include "sites/building/building_interior_layout.h"
#include "sites/building/building_windows.h"
#include "sites/building/settlement_building.h"

namespace vantrel {

class World;

// Dressing of settlements: the same building always gets the same props.
// Main thread, while the world being filled is not updating.

// Up to three "town_exterior" props in the strip 0.5 to 1.6 units in front
// of the building's front wall, clear of the door, windows, interactables and
// anything solid, attached to `parent` (the building's shell). Nothing for a
// building without an interior.
void DressTownExterior(World& world, const SettlementBuilding& building, EntityID parent);

// Furniture, floor clutter and up to two cluttered tables for a building
// interior built in `world` (tile (0, 0) frame). A world that already holds
// a prop sprite was dressed before and is left alone.
void DressInterior(World& world, const SettlementBuilding& building, const BuildingInterior& interior);

// Removes every furniture group (a table with its legs and clutter, or one
// furniture piece) that a body standing at `position` would be inside.
void RemoveDressingTablesAt(World& world, const WorldPosition& position);

// The clutter category of a building's kind.
std::string BuildingClutterCategory(const SettlementBuilding& building);

}  // namespace vantrel
