#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/math/vec3.h"
#include "core/math/world_position.h"
#include "sites/building/settlement_building.h"

namespace vantrel {

// Interior coordinates are the building's local frame turned half a turn:
// local (x, z) lies at (-x, -z) inside, so the street door is on the +z edge
// of the main wing. The ground floor's surface is y = 0, storey n's y = 4n,
// and every building has a basement at y = -4.

// A floor area: a room (its floor height in `floorHeight`) or a wing's floor.
struct InteriorRect {
    float minX = 0.0f;
    float minZ = 0.0f;
    float maxX = 0.0f;
    float maxZ = 0.0f;
    float floorHeight = 0.0f;
};

// A solid textured box: centre and full size.
struct InteriorBox {
    Vec3 centre;
    Vec3 size;
    std::string texture;  // "pack/<name>"
};

// A door to create inside: its key names its persistent open state.
struct InteriorDoorSpot {
    uint64_t key = 0;
    Vec3 centre;
    Vec3 size;
    float yaw = 0.0f;  // degrees
};

struct InteriorStairwell {
    float minX = 0.0f;
    float maxX = 0.0f;
    float minZ = 0.0f;
    float maxZ = 0.0f;
};

// Height between a storey's floor surface and the next one's.
inline constexpr float kStoreyHeight = 4.0f;
// Half width and height of the street door opening.
inline constexpr float kStreetDoorHalfWidth = 0.692f;
inline constexpr float kStreetDoorHeight = 2.292f;

// The floor plan of one building, computed from its record alone: every call
// of Build for the same building gives the same rooms, door keys and
// stairwell, so callers rebuild it instead of caching it. A plain value.
struct BuildingInterior {
    uint64_t id = 0;
    uint64_t seed = 0;  // the building's interior seed
    float width = 0.0f;
    float depth = 0.0f;
    float ceiling = 0.0f;
    std::vector<InteriorRect> rooms;   // ground-floor rooms first, then one per other storey
    std::vector<InteriorRect> floors;  // one per wing, main wing first
    std::vector<InteriorDoorSpot> doors;
    std::vector<InteriorBox> boxes;
    Vec3 arrival;  // where a visitor entering by the street door stands
    int32_t storeys = 1;  // from the ground floor up
    bool hasStairwell = false;
    InteriorStairwell stairwell;

    // Empties the lists, zeroes the numbers, one storey, no stairwell.
    void Init();
    // Throws std::invalid_argument "Structure has no interior" for a building
    // without an interior or with id 0; the value is then left as it was.
    void Build(const SettlementBuilding& building);

    // Surface under the point (local x, y, z): the highest storey floor, or
    // stair surface inside the stairwell, at most 0.25 above y; -4 when none.
    float FloorHeightAt(const WorldPosition& p) const;
    // Inside the stairwell grown by margin (bounds inclusive); false without one.
    bool IsInStairwell(float x, float z, float margin) const;
    // Every corner of the square (x +- margin, z +- margin) lies on some
    // floor rectangle, bounds inclusive.
    bool ContainsSquare(float x, float z, float margin) const;
    // Appends a box unless a size is at or below 0.001.
    void AddBox(const Vec3& centre, const Vec3& size, const std::string& texture);

private:
    void BuildGroundFloorWalls(float doorX, const std::vector<float>& wingHeights, const std::string& wallTexture);
    void BuildRooms(const SettlementBuilding& building, const std::string& wallTexture);
    void BuildLevels(const std::string& wallTexture, const std::string& floorTexture);
    void AddOuterWalls(const InteriorRect& r, bool alongZ, float edge, float wallCentre, float beyond, float wallY,
                       const std::string& wallTexture);
};

// The x of the street door in interior coordinates: the door offset is the
// building-local x, which the half turn negates. Everything that keeps people
// off the door lane uses this same value.
inline float InteriorDoorX(const SettlementBuilding& building) { return -building.doorOffset; }

}  // namespace vantrel
