#include "actors/people/walk_path.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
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

    const SettlementWorld& World() const { return world_; }
    size_t TileCount() const { return tiles_.size(); }
    void Clear() {
        tiles_.clear();
        last_ = nullptr;
    }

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

// Whether the steps of the walk lattice are clear, as far as searches have
// asked: for each lattice point (its world coordinates halved), eight bits
// saying which of its eight steps have been sampled and eight saying which
// of those were clear, in blocks of 64 x 64 points.
class StepMemory {
public:
    static constexpr uint16_t kKnown = 1;
    static constexpr uint16_t kClear = 1 << 8;

    size_t BlockCount() const { return blocks_.size(); }
    void Clear() {
        blocks_.clear();
        last_ = nullptr;
    }

    // Copies the bits of `columns` x `rows` points from (x, z) on into `out`,
    // row after row `stride` apart; points never asked about read 0.
    void Read(int64_t x, int64_t z, int64_t columns, int64_t rows, uint16_t* out, int64_t stride) const {
        for (int64_t r = 0; r < rows; ++r) {
            uint16_t* line = out + r * stride;
            for (int64_t c = 0; c < columns;) {
                const int64_t px = x + c;
                const int64_t pz = z + r;
                const int64_t run = std::min(columns - c, kSide - (px & kMask));
                const auto found = blocks_.find(TileCoord{px >> kShift, pz >> kShift});
                if (found != blocks_.end()) {
                    const uint16_t* source = found->second->data() + (px & kMask) + kSide * (pz & kMask);
                    std::copy(source, source + run, line + c);
                }
                c += run;
            }
        }
    }

    uint16_t& Bits(int64_t x, int64_t z) {
        const TileCoord block{x >> kShift, z >> kShift};
        if (last_ == nullptr || block != lastBlock_) {
            std::unique_ptr<Block>& held = blocks_[block];
            if (!held) held = std::make_unique<Block>();
            last_ = held.get();
            lastBlock_ = block;
        }
        return (*last_)[static_cast<size_t>((x & kMask) + kSide * (z & kMask))];
    }

private:
    static constexpr int64_t kShift = 6;
    static constexpr int64_t kSide = int64_t{1} << kShift;
    static constexpr int64_t kMask = kSide - 1;
    using Block = std::array<uint16_t, static_cast<size_t>(kSide * kSide)>;

    std::unordered_map<TileCoord, std::unique_ptr<Block>, TileCoordHasher> blocks_;
    Block* last_ = nullptr;
    TileCoord lastBlock_{};
};

// Grid points are exact even numbers only while they stay far inside the
// range of doubles that hold every integer; beyond it nothing is kept.
constexpr double kLatticeReach = 1e12;
// What a searcher may hold before it starts afresh: about 4 MiB of steps.
constexpr size_t kMaxStepBlocks = 512;
constexpr size_t kMaxFootprintTiles = 4096;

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

