#include "actors/people/walk_path.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <unordered_map>

#include "sites/settlement/settlement_geometry.h"
#include "sites/settlement/settlement_world.h"

namespace vantrel {
namespace {

constexpr double kFootprintMargin = 0.65;
constexpr int64_t kSnapReach = 3;  // grid points tried on each side of a position

// Tiles are 128 units with their centre at local 0.
TileCoord TileOfWorld(double x, double z) {
    return {static_cast<int64_t>(std::floor((x + 64.0) / 128.0)), static_cast<int64_t>(std::floor((z + 64.0) / 128.0))};
}

// The grown footprints of the buildings listed for each tile a request
// samples, gathered once per request and bucketed by 8-unit cells of the
// tile: the searches test the same few tiles thousands of times, and a
// sample then looks only at the footprints reaching its cell.
class FootprintCache {
public:
    explicit FootprintCache(const SettlementWorld& world) : world_(world) {}

    bool Covers(double x, double z) {
        const TileCoord tile = TileOfWorld(x, z);
        if (last_ == nullptr || tile != lastTile_) {
            auto [it, added] = tiles_.try_emplace(tile);
            if (added) Gather(tile, it->second);
            last_ = &it->second;
            lastTile_ = tile;
        }
        const TileBoxes& t = *last_;
        if (t.boxes.empty()) return false;
        const int64_t cell = CellOf(x, t.originX) + kCells * CellOf(z, t.originZ);
        for (uint32_t index : t.cells[static_cast<size_t>(cell)]) {
            const Box& b = t.boxes[index];
            if (std::fabs(x - b.x) < b.halfX && std::fabs(z - b.z) < b.halfZ) return true;
        }
        return false;
    }

    bool SegmentClear(double ax, double az, double bx, double bz) {
        const double length = std::hypot(bx - ax, bz - az);
        if (!std::isfinite(length)) return false;
        double samples = std::ceil(length * 2.0);
        if (samples < 2.0) samples = 1.0;
        const auto n = static_cast<int64_t>(samples);
        for (int64_t i = 0; i <= n; ++i) {
            const double t = static_cast<double>(i) / static_cast<double>(n);
            if (Covers(ax + (bx - ax) * t, az + (bz - az) * t)) return false;
        }
        return true;
    }

private:
    static constexpr int64_t kCells = 16;  // per tile side
    static constexpr double kCellSize = 128.0 / kCells;

    struct Box {
        double x, z, halfX, halfZ;
    };
    struct TileBoxes {
        double originX = 0.0;  // the tile's low corner
        double originZ = 0.0;
        std::vector<Box> boxes;
        std::vector<std::vector<uint32_t>> cells;  // box indices reaching each cell, x fastest
    };

    static int64_t CellOf(double v, double origin) {
        const double c = std::floor((v - origin) / kCellSize);
        return static_cast<int64_t>(std::clamp(c, 0.0, static_cast<double>(kCells - 1)));
    }

    void Gather(TileCoord tile, TileBoxes& out) const {
        out.originX = static_cast<double>(tile.x) * 128.0 - 64.0;
        out.originZ = static_cast<double>(tile.z) * 128.0 - 64.0;
        for (uint64_t index : world_.BuildingsInTile(tile)) {
            if (index >= world_.buildings.size()) continue;
            const SettlementBuilding& b = world_.buildings[index];
            out.boxes.push_back({b.position.WorldX(), b.position.WorldZ(),
                                 static_cast<double>(b.HalfExtentX()) + kFootprintMargin,
                                 static_cast<double>(b.HalfExtentZ()) + kFootprintMargin});
        }
        if (out.boxes.empty()) return;
        out.cells.resize(static_cast<size_t>(kCells * kCells));
        for (uint32_t i = 0; i < out.boxes.size(); ++i) {
            const Box& b = out.boxes[i];
            // Every sample inside the box lies in a cell between these.
            const int64_t x0 = CellOf(b.x - b.halfX, out.originX);
            const int64_t x1 = CellOf(b.x + b.halfX, out.originX);
            const int64_t z0 = CellOf(b.z - b.halfZ, out.originZ);
            const int64_t z1 = CellOf(b.z + b.halfZ, out.originZ);
            for (int64_t cz = z0; cz <= z1; ++cz)
                for (int64_t cx = x0; cx <= x1; ++cx) out.cells[static_cast<size_t>(cx + kCells * cz)].push_back(i);
        }
    }

