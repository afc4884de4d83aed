/*
 * Decides whether a street lamp may stand at a point, through a chain of tests that each refuse it
 * and a final acceptance. The point is normalised first, then compared in world coordinates with
 * the obstacles, each widened by its own margin. Quays and carriage stops are checked across the
 * world, the rest mainly from the records of the one settlement. Nothing is changed, so the
 * settlement's records must be filled in beforehand.
 */
#include <cmath>

#include "sites/settlement/settlement_geometry.h"
#include "sites/settlement/settlement_world.h"

namespace vantrel {
namespace {

// Splits the position again, so a shift over a tile border lands in the right tile.
WorldPosition Moved(const WorldPosition& p, double dx, double dz) {
    return PositionAtWorld(p.WorldX() + dx, p.WorldZ() + dz, p.localY);
}

// Samples a 3 by 3 pattern 0.4 apart, catching a yard that the point itself just misses.
bool NearYardCell(const SettlementWorld& world, const WorldPosition& p) {
    for (double sx : {-0.4, 0.0, 0.4}) {
        for (double sz : {-0.4, 0.0, 0.4}) {
            if (world.IsYardSquare(Moved(p, sx, sz), 0.0f)) return true;
        }
    }
    return false;
}

}  // namespace

bool SettlementWorld::IsLampSpotClear(int32_t settlementIndex, const WorldPosition& spot) const {
    if (settlementIndex < 0 || static_cast<size_t>(settlementIndex) >= settlements.size()) return false;
    const Settlement& s = settlements[static_cast<size_t>(settlementIndex)];
    WorldPosition p = spot;
    // A position that cannot be normalised is refused.
    if (!p.Normalize()) return false;
    const double x = p.WorldX();
    const double z = p.WorldZ();
    const double dx = x - s.centre.WorldX();
    const double dz = z - s.centre.WorldZ();

    if (IsOnQuayOrPier(p, 2.0f)) return false;
    if (std::hypot(dx, dz) < s.squareRadius + 2.0) return false;
    for (const TravelStop& stop : travelStops) {
        if (!stop.port && std::fabs(x - stop.pad.WorldX()) < 8.4 && std::fabs(z - stop.pad.WorldZ()) < 11.4) return false;
    }
    if (NearYardCell(*this, p)) return false;
    for (const SettlementYard& yard : s.yards) {
        if (std::fabs(x - yard.centre.WorldX()) < yard.width / 2.0 + 0.4 &&
            std::fabs(z - yard.centre.WorldZ()) < yard.depth / 2.0 + 0.4) {
            return false;
        }
    }
    for (const FarmField& field : s.farmFields) {
        if (std::fabs(x - field.centre.WorldX()) < field.width / 2.0 + 0.4 &&
            std::fabs(z - field.centre.WorldZ()) < field.depth / 2.0 + 0.4) {
            return false;
        }
    }
    for (const StreetSegment& street : s.streets) {
        // A street 6 wide refuses lamps within 3.8 of its centre line.
        if (DistanceToSegment(p, street.a, street.b) < street.width / 2.0 + 0.8) return false;
    }
    if (s.IsCity()) {
        // The four gates stand in the middle of the wall lines.
        const double adx = std::fabs(dx), adz = std::fabs(dz);
        // At dx = 83, dz = 4 the point is 1.85 from the wall line and inside the gate's 9 units,
        // so it is refused; dz = 10 passes.
        if ((std::fabs(adx - kCityHalfExtent) < 5.0 && adz < 9.0) || (std::fabs(adz - kCityHalfExtent) < 5.0 && adx < 9.0)) {
            return false;
        }
    }
    for (uint64_t index : s.buildingIndices) {
        const SettlementBuilding& b = buildings[index];
        if (std::fabs(x - b.position.WorldX()) < b.HalfExtentX() + 2.2 &&
            std::fabs(z - b.position.WorldZ()) < b.HalfExtentZ() + 2.2) {
            return false;
        }
        // A paddock width of 0 skips this test.
        if (b.paddockWidth > 0.0f && std::fabs(x - b.paddockCentre.WorldX()) < b.paddockWidth / 2.0 + 1.0 &&
            std::fabs(z - b.paddockCentre.WorldZ()) < b.paddockDepth / 2.0 + 1.0) {
            return false;
        }
        if (b.HasInterior() && DistanceToSegment(p, b.DoorstepPoint(0.0f), b.DoorstepPoint(6.0f)) < 2.0) return false;
    }
    return true;
}

}  // namespace vantrel
