// Read-only questions the rest of the game asks of a finished settlement world.

#include <cmath>

#include "sites/settlement/settlement_geometry.h"
#include "sites/settlement/settlement_world.h"

namespace vantrel {
namespace {

// Lookup returns a reference, so a miss needs a vector that outlives the call; all misses share
// this one.
const std::vector<uint64_t>& EmptyIndexList() {
    static const std::vector<uint64_t> empty;  // built once, thread-safe, never changed
    return empty;
}

// Uses find rather than operator[], so asking about an unlisted tile adds no entry and the query
// stays const. The reference points into the map and dies when IndexTiles clears it.
const std::vector<uint64_t>& Lookup(const std::unordered_map<TileCoord, std::vector<uint64_t>, TileCoordHasher>& map,
                                    TileCoord tile) {
    const auto found = map.find(tile);
    return found != map.end() ? found->second : EmptyIndexList();
}

// Takes its argument by value, so the caller's position keeps its own tile and offset.
WorldPosition Normalised(WorldPosition p) {
    p.Normalize();
    return p;
}

// Adds value to the list of each tile the box touches, both end tiles included. A box that
// straddles one tile border is therefore listed twice, once in each tile, and a box inside one
// tile once.
void AppendToTiles(std::unordered_map<TileCoord, std::vector<uint64_t>, TileCoordHasher>& map, double minX,
                   double maxX, double minZ, double maxZ, uint64_t value) {
    const int64_t x0 = TileOfWorld(minX);
    const int64_t x1 = TileOfWorld(maxX);
    const int64_t z0 = TileOfWorld(minZ);
    const int64_t z1 = TileOfWorld(maxZ);
    for (int64_t z = z0; z <= z1; ++z) {
        for (int64_t x = x0; x <= x1; ++x) map[TileCoord{x, z}].push_back(value);
    }
}

}  // namespace

// Decides whether a point belongs to a surface whose border is ragged. The edge argument is how
// far inside the border the point lies, negative outside. It becomes a chance r, which is compared
// with a fixed hash of the half-unit cell, so the same point and seed give the same answer each
// time.
bool WornEdgeNoise(const WorldPosition& p, uint64_t seed, double edge, double softness, double amplitude) {
    const double wx = p.WorldX();
    const double wz = p.WorldZ();
    const double fx = std::floor(2.0 * wx);
    const double fz = std::floor(2.0 * wz);
    // Middle of the half-unit cell: wx = 3.7 gives fx = 7 and gx = 3.75. The wave and the hash are
    // shared by the whole cell, and only edge varies inside it.
    const double gx = (fx + 0.5) * 0.5;
    const double gz = (fz + 0.5) * 0.5;
    const double n = std::sin(static_cast<double>(seed % 97) + gz / 5.3 + gx / 3.7) +
                     0.45 * std::sin(gx / 1.3 - gz / 2.1);
    // On the border with n = 0 the chance is 0.5. Since n stays within 1.45 either way, softness
    // 1.5 and amplitude 0.45 give 0 below an edge of about -1.40 and 1 above about 1.40. The
    // cut-offs in StreetSurfaceAt rest on this range.
    double r = (n * amplitude + edge) / softness + 0.5;
    r = std::fmin(std::fmax(r, 0.0), 1.0);
    // The cast goes through int64_t because converting a negative double straight to an unsigned
    // type is undefined. Hashing fz twice and fx once keeps cells (1, 2) and (2, 1) from sharing a
    // value.
    const uint64_t k = HashMix64(HashMix64(static_cast<uint64_t>(static_cast<int64_t>(fz))) ^
                                 HashMix64(static_cast<uint64_t>(static_cast<int64_t>(fx))) ^ seed);
    return r > UnitFromHash(k);
}

// The map holds an index into buildings, and the pointer returned is into that vector, so it lasts
// until the vector is reallocated. An unknown id gives null.
const SettlementBuilding* SettlementWorld::FindBuilding(uint64_t id) const {
    const auto found = buildingIdMap.find(id);
    return found != buildingIdMap.end() ? &buildings[found->second] : nullptr;
}

// Gives indices into buildings, not ids. A building is listed in each tile that its box, paddock
// included, touches, so a walk over several tiles can meet it more than once.
const std::vector<uint64_t>& SettlementWorld::BuildingsInTile(TileCoord tile) const {
    return Lookup(buildingTileMap, tile);
}

// Lists settlements whose square of reach touches the tile, which is wider than what they cover.
// Callers must still test the position itself against each one.
const std::vector<uint64_t>& SettlementWorld::SettlementsInTile(TileCoord tile) const {
    return Lookup(settlementTileMap, tile);
}

bool SettlementWorld::IsInsideCityWalls(const WorldPosition& position) const {
    // An un-normalised position would look in the wrong tile.
    const WorldPosition p = Normalised(position);
    for (uint64_t index : SettlementsInTile(p.Tile())) {
        const Settlement& settlement = settlements[index];
        if (!settlement.IsCity()) continue;
        // The border itself counts as inside here, while StreetSurfaceAt and IsPlacementBlocked
        // use a strict comparison for the same square.
        if (std::fabs(p.WorldX() - settlement.centre.WorldX()) <= kCityHalfExtent &&
            std::fabs(p.WorldZ() - settlement.centre.WorldZ()) <= kCityHalfExtent) {
            return true;
        }
    }
    return false;
}

// Tests whether a square of the given half size lies on yard cells, by sampling the city's walk
// grid. The first city with a yard cell under the centre settles the answer; if there is none, the
// result is false.
bool SettlementWorld::IsYardSquare(const WorldPosition& position, float halfSize) const {
    const WorldPosition p = Normalised(position);
    const double x = p.WorldX();
    const double z = p.WorldZ();
    const double s = halfSize;
    for (uint64_t index : SettlementsInTile(p.Tile())) {
        const Settlement& settlement = settlements[index];
        if (!settlement.IsCity() || settlement.WalkCellValue(p) != kWalkYard) continue;
        auto isYard = [&](double dx, double dz) {
            return settlement.WalkCellValue(PositionAtWorld(x + dx, z + dz, 0.0f)) == kWalkYard;
        };
        // Samples every half unit, and the 0.001 keeps rounding from dropping the last step. With
        // s = 1 the steps are -1, -0.5, 0, 0.5 and 1, which makes 25 samples.
        for (double u = -s; u <= s + 0.001; u += 0.5) {
            for (double v = -s; v <= s + 0.001; v += 0.5) {
                if (!isYard(u, v)) return false;
            }
        }
        // The steps miss the far side when it is not a whole number of half units away: s = 0.6
        // samples -0.6, -0.1 and 0.4. The corners are therefore tested by themselves.
        return isYard(-s, -s) && isYard(-s, s) && isYard(s, -s) && isYard(s, s);
    }
    return false;
}

// Returns the first match in settlement and field order, with margin added on all four sides. The
// pointer is into the settlement's own field list and is null when nothing matches.
const FarmField* SettlementWorld::FindFarmFieldAt(const WorldPosition& position, float margin) const {
    const WorldPosition p = Normalised(position);
    for (uint64_t index : SettlementsInTile(p.Tile())) {
        for (const FarmField& field : settlements[index].farmFields) {
            if (std::fabs(p.WorldX() - field.centre.WorldX()) <= field.width / 2.0 + margin &&
                std::fabs(p.WorldZ() - field.centre.WorldZ()) <= field.depth / 2.0 + margin) {
                return &field;
            }
        }
    }
    return nullptr;
}

// Returns 0 for no street surface, 2 for city paving and 1 for the lesser surface of squares,
// paddocks and streets. The tests run in order of precedence and the first hit wins.
int SettlementWorld::StreetSurfaceAt(const WorldPosition& position) const {
    const WorldPosition p = Normalised(position);
    const double x = p.WorldX();
    const double z = p.WorldZ();
    for (uint64_t index : SettlementsInTile(p.Tile())) {
        const Settlement& settlement = settlements[index];
        const double dx = x - settlement.centre.WorldX();
        const double dz = z - settlement.centre.WorldZ();
        // Inside the city square the answer is final, so the square, paddock and street tests
        // below see a city only from outside it.
        if (settlement.IsCity() && std::fabs(dx) < kCityHalfExtent && std::fabs(dz) < kCityHalfExtent) {
            // Paved throughout, frayed around the yards.
            for (const SettlementYard& yard : settlement.yards) {
                const double edge = -RectangleSignedDistance(x - yard.centre.WorldX(), z - yard.centre.WorldZ(),
                                                             yard.width, yard.depth);
                // Below -1.6 the noise could not return true, as its chance is already 0 at about
                // -1.40, so the hashing is skipped without changing the result.
                if (edge > -1.6 && WornEdgeNoise(p, settlement.seed, edge, 1.5, 0.45)) return 0;
            }
            return 2;
        }
        if (std::hypot(dx, dz) < settlement.squareRadius) return settlement.IsCity() ? 2 : 1;
        for (uint64_t b : settlement.buildingIndices) {
            const SettlementBuilding& building = buildings[b];
            if (!(building.paddockWidth > 0.0f)) continue;
            const double edge =
                -RectangleSignedDistance(x - building.paddockCentre.WorldX(), z - building.paddockCentre.WorldZ(),
                                         building.paddockWidth, building.paddockDepth);
            // The same shortcut with wider fraying: softness 2.2 and amplitude 0.6 reach 0 at
            // about -1.97, just inside the -2.0 cut-off.
            if (edge > -2.0 && WornEdgeNoise(p, settlement.seed, edge, 2.2, 0.6)) return 1;
        }
        for (const StreetSegment& street : settlement.streets) {
            // Bounding box test ahead of the costlier segment distance. The frayed edge ends about
            // 1.36 beyond half the width, so growing the box by 2.0 loses nothing.
            const double grow = street.width / 2.0 + 2.0;
            const double ax = street.a.WorldX();
            const double az = street.a.WorldZ();
            const double bx = street.b.WorldX();
            const double bz = street.b.WorldZ();
            if (x < std::fmin(ax, bx) - grow || x > std::fmax(ax, bx) + grow || z < std::fmin(az, bz) - grow ||
                z > std::fmax(az, bz) + grow) {
                continue;
            }
            // The border sits half a unit outside the nominal width: a street 6 wide has edge 0 at
            // 3.5 from its centre line.
            const double edge = street.width / 2.0 + 0.5 - DistanceToSegment(p, street.a, street.b);
            if (WornEdgeNoise(p, settlement.seed, edge, 1.0, 0.25)) {
                return settlement.IsCity() && street.width >= 6.0f ? 2 : 1;
            }
        }
    }
    return 0;
}

// Works from the same layout numbers that RefineShapedHeight uses for the shore, so the two must
// change together. Settlements with no waterfront parcel distance are passed over.
bool SettlementWorld::IsOnQuayOrPier(const WorldPosition& position, float margin) const {
    if (!detailedShaping) return false;
    const WorldPosition p = Normalised(position);
    const double m = margin;
    for (uint64_t index : SettlementsInTile(p.Tile())) {
        const Settlement& settlement = settlements[index];
        if (settlement.waterfrontParcelDistance == 0.0f) continue;
        const bool city = settlement.IsCity();
        const double a = city ? kCityHalfExtent : 60.0;
        const double dx = p.WorldX() - settlement.centre.WorldX();
        // The sign of waterfrontSide makes along grow toward the water on either side. With side
        // -1, a point 70 below the centre in z has along = 70.
        const double along = settlement.waterfrontSide * (p.WorldZ() - settlement.centre.WorldZ());
        // The quay strip: without a margin, a settlement that is not a city has it between 58 and
        // 66 from the centre and 12 to each side.
        if (std::fabs(dx) < (city ? 84.0 : 12.0) + m && a - 2.0 - m < along && along < a + 6.0 + m) return true;
        // Piers start 4 past the edge, overlapping the quay's last 2 units so that no gap opens
        // between them. Each is 2.5 wide on either side of its line.
        if (a + 4.0 - m < along && along < a + 100.0 + m) {
            static constexpr double kCityPiers[3] = {-56.0, 0.0, 56.0};
            const int piers = city ? 3 : 1;
            for (int i = 0; i < piers; ++i) {
                if (std::fabs(dx - (city ? kCityPiers[i] : 0.0)) < m + 2.5) return true;
            }
        }
    }
    return false;
}

// Tells whether something of this size would touch a lamp, quay, carriage pad, field, street,
// paddock, reserved point or building. After the empty-tile exit each test can only answer true,
// so their order affects cost and not the result.
bool SettlementWorld::IsPlacementBlocked(const WorldPosition& position, float radius, float width) const {
    const WorldPosition p = Normalised(position);
    // A radius of zero or less falls back to half the width, and 0.35 of clearance is added:
    // radius 0 and width 3 give 1.85.
    const double r = (radius > 0.0f ? static_cast<double>(radius) : static_cast<double>(width) / 2.0) + 0.35;
    const double x = p.WorldX();
    const double z = p.WorldZ();
    const TileCoord tile = p.Tile();
    // Lamps, quays and carriage stops all lie well inside the tiles their
    // settlement registers, so away from settlements one look-up answers.
    const std::vector<uint64_t>& nearby = SettlementsInTile(tile);
    if (nearby.empty()) return false;
    for (const WorldPosition& lamp : streetLamps) {
        // Compares tile numbers before measuring. This holds as long as r + 0.8 is less than one
        // tile's width, since a lamp two tiles off is at least that far away.
        if (std::llabs(lamp.tileX - tile.x) > 1 || std::llabs(lamp.tileZ - tile.z) > 1) continue;
        if (WorldPosition::PlanarDistance(lamp, p) < r + 0.8) return true;
    }
    if (IsOnQuayOrPier(p, static_cast<float>(r))) return true;
    for (const TravelStop& stop : travelStops) {
        if (stop.port) continue;
        if (std::fabs(x - stop.pad.WorldX()) < r + 8.0 && std::fabs(z - stop.pad.WorldZ()) < r + 11.0) return true;
    }
    for (uint64_t index : nearby) {
        for (const FarmField& field : settlements[index].farmFields) {
            if (std::fabs(x - field.centre.WorldX()) <= field.width / 2.0 + r &&
                std::fabs(z - field.centre.WorldZ()) <= field.depth / 2.0 + r) {
                return true;
            }
        }
    }
    for (uint64_t index : nearby) {
        const Settlement& settlement = settlements[index];
        const double dx = x - settlement.centre.WorldX();
        const double dz = z - settlement.centre.WorldZ();
        // City ground is blocked unless the whole square is yard. A spot that passes still goes
        // through the street and building tests below.
        if (settlement.IsCity() && std::fabs(dx) < kCityHalfExtent && std::fabs(dz) < kCityHalfExtent &&
            !IsYardSquare(p, static_cast<float>(r))) {
            return true;
        }
        if (std::hypot(dx, dz) < r + settlement.squareRadius) return true;
        for (const StreetSegment& street : settlement.streets) {
            if (DistanceToSegment(p, street.a, street.b) < street.width / 2.0 + r) return true;
        }
        for (uint64_t b : settlement.buildingIndices) {
            const SettlementBuilding& building = buildings[b];
            if (building.paddockWidth > 0.0f &&
                std::fabs(x - building.paddockCentre.WorldX()) < building.paddockWidth / 2.0 + r &&
                std::fabs(z - building.paddockCentre.WorldZ()) < building.paddockDepth / 2.0 + r) {
                return true;
            }
            for (const WorldPosition& point : building.reservedPoints) {
                if (WorldPosition::PlanarDistance(point, p) < r + 2.5) return true;
            }
            if (std::fabs(x - building.position.WorldX()) < building.HalfExtentX() + r &&
                std::fabs(z - building.position.WorldZ()) < building.HalfExtentZ() + r) {
                return true;
            }
        }
    }
    return false;
}

// Rebuilds both tile maps from scratch. Run it after buildings and settlements have their final
// order and positions, because the maps store indices and the queries see nothing that is not
// listed here.
void SettlementWorld::IndexTiles() {
    buildingTileMap.clear();
    settlementTileMap.clear();
    for (size_t i = 0; i < buildings.size(); ++i) {
        const SettlementBuilding& building = buildings[i];
        const double x = building.position.WorldX();
        const double z = building.position.WorldZ();
        double minX = x - (building.HalfExtentX() + 0.5);
        double maxX = x + (building.HalfExtentX() + 0.5);
        double minZ = z - (building.HalfExtentZ() + 0.5);
        double maxZ = z + (building.HalfExtentZ() + 0.5);
        // The box is widened to hold both building and paddock, so the tiles between them list the
        // building too.
        if (building.paddockWidth > 0.0f) {
            const double px = building.paddockCentre.WorldX();
            const double pz = building.paddockCentre.WorldZ();
            minX = std::fmin(minX, px - (building.paddockWidth / 2.0 + 0.5));
            maxX = std::fmax(maxX, px + (building.paddockWidth / 2.0 + 0.5));
            minZ = std::fmin(minZ, pz - (building.paddockDepth / 2.0 + 0.5));
            maxZ = std::fmax(maxZ, pz + (building.paddockDepth / 2.0 + 0.5));
        }
        AppendToTiles(buildingTileMap, minX, maxX, minZ, maxZ, i);
    }
    for (size_t i = 0; i < settlements.size(); ++i) {
        const Settlement& settlement = settlements[i];
        // This is the distance at which the disc's weight in ClearingWeight reaches 0. Anything a
        // settlement does outside this square goes unseen, as the queries look no further than the
        // tile's list.
        const double reach = static_cast<double>(settlement.radius) + settlement.falloffWidth;
        const double x = settlement.centre.WorldX();
        const double z = settlement.centre.WorldZ();
        AppendToTiles(settlementTileMap, x - reach, x + reach, z - reach, z + reach, i);
    }
}

}  // namespace vantrel