    const SettlementWorld& world_;
    std::unordered_map<TileCoord, TileBoxes, TileCoordHasher> tiles_;
    const TileBoxes* last_ = nullptr;
    TileCoord lastTile_{};
};

int64_t NearestPoint(FootprintCache& footprints, const WalkSearchGrid& grid, const WorldPosition& position) {
    if (!grid.Fits()) return -1;
    const double x = position.WorldX();
    const double z = position.WorldZ();
    const double c = std::round((x - grid.originX) / WalkSearchGrid::kCellSize);
    const double r = std::round((z - grid.originZ) / WalkSearchGrid::kCellSize);
    if (!std::isfinite(c) || !std::isfinite(r)) return -1;
    // A position far outside the grid has no point within reach anyway.
    if (c < -kSnapReach || r < -kSnapReach || c > static_cast<double>(grid.columns + kSnapReach) ||
        r > static_cast<double>(grid.rows + kSnapReach)) {
        return -1;
    }
    const auto c0 = static_cast<int64_t>(c);
    const auto r0 = static_cast<int64_t>(r);
    double best = 1e30;
    int64_t chosen = -1;
    for (int64_t row = r0 - kSnapReach; row <= r0 + kSnapReach; ++row) {
        if (row < 0 || row >= grid.rows) continue;
        for (int64_t column = c0 - kSnapReach; column <= c0 + kSnapReach; ++column) {
            if (column < 0 || column >= grid.columns) continue;
            const int64_t index = column + grid.columns * row;
            const double px = grid.PointX(index);
            const double pz = grid.PointZ(index);
            const double d = std::hypot(px - x, pz - z);
            if (d < best && footprints.SegmentClear(x, z, px, pz)) {
                best = d;
                chosen = index;
            }
        }
    }
    return chosen;
}

}  // namespace

WalkSearchGrid WalkSearchGrid::Around(const WorldPosition& from, const WorldPosition& to) {
    WalkSearchGrid grid;
    const double minX = std::min(from.WorldX(), to.WorldX());
    const double minZ = std::min(from.WorldZ(), to.WorldZ());
    const double maxX = std::max(from.WorldX(), to.WorldX());
    const double maxZ = std::max(from.WorldZ(), to.WorldZ());
    grid.originX = kCellSize * std::floor((minX - 32.0) / kCellSize);
    grid.originZ = kCellSize * std::floor((minZ - 32.0) / kCellSize);
    const double columns = std::ceil((maxX + 32.0 - grid.originX) / kCellSize) + 1.0;
    const double rows = std::ceil((maxZ + 32.0 - grid.originZ) / kCellSize) + 1.0;
    // Anything beyond the limit (or not finite) is marked too large.
    auto count = [](double v) { return v >= 0.0 && v <= static_cast<double>(kMaxSide) ? static_cast<int64_t>(v) : kMaxSide + 1; };
    grid.columns = count(columns);
    grid.rows = count(rows);
    return grid;
}

WorldPosition WalkSearchGrid::Point(int64_t index) const { return PositionAtWorld(PointX(index), PointZ(index), 0.0f); }

bool IsSegmentClearOfBuildings(const SettlementWorld& world, const WorldPosition& a, const WorldPosition& b) {
    FootprintCache footprints(world);
    return footprints.SegmentClear(a.WorldX(), a.WorldZ(), b.WorldX(), b.WorldZ());
}

int64_t NearestReachableGridPoint(const SettlementWorld& world, const WalkSearchGrid& grid,
                                  const WorldPosition& position) {
    FootprintCache footprints(world);
    return NearestPoint(footprints, grid, position);
}

std::vector<WorldPosition> FindWalkPath(const SettlementWorld& world, const WorldPosition& from,
                                        const WorldPosition& to) {
    const WalkSearchGrid grid = WalkSearchGrid::Around(from, to);
    if (!grid.Fits()) return {};
    FootprintCache footprints(world);
    const int64_t start = NearestPoint(footprints, grid, from);
    const int64_t goal = NearestPoint(footprints, grid, to);
    if (start < 0 || goal < 0) return {};

    static constexpr int64_t kSteps[8][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
    std::vector<int32_t> parent(static_cast<size_t>(grid.columns * grid.rows), -1);
    std::deque<int64_t> queue;
    parent[static_cast<size_t>(start)] = static_cast<int32_t>(start);
    queue.push_back(start);
    while (parent[static_cast<size_t>(goal)] < 0 && !queue.empty()) {
        const int64_t front = queue.front();
        queue.pop_front();
        const int64_t column = front % grid.columns;
        const int64_t row = front / grid.columns;
        const double fx = grid.PointX(front);
        const double fz = grid.PointZ(front);
        for (const auto& step : kSteps) {
            const int64_t nc = column + step[0];
            const int64_t nr = row + step[1];
            if (nc < 0 || nr < 0 || nc >= grid.columns || nr >= grid.rows) continue;
            const int64_t next = nc + grid.columns * nr;
            if (parent[static_cast<size_t>(next)] >= 0) continue;
            if (!footprints.SegmentClear(fx, fz, grid.PointX(next), grid.PointZ(next))) continue;
            parent[static_cast<size_t>(next)] = static_cast<int32_t>(front);
            queue.push_back(next);
        }
    }
    if (parent[static_cast<size_t>(goal)] < 0) return {};

    std::vector<WorldPosition> path;
    for (int64_t at = goal;; at = parent[static_cast<size_t>(at)]) {
        path.push_back(grid.Point(at));
        if (at == start) break;
    }
    std::reverse(path.begin(), path.end());
    path.push_back(to);
    return path;
}

}  // namespace vantrel