namespace {

std::vector<WorldPosition> Search(FootprintCache& footprints, StepMemory& steps, const WorldPosition& from,
                                  const WorldPosition& to) {
    const WalkSearchGrid grid = WalkSearchGrid::Around(from, to);
    if (!grid.Fits()) return {};
    const int64_t start = NearestPoint(footprints, grid, from);
    const int64_t goal = NearestPoint(footprints, grid, to);
    if (start < 0 || goal < 0) return {};

    // The search runs on the grid with a border of one point on every side
    // that reads as already reached, so no step needs a bounds check. For
    // each point: the direction of the step that reached it, and its step
    // bits as the memory holds them.
    constexpr uint8_t kUnreached = 0xFF;
    constexpr uint8_t kBorder = 0xFE;
    constexpr uint8_t kStart = 0xFD;
    static constexpr int64_t kSteps[8][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
    const int64_t width = grid.columns + 2;
    const int64_t height = grid.rows + 2;
    std::vector<uint8_t> came(static_cast<size_t>(width * height), kUnreached);
    std::fill_n(came.begin(), width, kBorder);
    std::fill_n(came.end() - width, width, kBorder);
    for (int64_t row = 1; row + 1 < height; ++row) {
        came[static_cast<size_t>(row * width)] = kBorder;
        came[static_cast<size_t>(row * width + width - 1)] = kBorder;
    }
    std::vector<uint16_t> bits(static_cast<size_t>(width * height), 0);
    const bool remember = std::fabs(grid.originX) < kLatticeReach && std::fabs(grid.originZ) < kLatticeReach;
    const int64_t latticeX = remember ? static_cast<int64_t>(grid.originX / WalkSearchGrid::kCellSize) : 0;
    const int64_t latticeZ = remember ? static_cast<int64_t>(grid.originZ / WalkSearchGrid::kCellSize) : 0;
    if (remember) steps.Read(latticeX, latticeZ, grid.columns, grid.rows, bits.data() + width + 1, width);
    int64_t offsets[8];
    for (int d = 0; d < 8; ++d) offsets[d] = kSteps[d][0] + width * kSteps[d][1];
    auto padded = [&](int64_t index) { return index % grid.columns + 1 + width * (index / grid.columns + 1); };

    const int64_t first = padded(start);
    const int64_t last = padded(goal);
    came[static_cast<size_t>(first)] = kStart;
    std::vector<int32_t> queue{static_cast<int32_t>(first)};  // first in, first out from `head`
    size_t head = 0;
    while (came[static_cast<size_t>(last)] == kUnreached && head < queue.size()) {
        const int64_t front = queue[head++];
        uint16_t known = bits[static_cast<size_t>(front)];
        int64_t column = -1;
        int64_t row = -1;
        for (int d = 0; d < 8; ++d) {
            const int64_t next = front + offsets[d];
            if (came[static_cast<size_t>(next)] != kUnreached) continue;
            if ((known & (StepMemory::kKnown << d)) == 0) {
                if (column < 0) {
                    column = front % width - 1;
                    row = front / width - 1;
                }
                // The two points' coordinates as PointX and PointZ give them.
                const double fx = grid.originX + WalkSearchGrid::kCellSize * static_cast<double>(column);
                const double fz = grid.originZ + WalkSearchGrid::kCellSize * static_cast<double>(row);
                const double nx = grid.originX + WalkSearchGrid::kCellSize * static_cast<double>(column + kSteps[d][0]);
                const double nz = grid.originZ + WalkSearchGrid::kCellSize * static_cast<double>(row + kSteps[d][1]);
                const bool clear = footprints.SegmentClear(fx, fz, nx, nz);
                known |= static_cast<uint16_t>((StepMemory::kKnown << d) | (clear ? StepMemory::kClear << d : 0));
            }
            if ((known & (StepMemory::kClear << d)) == 0) continue;
            came[static_cast<size_t>(next)] = static_cast<uint8_t>(d);
            queue.push_back(static_cast<int32_t>(next));
        }
        if (column >= 0) {
            bits[static_cast<size_t>(front)] = known;
            if (remember) steps.Bits(latticeX + column, latticeZ + row) = known;
        }
    }
    if (came[static_cast<size_t>(last)] == kUnreached) return {};

    std::vector<WorldPosition> path;
    for (int64_t at = last;; at -= offsets[came[static_cast<size_t>(at)]]) {
        path.push_back(grid.Point(at % width - 1 + grid.columns * (at / width - 1)));
        if (at == first) break;
    }
    std::reverse(path.begin(), path.end());
    path.push_back(to);
    return path;
}

}  // namespace

std::vector<WorldPosition> FindWalkPath(const SettlementWorld& world, const WorldPosition& from,
                                        const WorldPosition& to) {
    WalkSearcher planner(world);
    return planner.FindPath(from, to);
}

struct WalkSearcher::Memory {
    explicit Memory(const SettlementWorld& world) : footprints(world) {}
    FootprintCache footprints;
    StepMemory steps;
};

WalkSearcher::WalkSearcher(const SettlementWorld& world) : memory_(std::make_unique<Memory>(world)) {}

WalkSearcher::~WalkSearcher() = default;

const SettlementWorld& WalkSearcher::World() const { return memory_->footprints.World(); }

std::vector<WorldPosition> WalkSearcher::FindPath(const WorldPosition& from, const WorldPosition& to) {
    Memory& m = *memory_;
    if (m.steps.BlockCount() > kMaxStepBlocks || m.footprints.TileCount() > kMaxFootprintTiles) {
        m.steps.Clear();
        m.footprints.Clear();
    }
    return Search(m.footprints, m.steps, from, to);
}

}  // namespace vantrel
