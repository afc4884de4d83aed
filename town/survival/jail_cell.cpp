/*
 * Derives the cell, the arrival spot and the bed from the first room of a castle interior. The
 * three queries share one helper and measure depth from the same front wall, which keeps the
 * arrival inside the area that counts as held.
 */
#include "town/survival/jail_cell.h"

#include "core/math/hash.h"
#include "sites/building/building_interior_layout.h"

namespace vantrel {
namespace {

constexpr uint64_t kTagPrisonBed = TagValue("PRISBED");
constexpr float kStripShare = 0.3f;     // of the room's depth, from its front wall
constexpr float kArrivalShare = 0.15f;  // the arrival's depth into the room
constexpr float kArrivalEye = -2.35f;
constexpr float kBasementFloor = -4.0f;
constexpr float kBedSideOffset = 2.0f;
constexpr float kHeldBelowEye = -2.0f;  // above it the player went upstairs
constexpr float kEscapeSlack = 1.0f;    // beyond the strip before it counts

// Writes the bounds only on success, so callers must test the result before reading their
// uninitialised floats.
bool Cell(const BuildingInterior& interior, float& x0, float& x1, float& z0, float& z1) {
    if (interior.rooms.empty()) return false;
    const InteriorRect& room = interior.rooms.front();
    x0 = room.minX;
    x1 = room.maxX;
    z0 = room.minZ;
    z1 = room.maxZ;
    return true;
}

}  // namespace

// The lowest bit is set so that the id is never 0.
uint64_t PrisonBedId(uint64_t castleBuildingId) { return HashMix64(castleBuildingId ^ kTagPrisonBed) | 1u; }

bool CellArrivalPoint(const BuildingInterior& interior, WorldPosition& out) {
    float x0, x1, z0, z1;
    if (!Cell(interior, x0, x1, z0, z1)) return false;
    out = WorldPosition{};
    out.localX = (x0 + x1) / 2.0f;
    out.localY = kArrivalEye;
    out.localZ = z0 + kArrivalShare * (z1 - z0);
    return true;
}

bool PrisonBedPosition(const BuildingInterior& interior, WorldPosition& out) {
    float x0, x1, z0, z1;
    if (!Cell(interior, x0, x1, z0, z1)) return false;
    out = WorldPosition{};
    out.localX = (x0 + x1) / 2.0f - kBedSideOffset;
    out.localY = kBasementFloor;
    out.localZ = z0 + kArrivalShare * (z1 - z0);
    return true;
}

bool IsWithinCell(const BuildingInterior& interior, const WorldPosition& p) {
    float x0, x1, z0, z1;
    if (!Cell(interior, x0, x1, z0, z1)) return false;
    // In a room 10 deep with z0 at 0, the limit is 3 + 1 = 4. Neither x nor the front wall is
    // tested.
    return p.localY <= kHeldBelowEye && p.localZ <= z0 + kStripShare * (z1 - z0) + kEscapeSlack;
}

}  // namespace vantrel
