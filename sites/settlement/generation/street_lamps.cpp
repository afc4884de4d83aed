#include "sites/settlement/generation/street_lamps.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "sites/settlement/generation/settlement_ground_shaping.h"
#include "sites/settlement/settlement_geometry.h"
#include "sites/settlement/settlement_world.h"

namespace vantrel {
namespace {

double Radians(float degrees) { return static_cast<double>(degrees) * (std::numbers::pi / 180.0); }

WorldPosition Moved(const WorldPosition& p, double dx, double dz) {
    return PositionAtWorld(p.WorldX() + dx, p.WorldZ() + dz, p.localY);
}

bool NearYardCell(const SettlementWorld& world, const WorldPosition& p) {
    for (double sx : {-0.4, 0.0, 0.4}) {
        for (double sz : {-0.4, 0.0, 0.4}) {
            if (world.IsYardSquare(Moved(p, sx, sz), 0.0f)) return true;
        }
    }
    return false;
}

// The four acceptance tests of a lamp of settlement `index`, against the
// lamps already placed for it.
bool AcceptLamp(const SettlementWorld& world, int32_t index, const SettlementTerrainQueries& terrain,
                const std::vector<WorldPosition>& placed, WorldPosition& spot) {
    if (!IsLampSpotClear(world, index, spot)) return false;
    if (terrain.roadKindAt && terrain.roadKindAt(spot, false, 0.8f) != 0) return false;
    for (const WorldPosition& lamp : placed) {
        if (WorldPosition::PlanarDistance(lamp, spot) < 12.0) return false;
    }
    const float h = terrain.groundHeight(spot);
    if (!(h >= -2.4f)) return false;
    for (double sx : {-0.5, 0.5}) {
        for (double sz : {-0.5, 0.5}) {
            if (!(std::fabs(terrain.groundHeight(Moved(spot, sx, sz)) - h) <= 0.25f)) return false;
        }
    }
    spot.localY = h;
    return true;
}

}  // namespace

bool IsLampSpotClear(const SettlementWorld& world, int32_t settlementIndex, const WorldPosition& spot) {
    if (settlementIndex < 0 || static_cast<size_t>(settlementIndex) >= world.settlements.size()) return false;
    const Settlement& s = world.settlements[static_cast<size_t>(settlementIndex)];
    WorldPosition p = spot;
    if (!p.Normalize()) return false;
    const double x = p.WorldX();
    const double z = p.WorldZ();
    const double dx = x - s.centre.WorldX();
    const double dz = z - s.centre.WorldZ();

    if (world.IsOnQuayOrPier(p, 2.0f)) return false;
    if (std::hypot(dx, dz) < s.squareRadius + 2.0) return false;
    for (const TravelStop& stop : world.travelStops) {
        if (!stop.port && std::fabs(x - stop.pad.WorldX()) < 8.4 && std::fabs(z - stop.pad.WorldZ()) < 11.4) return false;
    }
    if (NearYardCell(world, p)) return false;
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
        if (DistanceToSegment(p, street.a, street.b) < street.width / 2.0 + 0.8) return false;
    }
    if (s.IsCity()) {
        // The four gates stand in the middle of the wall lines.
        const double adx = std::fabs(dx), adz = std::fabs(dz);
        if ((std::fabs(adx - kCityHalfExtent) < 5.0 && adz < 9.0) || (std::fabs(adz - kCityHalfExtent) < 5.0 && adx < 9.0)) {
            return false;
        }
    }
    for (uint64_t index : s.buildingIndices) {
        const SettlementBuilding& b = world.buildings[index];
        if (std::fabs(x - b.position.WorldX()) < b.HalfExtentX() + 2.2 &&
            std::fabs(z - b.position.WorldZ()) < b.HalfExtentZ() + 2.2) {
            return false;
        }
        if (b.paddockWidth > 0.0f && std::fabs(x - b.paddockCentre.WorldX()) < b.paddockWidth / 2.0 + 1.0 &&
            std::fabs(z - b.paddockCentre.WorldZ()) < b.paddockDepth / 2.0 + 1.0) {
            return false;
        }
        if (b.HasInterior() && DistanceToSegment(p, b.DoorstepPoint(0.0f), b.DoorstepPoint(6.0f)) < 2.0) return false;
    }
    return true;
}

void PlaceStreetLamps(SettlementWorld& world, const SettlementTerrainQueries& terrain) {
    world.streetLamps.clear();
    std::vector<WorldPosition> placed;
    for (size_t si = 0; si < world.settlements.size(); ++si) {
        const Settlement& s = world.settlements[si];
        if (s.siteKind != kSiteCity && s.siteKind != kSiteVillage) continue;
        const int32_t index = static_cast<int32_t>(si);
        placed.clear();
        auto accept = [&](WorldPosition spot) {
            if (!AcceptLamp(world, index, terrain, placed, spot)) return false;
            placed.push_back(spot);
            world.streetLamps.push_back(spot);
            return true;
        };

        for (uint64_t bi : s.buildingIndices) {
            const SettlementBuilding& b = world.buildings[bi];
            if (!b.HasInterior()) continue;
            const double r = Radians(b.rotation);
            const WorldPosition doorstep = b.DoorstepPoint(3.5f);
            for (double d : {-1.0, 1.0}) {
                if (accept(Moved(doorstep, 3.5 * d * std::cos(r), -3.5 * d * std::sin(r)))) break;
            }
        }

        if (!s.IsCity()) continue;
        constexpr double kReach = 78.85281;
        for (int i = 0; -kReach + 3.0 * i < kReach; ++i) {
            const double c = -kReach + 3.0 * i;
            for (int j = 0; -kReach + 3.0 * j < kReach; ++j) {
                const double e = -kReach + 3.0 * j;
                const WorldPosition spot = Moved(s.centre, e, c);
                if (s.WalkCellValue(spot) != kWalkStreet) continue;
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
