// The path pass: gentle curves in the streets of villages, castles and
// institutions, then a path from every door to the nearest street.

#include <algorithm>
#include <cmath>
#include <vector>

#include "sites/settlement/generation/settlement_generation.h"
#include "sites/settlement/generation/settlement_placement.h"
#include "sites/settlement/generation/street_wobble.h"
#include "sites/settlement/settlement_geometry.h"

namespace vantrel {
namespace {

constexpr double kWobbleTwoPi = 6.28318530718;
constexpr double kWobblePi = 3.14159265359;
// Starting distance of a node no path has reached; the search compares against the smaller 1e29 to
// recognise it.
constexpr double kUnreached = 1e30;

}  // namespace

// Cuts a street into pieces of at most about 6 and shifts the joints sideways into a shallow S.
// Each piece starts where the previous one ended, so the street stays connected. City streets come
// back as one straight piece.
std::vector<StreetSegment> WobbleStreet(const SettlementWorld& world, const Settlement& settlement,
                                        const StreetSegment& street) {
    std::vector<StreetSegment> result;
    const bool city = settlement.IsCity();
    const double ax = street.a.WorldX();
    const double az = street.a.WorldZ();
    const double dx = street.b.WorldX() - ax;
    const double dz = street.b.WorldZ() - az;
    const double len = std::hypot(dx, dz);
    int pieces = static_cast<int>(std::ceil(len / 6.0));
    // Also covers a street of zero length, where ceil gives 0 pieces and the division by pieces
    // below would fail.
    if (pieces < 2 || city) pieces = 1;
    WorldPosition previous = street.a;
    for (int j = 1; j <= pieces; ++j) {
        const double t = static_cast<double>(j) / pieces;
        // The product of sines is zero at both ends and in the middle, so the street still meets
        // its end points. A street of length 24 has 4 pieces with offsets 0.49, 0, -0.49 and 0;
        // one of two pieces stays straight, as its joints fall on zeros.
        const double offset = city ? 0.0 : 0.7 * std::sin(kWobbleTwoPi * t) * std::sin(kWobblePi * t);
        const double sideX = len > 0.0 ? offset * dz / len : 0.0;
        const double sideZ = len > 0.0 ? -offset * dx / len : 0.0;
        const float y = street.a.localY + static_cast<float>(t) * (street.b.localY - street.a.localY);
        WorldPosition next = PositionAtWorld(ax + t * dx + sideX, az + t * dz + sideZ, y);
        // A bend that would bring the street within half its width of a building, or that plus 1
        // of a field, is dropped for this joint and the point on the straight line is used.
        if (!IsSegmentClearOfPlots(world, settlement, previous, next, street.width / 2.0f)) {
            next = PositionAtWorld(ax + t * dx, az + t * dz, y);
        }
        result.push_back({previous, next, street.width});
        previous = next;
    }
    return result;
}

namespace settlement_generation {
namespace {

// Closest point of segment a-b to p (planar), clamped to the segment.
WorldPosition ProjectOntoSegment(const WorldPosition& p, const StreetSegment& segment, double len2) {
    const double ax = segment.a.WorldX();
    const double az = segment.a.WorldZ();
    const double bx = segment.b.WorldX() - ax;
    const double bz = segment.b.WorldZ() - az;
    // len2 is the segment's squared length and must not be zero; callers skip segments below 0.001
    // before calling. A point beyond either end is clamped to that end, and the result keeps the
    // height of p, not of the street.
    double s = ((p.WorldX() - ax) * bx + (p.WorldZ() - az) * bz) / len2;
    s = std::clamp(s, 0.0, 1.0);
    return PositionAtWorld(ax + s * bx, az + s * bz, p.localY);
}

double SegmentLength2(const StreetSegment& segment) {
    const double dx = segment.b.WorldX() - segment.a.WorldX();
    const double dz = segment.b.WorldZ() - segment.a.WorldZ();
    return dx * dx + dz * dz;
}

// Shortest way around buildings and fields from the door point (node 0) to
// a clear point on a street; empty when boxed in.
std::vector<WorldPosition> SearchDoorRoute(const SettlementWorld& world, const Settlement& settlement,
                                           const WorldPosition& door, const std::vector<StreetSegment>& targets) {
    // nodes and goal run in parallel, so both must grow together, as addNode does. The door is
    // node 0 and is entered without a clearance test.
    std::vector<WorldPosition> nodes{door};
    std::vector<uint8_t> goal{0};
    auto addNode = [&](const WorldPosition& point, bool isGoal) {
        // A segment from a point to itself tests the point alone, so spots inside or too near an
        // obstacle never become nodes.
        if (!IsSegmentClearOfPlots(world, settlement, point, point, 0.95f)) return;
        nodes.push_back(point);
        goal.push_back(isGoal ? 1 : 0);
    };
    for (const StreetSegment& target : targets) {
        const double len2 = SegmentLength2(target);
        if (len2 < 0.001) continue;
        // Each street offers one goal, its point closest to the door, even if another point on it
        // would be easier to reach.
        addNode(ProjectOntoSegment(door, target, len2), true);
    }
    for (uint64_t index : settlement.buildingIndices) {
        const SettlementBuilding& building = world.buildings[index];
        if (!building.HasInterior()) continue;
        for (double sx : {-1.0, 1.0}) {
            for (double sz : {-1.0, 1.0}) {
                // Corners lie 1.2 outside the building, just beyond the 0.95 clearance, so a route
                // can turn there without touching it. With an offset below 0.95 the building would
                // block its own corners.
                addNode(PositionAtWorld(building.position.WorldX() + sx * (building.HalfExtentX() + 1.2),
                                        building.position.WorldZ() + sz * (building.HalfExtentZ() + 1.2),
                                        door.localY),
                        false);
            }
        }
    }
    for (const FarmField& field : settlement.farmFields) {
        for (double sx : {-1.0, 1.0}) {
            for (double sz : {-1.0, 1.0}) {
                // Fields are tested with 1 extra, 1.95 in all, so their corners need the larger
                // offset of 2.2.
                addNode(PositionAtWorld(field.centre.WorldX() + sx * (field.width / 2.0 + 2.2),
                                        field.centre.WorldZ() + sz * (field.depth / 2.0 + 2.2), door.localY),
                        false);
            }
        }
    }

    const size_t count = nodes.size();
    std::vector<double> distance(count, kUnreached);
    std::vector<int32_t> previous(count, -1);
    std::vector<uint8_t> visited(count, 0);
    distance[0] = 0.0;
    int32_t reached = -1;
    // Dijkstra's search with a linear scan for the nearest open node. Edges are not stored but
    // tested when a node is expanded.
    for (size_t round = 0; round < count; ++round) {
        int32_t best = -1;
        for (size_t i = 0; i < count; ++i) {
            if (!visited[i] && (best < 0 || distance[i] < distance[static_cast<size_t>(best)])) {
                best = static_cast<int32_t>(i);
            }
        }
        // If the nearest open node was never reached, the rest are cut off as well, and reached
        // stays -1.
        if (best < 0 || distance[static_cast<size_t>(best)] >= 1e29) break;
        const size_t node = static_cast<size_t>(best);
        visited[node] = 1;
        // Nodes are taken in order of distance, so the first goal taken is the nearest one by path
        // length.
        if (goal[node]) {
            reached = best;
            break;
        }
        for (size_t j = 1; j < count; ++j) {
            if (visited[j]) continue;
            const double through = distance[node] + WorldPosition::PlanarDistance(nodes[node], nodes[j]);
            // The distance is compared first, so the costly clearance test runs only for a step
            // that would shorten the way.
            if (through < distance[j] && IsSegmentClearOfPlots(world, settlement, nodes[node], nodes[j], 0.95f)) {
                distance[j] = through;
                previous[j] = best;
            }
        }
    }
    std::vector<WorldPosition> route;
    // Walks back from the goal and stops before node 0, so the route leaves out the door itself.
    // With reached at -1 the loop never runs and the route is empty.
    for (int32_t node = reached; node > 0; node = previous[static_cast<size_t>(node)]) {
        route.push_back(nodes[static_cast<size_t>(node)]);
    }
    std::reverse(route.begin(), route.end());
    return route;
}

}  // namespace

// Bends the streets first, then links each building with an interior to the nearest one it can
// reach. It needs the settlement's buildings and fields in place, since they block both bends and
// paths. Running it twice would bend the streets again and add a second set of paths.
void RunPathPass(GenerationContext& context, int32_t index) {
    SettlementWorld& world = context.world;
    Settlement& settlement = world.settlements[static_cast<size_t>(index)];
    std::vector<StreetSegment> wobbled;
    for (const StreetSegment& street : settlement.streets) {
        for (const StreetSegment& piece : WobbleStreet(world, settlement, street)) wobbled.push_back(piece);
    }
    settlement.streets = std::move(wobbled);

    // A copy taken after bending and before any path is added, so paths lead to streets and roads,
    // not to other paths, and appending to settlement.streets leaves this list alone.
    std::vector<StreetSegment> targets = settlement.streets;
    for (const RoadPiece& piece : context.roadPieces) {
        if (DistanceToSegment(settlement.centre, piece.a, piece.b) < settlement.radius) {
            targets.push_back({piece.a, piece.b, piece.major ? 16.0f : 8.0f});
        }
    }

    const std::vector<uint64_t> buildingIndices = settlement.buildingIndices;
    for (uint64_t buildingIndex : buildingIndices) {
        const SettlementBuilding& building = world.buildings[buildingIndex];
        if (!building.HasInterior()) continue;
        const WorldPosition door = building.DoorstepPoint(1.35f);
        const WorldPosition stub = building.DoorstepPoint(0.1f);

        bool straight = false;
        WorldPosition nearest;
        double nearestDistance = 0.0;
        for (const StreetSegment& target : targets) {
            const double len2 = SegmentLength2(target);
            if (len2 < 0.001) continue;
            const WorldPosition q = ProjectOntoSegment(door, target, len2);
            const double d = WorldPosition::PlanarDistance(door, q);
            // Skips targets no closer than the best so far before the costlier clearance test. A
            // nearer street that is blocked loses to a farther one with a clear line.
            if (straight && !(d < nearestDistance)) continue;
            if (!IsSegmentClearOfPlots(world, settlement, door, q, 0.9f)) continue;
            straight = true;
            nearest = q;
            nearestDistance = d;
        }
        if (straight) {
            settlement.streets.push_back({stub, door, 2.0f});
            settlement.streets.push_back({door, nearest, 2.0f});
            continue;
        }
        // In a city a door without a clear straight line gets no path; elsewhere the route search
        // looks for a way round.
        if (settlement.IsCity()) continue;
        const std::vector<WorldPosition> route = SearchDoorRoute(world, settlement, door, targets);
        // A boxed-in door gets no stub either, so no loose piece of path is left in front of it.
        if (route.empty()) continue;
        settlement.streets.push_back({stub, door, 2.0f});
        WorldPosition from = door;
        // The route starts after the door, so the first piece runs from the door to its first
        // point and the last ends on the street.
        for (const WorldPosition& point : route) {
            settlement.streets.push_back({from, point, 2.0f});
            from = point;
        }
    }
}

}  // namespace settlement_generation
}  // namespace vantrel
