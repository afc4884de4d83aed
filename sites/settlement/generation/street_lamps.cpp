/*
 * Chooses lamp positions greedily, one settlement at a time. Door lamps are tried first and, in
 * cities, a grid scan then adds lamps along yards. Both go through the same acceptance test, which
 * compares a spot with the lamps already placed for that settlement, so an earlier lamp keeps
 * later ones at a distance. Reordering the buildings or the scan therefore changes the result.
 */
#include "sites/settlement/generation/street_lamps.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "sites/building/settlement_building.h"
#include "sites/settlement/generation/settlement_ground_shaping.h"
#include "sites/settlement/settlement_geometry.h"
#include "sites/settlement/settlement_world.h"

namespace vantrel {
namespace {

WorldPosition Moved(const WorldPosition& p, double dx, double dz) {
    return PositionAtWorld(p.WorldX() + dx, p.WorldZ() + dz, p.localY);
}

// The four acceptance tests of a lamp of settlement `index`, against the
// lamps already placed for it.
bool AcceptLamp(const SettlementWorld& world, int32_t index, const SettlementTerrainQueries& terrain,
                const std::vector<WorldPosition>& placed, WorldPosition& spot) {
    if (!world.IsLampSpotClear(index, spot)) return false;
    if (terrain.roadKindAt && terrain.roadKindAt(spot, false, 0.8f) != 0) return false;
    for (const WorldPosition& lamp : placed) {
        if (WorldPosition::PlanarDistance(lamp, spot) < 12.0) return false;
    }
    const float h = terrain.groundHeight(spot);
    // Written as a negated comparison so that a NaN height is refused too; the slope test below
    // does the same.
    if (!(h >= -2.4f)) return false;
    // Samples four points 0.5 away on both axes. With h at 5.0, a single corner at 5.3 refuses the
    // spot.
    for (double sx : {-0.5, 0.5}) {
        for (double sz : {-0.5, 0.5}) {
            if (!(std::fabs(terrain.groundHeight(Moved(spot, sx, sz)) - h) <= 0.25f)) return false;
        }
    }
    spot.localY = h;
    return true;
}

}  // namespace

void PlaceStreetLamps(SettlementWorld& world, const SettlementTerrainQueries& terrain) {
    world.streetLamps.clear();
    std::vector<WorldPosition> placed;
    for (size_t si = 0; si < world.settlements.size(); ++si) {
        const Settlement& s = world.settlements[si];
        if (s.siteKind != kSiteCity && s.siteKind != kSiteVillage) continue;
        const int32_t index = static_cast<int32_t>(si);
        placed.clear();
        // Takes the spot by value, so the ground height AcceptLamp writes into it ends up in both
        // lists and the caller's position stays as it was.
        auto accept = [&](WorldPosition spot) {
            if (!AcceptLamp(world, index, terrain, placed, spot)) return false;
            placed.push_back(spot);
            world.streetLamps.push_back(spot);
            return true;
        };

        for (uint64_t bi : s.buildingIndices) {
            const SettlementBuilding& b = world.buildings[bi];
            if (!b.HasInterior()) continue;
            const double r = RotationRadians(b.rotation);
            const WorldPosition doorstep = b.DoorstepPoint(3.5f);
            // Tries 3.5 to one side of the doorstep, then the other, and stops at the first
            // success, so a building gets one lamp at most. At rotation 0 the shift is along x, at
            // 90 along z.
            for (double d : {-1.0, 1.0}) {
                if (accept(Moved(doorstep, 3.5 * d * std::cos(r), -3.5 * d * std::sin(r)))) break;
            }
        }

        if (!s.IsCity()) continue;
        constexpr double kReach = 78.85281;
        // Steps of 3 from -78.85 give 53 positions per axis. Computing each from its index avoids
        // adding up rounding errors.
        for (int i = 0; -kReach + 3.0 * i < kReach; ++i) {
            const double c = -kReach + 3.0 * i;
            for (int j = 0; -kReach + 3.0 * j < kReach; ++j) {
                const double e = -kReach + 3.0 * j;
                const WorldPosition spot = Moved(s.centre, e, c);
                if (s.WalkCellValue(spot) != kWalkStreet) continue;
                // A street cell counts as bordering a yard when a point 1.4 away along either axis
                // is yard.
                const bool bordersYard = world.IsYardSquare(Moved(spot, 1.4, 0.0), 0.0f) ||
                                         world.IsYardSquare(Moved(spot, -1.4, 0.0), 0.0f) ||
                                         world.IsYardSquare(Moved(spot, 0.0, 1.4), 0.0f) ||
                                         world.IsYardSquare(Moved(spot, 0.0, -1.4), 0.0f);
                if (bordersYard) accept(spot);
            }
        }
    }
}

}  // namespace vantrel
