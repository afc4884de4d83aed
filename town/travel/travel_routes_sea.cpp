// Sea lanes: a breadth-first search over the 64-unit water grid.
#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <tuple>
#include <vector>

#include "town/travel/travel_routes.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {
namespace {

constexpr int32_t kHalfSide = kSeaLaneSide / 2;  // cell 128 is centred on 0

// An index is x + z * 257, so the remainder gives the column and the quotient the row. Index 643
// is x 129, z 2, centred on world (64, -8064).
double CentreX(int32_t index) {
    return static_cast<double>(index % kSeaLaneSide - kHalfSide) * kSeaLaneCellSize;
}
double CentreZ(int32_t index) {
    return static_cast<double>(index / kSeaLaneSide - kHalfSide) * kSeaLaneCellSize;
}

// Has to be asked before x and z are folded into an index: x = 257 in one row would otherwise
// become x = 0 of the next.
bool InGrid(int32_t x, int32_t z) {
    return x >= 0 && x < kSeaLaneSide && z >= 0 && z < kSeaLaneSide;
}

// Every sample k / steps of the way, k from `first` to `last`, is open water.
bool WaterAlong(const OpenWaterTest& openWater, double ax, double az, double bx, double bz, int first, int last,
                int steps) {
    for (int k = first; k <= last; ++k) {
        const double t = static_cast<double>(k) / steps;
        if (!openWater(ax + (bx - ax) * t, az + (bz - az) * t)) return false;
    }
    return true;
}

double DistanceToCentre(const WorldPosition& p, int32_t index) {
    return std::hypot(p.WorldX() - CentreX(index), p.WorldZ() - CentreZ(index));
}

using MemoKey = std::tuple<uint64_t, int32_t, double, double, double, double>;

// Created on first use and kept until the process ends. The map is changed without a lock, which
// is why its users stay on one thread.
std::map<MemoKey, double>& SeaRouteMemo() {
    static std::map<MemoKey, double> memo;
    return memo;
}

}  // namespace

// The returned test holds a reference to the world, so the world must outlive it.
OpenWaterTest OpenWaterOf(const MacroWorld& world) {
    return [&world](double x, double z) {
        const WorldPosition p = WorldPosition::FromWorldXZ(x, z);
        return world.SampleHeight(p) < world.WaterLevel(p) - 0.5f;
    };
}

int32_t NearestSeaLaneCell(const OpenWaterTest& openWater, const WorldPosition& from) {
    const std::optional<MacroMapCoord> uv = MacroMapUV(from);
    if (!uv) return -1;
    // The map spans 256 cell steps between the first and last centre, so a coordinate of 0.3 gives
    // 76.8 and rounds to cell 77. The clamp keeps the result within 0 to 256.
    const auto centreCell = [](double t) { return static_cast<int32_t>(std::clamp(std::lround(256.0 * t), 0L, 256L)); };
    const int32_t cx = centreCell(uv->u);
    const int32_t cz = centreCell(uv->v);
    const double fx = from.WorldX();
    const double fz = from.WorldZ();

    int32_t best = -1;
    double bestDistance = 0.0;
    for (int32_t z = cz - 3; z <= cz + 3; ++z) {
        for (int32_t x = cx - 3; x <= cx + 3; ++x) {
            if (!InGrid(x, z)) continue;
            const int32_t index = x + z * kSeaLaneSide;
            const double px = CentreX(index);
            const double pz = CentreZ(index);
            if (!openWater(px, pz)) continue;
            const double d = DistanceToCentre(from, index);
            // Skips cells that cannot win before the costlier line test. On a tie the cell met
            // first, lower z and then lower x, stays.
            if (best >= 0 && d >= bestDistance) continue;
            // Samples 0 to 32 include both ends, so a point that is itself not on open water finds
            // no cell.
            if (!WaterAlong(openWater, fx, fz, px, pz, 0, 32, 32)) continue;
            best = index;
            bestDistance = d;
        }
    }
    return best;
}

int32_t NearestSeaLaneCell(const MacroWorld& world, const WorldPosition& from) {
    return NearestSeaLaneCell(OpenWaterOf(world), from);
}

double SearchSeaLane(const OpenWaterTest& openWater, const WorldPosition& from, const WorldPosition& to) {
    const int32_t a = NearestSeaLaneCell(openWater, from);
    const int32_t b = NearestSeaLaneCell(openWater, to);
    if (a < 0 || b < 0) return -1.0;

    // Doubles as the visited mark: -1 is a cell not reached yet, anything else its number of lane
    // steps from a.
    std::vector<int32_t> steps(kSeaLaneCellCount, -1);
    std::deque<int32_t> queue;
    steps[static_cast<size_t>(a)] = 0;
    queue.push_back(a);
    constexpr int32_t kDx[4] = {1, -1, 0, 0};
    constexpr int32_t kDz[4] = {0, 0, 1, -1};
    while (!queue.empty()) {
        const int32_t h = queue.front();
        queue.pop_front();
        // Every step costs the same, so the first time b leaves the queue its count is the
        // smallest. Ten steps with end legs of 20 and 30 units give 20 + 640 + 30 = 690. If both
        // ends share a cell, the result is just the two legs through its centre.
        if (h == b) {
            return DistanceToCentre(from, a) + steps[static_cast<size_t>(b)] * kSeaLaneCellSize +
                   DistanceToCentre(to, b);
        }
        const int32_t hx = h % kSeaLaneSide;
        const int32_t hz = h / kSeaLaneSide;
        // Only the four side neighbours are joined, so moving one cell diagonally counts as two
        // steps, 128 units.
        for (int n = 0; n < 4; ++n) {
            const int32_t x = hx + kDx[n];
            const int32_t z = hz + kDz[n];
            if (!InGrid(x, z)) continue;
            const int32_t next = x + z * kSeaLaneSide;
            if (steps[static_cast<size_t>(next)] >= 0) continue;
            // This centre is tested here and h's own was tested before it was queued, so the check
            // below needs only the points between them, at 1/8 to 7/8 of the way, 8 units apart.
            if (!openWater(CentreX(next), CentreZ(next))) continue;
            // A cell cut off only by a spit between the centres stays
            // unmarked: another neighbour may still reach it.
            if (!WaterAlong(openWater, CentreX(h), CentreZ(h), CentreX(next), CentreZ(next), 1, 7, 8)) continue;
            steps[static_cast<size_t>(next)] = steps[static_cast<size_t>(h)] + 1;
            queue.push_back(next);
        }
    }
    return -1.0;
}

double SearchSeaLane(const MacroWorld& world, const WorldPosition& from, const WorldPosition& to) {
    return SearchSeaLane(OpenWaterOf(world), from, to);
}

double SeaRouteDistance(const MacroWorld& world, const WorldPosition& from, const WorldPosition& to) {
    std::map<MemoKey, double>& memo = SeaRouteMemo();
    // Seed and version stand in for the whole terrain, so worlds that agree in both share results.
    // Coordinates are compared exactly, and the return trip has an entry of its own.
    const MemoKey key{world.Seed(), world.Version(), from.WorldX(), from.WorldZ(), to.WorldX(), to.WorldZ()};
    const auto it = memo.find(key);
    if (it != memo.end()) return it->second;
    // Checked before the insertion, so the memo can reach 2,049 entries before the next new route
    // empties it.
    if (memo.size() > kSeaRouteMemoLimit) memo.clear();
    const double distance = SearchSeaLane(world, from, to);
    memo.emplace(key, distance);
    return distance;
}

size_t SeaRouteMemoSize() {
    return SeaRouteMemo().size();
}

}  // namespace vantrel
