/*
 * Tests and generates places where townspeople can stand, using geometry alone and keeping no
 * state between calls. The outdoor test takes one candidate point and rejects it in stages: by
 * ground area, then by building footprints, then by plateau height. The indoor search builds the
 * interior anew and scans its first room on a fixed grid. It keeps points greedily, so where two
 * candidates are too close together the one scanned earlier wins.
 */
#include "sites/settlement/population/standing_spots.h"

#include <algorithm>
#include <cmath>

#include "sites/building/building_interior_layout.h"
#include "sites/settlement/settlement_world.h"

namespace vantrel {
namespace {

// A city's core and its stable approach stop short of the wall line (84.85281).
constexpr double kCityCoreHalf = 82.85281372070313;
// Lies 2 units inside the edge of the core, so the two areas overlap and leave no gap between
// them.
constexpr double kStableApproachStart = 80.85281372070313;

// Takes dx and dz relative to the settlement's centre. The strip must be on the stable's side in
// z: with ez = 100, d = 12 and hz = 4 it ends at |dz| = 100 + 6 + 5 = 111. In x it spans stable
// and paddock together, plus 4 units at either end.
bool OnStableApproach(const SettlementWorld& world, const Settlement& s, double dx, double dz) {
    if (s.stableIndex < 0 || static_cast<size_t>(s.stableIndex) >= world.buildings.size()) return false;
    const SettlementBuilding& a = world.buildings[static_cast<size_t>(s.stableIndex)];
    const double ex = a.position.WorldX() - s.centre.WorldX();
    const double ez = a.position.WorldZ() - s.centre.WorldZ();
    const double yx = a.paddockCentre.WorldX() - s.centre.WorldX();
    const double w = a.paddockWidth;
    const double d = a.paddockDepth;
    const double hx = a.HalfExtentX();
    const double hz = a.HalfExtentZ();
    if (!(ez * dz > 0.0) || std::fabs(dz) < kStableApproachStart) return false;
    if (std::fabs(dz) > std::fabs(ez) + std::max(d / 2.0, hz) + 5.0) return false;
    return dx >= std::min(ex - hx, yx - w / 2.0) - 4.0 && dx <= std::max(ex + hx, yx + w / 2.0) + 4.0;
}

}  // namespace

bool IsClearStandingSpot(const SettlementWorld& world, int32_t settlementIndex, const WorldPosition& p) {
    if (settlementIndex < 0 || static_cast<size_t>(settlementIndex) >= world.settlements.size()) return false;
    const Settlement& s = world.settlements[static_cast<size_t>(settlementIndex)];
    const double px = p.WorldX();
    const double pz = p.WorldZ();
    const double dx = px - s.centre.WorldX();
    const double dz = pz - s.centre.WorldZ();

    // A city's core is a square, any other settlement's a circle: radius 72 accepts points up to
    // 65 from the centre.
    const bool core = s.IsCity() ? std::fabs(dx) <= kCityCoreHalf && std::fabs(dz) <= kCityCoreHalf
                                 : std::hypot(dx, dz) <= static_cast<double>(s.radius) - 7.0;
    if (!core && !OnStableApproach(world, s, dx, dz)) return false;

    for (uint64_t index : s.buildingIndices) {
        const SettlementBuilding& b = world.buildings[index];
        // A point is rejected when it is inside the grown footprint on both axes. The comparison
        // is strict, so a point exactly on the margin passes.
        if (std::fabs(px - b.position.WorldX()) < static_cast<double>(b.HalfExtentX()) + 0.65 &&
            std::fabs(pz - b.position.WorldZ()) < static_cast<double>(b.HalfExtentZ()) + 0.65) {
            return false;
        }
    }
    return s.plateauHeight > (s.waterfrontSide != 0 ? -2.5f : 2.0f);
}

std::vector<WorldPosition> BuildingStandingSpots(const SettlementBuilding& building) {
    BuildingInterior interior;
    interior.Build(building);
    std::vector<WorldPosition> spots;
    if (interior.rooms.empty()) return spots;
    const InteriorRect room = interior.rooms.front();
    const float doorX = InteriorDoorX(building);

    // Boxes that end below 0.05 or start above 1.65 are ignored, because a standing body neither
    // trips on them nor reaches them. The rest are grown by 0.55 on all four sides.
    auto clearOfBoxes = [&](float x, float z) {
        for (const InteriorBox& box : interior.boxes) {
            const float bottom = box.centre.y - box.size.y / 2.0f;
            const float top = box.centre.y + box.size.y / 2.0f;
            if (top < 0.05f || bottom > 1.65f) continue;
            if (std::fabs(x - box.centre.x) < box.size.x / 2.0f + 0.55f &&
                std::fabs(z - box.centre.z) < box.size.z / 2.0f + 0.55f) {
                return false;
            }
        }
        return true;
    };
    auto clearOfDoors = [&](float x, float z) {
        return std::none_of(interior.doors.begin(), interior.doors.end(), [&](const InteriorDoorSpot& d) {
            return z < d.centre.z + 0.8f && z > d.centre.z - 1.55f && std::fabs(x - d.centre.x) < 1.5f;
        });
    };
    auto farFromSpots = [&](float x, float z) {
        return std::none_of(spots.begin(), spots.end(), [&](const WorldPosition& s) {
            return std::hypot(x - s.localX, z - s.localZ) < 1.35f;
        });
    };

    const float zStart = room.maxZ - 2.6f;
    const float zEnd = room.minZ + 0.7f;
    const float xStart = room.minX + 0.7f;
    const float xEnd = room.maxX - 0.7f;
    // Positions come from the row and column numbers, so rounding does not accumulate. A room less
    // than 3.3 deep fails the first row test and gives an empty list.
    for (int row = 0;; ++row) {
        const float z = zStart - 0.35f * static_cast<float>(row);
        if (z < zEnd) break;
        for (int column = 0;; ++column) {
            const float x = xStart + 0.35f * static_cast<float>(column);
            if (x > xEnd) break;
            if (interior.IsInStairwell(x, z, 0.7f)) continue;
            if (std::fabs(x - doorX) < 0.85f) continue;
            if (!interior.ContainsSquare(x, z, 0.6f)) continue;
            if (std::hypot(x - interior.arrival.x, z - interior.arrival.z) < 1.6f) continue;
            if (!farFromSpots(x, z) || !clearOfDoors(x, z) || !clearOfBoxes(x, z)) continue;
            WorldPosition spot;
            spot.localX = x;
            spot.localZ = z;
            spots.push_back(spot);
        }
    }
    return spots;
}

}  // namespace vantrel
