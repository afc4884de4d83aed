#pragma once

#include <cstdint>

#include "core/math/vec3.h"
#include "render/lighting/scene_lighting.h"
#include "sites/building/settlement_building.h"

namespace vantrel {

class GeometrySink;
class SettlementEntity;

// One wing as it is drawn: the building's record with the wing's sizes and
// the door offset measured from the wing's centre.
struct WingDrawing {
    SettlementBuilding record;
    bool hasDoor = false;      // the main body carries the street door
    int32_t emblem = 0;        // sign texture number; 0 none
    Vec3 origin;               // wing centre in the entity's frame
    float centreX = 0.0f, centreY = 0.0f, centreZ = 0.0f;  // wing centre: world x, local height, world z
};

// The street door's opening in a front wall: 2 x 0.692 wide, from the floor
// to 2.292.
inline constexpr float kDoorHalfWidth = 0.692f;
inline constexpr float kDoorOpeningHeight = 2.292f;

// Panels along a wall of half length L: the nearest integer to 2L / 3.5,
// at least 1.
int WallPanelCount(float halfLength);

// The lights of `lighting` that can reach a box of this size around the
// centre (world x, local height, world z): point lights nearer than their
// radius plus half the box diagonal, in order; the carried light is
// switched off unless it reaches likewise.
SceneLighting WingLightSet(const SceneLighting& lighting, float centreX, float centreY, float centreZ, float width,
                           float depth, float height);

// The exterior of a settlement building in the entity's frame (origin at
// the building's centre, half its wall height above the floor, turned by
// its rotation; the caller installs that transform and the fade stipple).
// A building with an interior is drawn as wings of walls cut into lit
// panels with the door opening, door, sign and gabled roof, and the rest of
// its shell parts as plain boxes; one without is plain boxes only.
void EmitSettlementExterior(const SettlementEntity& entity, const SceneLighting& lighting, GeometrySink& sink);
// One wing shell: walls, door and sign, roof.
void EmitBuildingWing(const WingDrawing& wing, const SceneLighting& lights, GeometrySink& sink);

}  // namespace vantrel
