#include "actors/people/walk_path.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <memory>
#include <unordered_map>

#include "sites/settlement/settlement_geometry.h"
#include "sites/settlement/settlement_world.h"

namespace vantrel {
namespace {

constexpr double kFootprintMargin = 0.65;
constexpr int64_t kSnapReach = 3;  // grid points tried on each side of a position

// std::floor without the call into the maths library: the searches take
// millions of floors.
double Floor(double v) {
    if (!(std::fabs(v) < 0x1p52)) return std::floor(v);  // already whole, or not finite
    const auto whole = static_cast<double>(static_cast<int64_t>(v));
    return whole > v ? whole - 1.0 : whole;
}

// Tiles are 128 units with their centre at local 0.
TileCoord TileOfWorld(double x, double z) {
    return {static_cast<int64_t>(Floor((x + 64.0) / 128.0)), static_cast<int64_t>(Floor((z + 64.0) / 128.0))};
}

// The grown footprints of the buildings listed for each tile a search
// samples, gathered once and bucketed by 8-unit cells of the tile: the
// searches test the same few tiles thousands of times, and a sample then
// looks only at the footprints reaching its cell.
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
        const TileBoxes& t = Tile(TileOfWorld(x, z));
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

    // SegmentClear from the lattice point (ax, az), even world coordinates
    // within kRasterReach, one lattice step towards (sx, sz), with the same
    // answer. A straight step samples every half unit, a diagonal one every
    // third of a unit on both axes: every sample lies on the sixths of a
    // unit, a diagonal one within 1e-10 of its sixth (an exact point is its
    // own). So the sample's cover is read from the raster of its cell, which
    // holds which sixth points the cell's footprints cover; where an edge
    // passes within a billionth of a unit of a point the raster is unsure,
    // and the sample is tested as SegmentClear tests it.
    bool StepClear(double ax, double az, int sx, int sz) {
        const double bx = ax + 2.0 * sx;
        const double bz = az + 2.0 * sz;
        const int n = sx != 0 && sz != 0 ? 6 : 4;  // SegmentClear's samples: ceil(2 x length)
        const int64_t stride = 12 / n;             // sixths between two samples
        const int64_t du = sx * stride;
        const int64_t dv = sz * stride;
        // Sixths counted from far below the map, so that tiles and cells are
        // plain quotients and remainders.
        const auto u0 = static_cast<uint64_t>(6 * static_cast<int64_t>(ax) + kSixthsBias);
        const auto v0 = static_cast<uint64_t>(6 * static_cast<int64_t>(az) + kSixthsBias);
        const uint64_t tu0 = u0 % kSixthsPerTile;
        const uint64_t tv0 = v0 % kSixthsPerTile;
        const auto k0 = static_cast<int64_t>(tu0 % kSixthsPerCell);
        const auto r0 = static_cast<int64_t>(tv0 % kSixthsPerCell);
        const int64_t k1 = k0 + n * du;
        const int64_t r1 = r0 + n * dv;
        if (k1 < 0 || k1 >= kSixthsPerCell || r1 < 0 || r1 >= kSixthsPerCell) {
            // The step leaves its first sample's cell: each sample finds its own.
            for (int i = 0; i <= n; ++i) {
                if (SixthCovered(u0 + static_cast<uint64_t>(du * i), v0 + static_cast<uint64_t>(dv * i), ax, az, bx,
                                 bz, static_cast<double>(i) / static_cast<double>(n)))
                    return false;
            }
            return true;
        }
        // Every sample lies in the first one's cell.
        TileBoxes& t = Tile(TileOf(u0, v0));
        if (t.boxes.empty()) return true;
        const uint64_t cell = tu0 / kSixthsPerCell + kCells * (tv0 / kSixthsPerCell);
        if (t.cells[cell].empty()) return true;
        const CellRaster& r = Raster(t, static_cast<int64_t>(cell));
        for (int i = 0; i <= n; ++i) {
            const uint64_t bit = uint64_t{1} << (k0 + du * i);
            const auto row = static_cast<size_t>(r0 + dv * i);
            if ((r.covered[row] & bit) != 0) return false;
            if ((r.unsure[row] & bit) != 0) {
                const double f = static_cast<double>(i) / static_cast<double>(n);
                if (Covers(ax + (bx - ax) * f, az + (bz - az) * f)) return false;
            }
        }
        return true;
    }

private:
    static constexpr int64_t kCells = 16;  // per tile side
    static constexpr double kCellSize = 128.0 / kCells;
    static constexpr int64_t kSixthsPerCell = 48;
    static constexpr int64_t kSixthsPerTile = kSixthsPerCell * kCells;

    struct Box {
        double x, z, halfX, halfZ;
    };
    // Bit k of row j: the point (k / 6, j / 6) from the cell's low corner.
    struct CellRaster {
        std::array<uint64_t, kSixthsPerCell> covered{};
        std::array<uint64_t, kSixthsPerCell> unsure{};
    };
    struct TileBoxes {
        double originX = 0.0;  // the tile's low corner
        double originZ = 0.0;
        std::vector<Box> boxes;
        std::vector<std::vector<uint32_t>> cells;  // box indices reaching each cell, x fastest
        std::vector<int32_t> rasterOf;             // each cell's raster in `rasters`, -1 before its first use
        std::vector<CellRaster> rasters;
    };

    // Tiles from far below the map: sixths within kRasterReach stay positive.
    static constexpr int64_t kTileBias = int64_t{1} << 14;
    static constexpr int64_t kSixthsBias = kSixthsPerTile * kTileBias + kSixthsPerTile / 2;

    static TileCoord TileOf(uint64_t u, uint64_t v) {
        return {static_cast<int64_t>(u / kSixthsPerTile) - kTileBias, static_cast<int64_t>(v / kSixthsPerTile) - kTileBias};
    }

    // Whether the sample at biased sixths (u, v), the one at `f` along the
    // step from (ax, az) to (bx, bz), is covered.
    bool SixthCovered(uint64_t u, uint64_t v, double ax, double az, double bx, double bz, double f) {
        TileBoxes& t = Tile(TileOf(u, v));
        if (t.boxes.empty()) return false;
        const uint64_t tu = u % kSixthsPerTile;
        const uint64_t tv = v % kSixthsPerTile;
        const uint64_t cell = tu / kSixthsPerCell + kCells * (tv / kSixthsPerCell);
        if (t.cells[cell].empty()) return false;
        const CellRaster& r = Raster(t, static_cast<int64_t>(cell));
        const uint64_t bit = uint64_t{1} << (tu % kSixthsPerCell);
        const auto row = static_cast<size_t>(tv % kSixthsPerCell);
        if ((r.covered[row] & bit) != 0) return true;
        return (r.unsure[row] & bit) != 0 && Covers(ax + (bx - ax) * f, az + (bz - az) * f);
    }

    TileBoxes& Tile(TileCoord tile) {
        if (last_ == nullptr || tile != lastTile_) {
            auto [it, added] = tiles_.try_emplace(tile);
            if (added) Gather(tile, it->second);
            last_ = &it->second;
            lastTile_ = tile;
        }
        return *last_;
    }

    // The sixth points from `origin` on (48 of them) that lie inside
    // (centre - half, centre + half) by more than a billionth of a unit, and
    // those that lie within a billionth of an edge.
    struct Span {
        uint64_t inside = 0;
        uint64_t unsure = 0;
    };
    static uint64_t Points(double first, double last) {
        first = std::max(first, 0.0);
        last = std::min(last, static_cast<double>(kSixthsPerCell - 1));
        if (first > last) return 0;
        const auto a = static_cast<int>(first);
        const auto b = static_cast<int>(last);
        return (b == 63 ? ~uint64_t{0} : (uint64_t{1} << (b + 1)) - 1) & ~((uint64_t{1} << a) - 1);
    }
    static Span SpanOf(double centre, double half, double origin) {
        constexpr double kMargin = 6e-9;  // a billionth of a unit, in sixths
        const double low = (centre - half - origin) * 6.0;
        const double high = (centre + half - origin) * 6.0;
        Span span;
        span.inside = Points(Floor(low + kMargin) + 1.0, std::ceil(high - kMargin) - 1.0);
        span.unsure = Points(Floor(low - kMargin) + 1.0, std::ceil(high + kMargin) - 1.0) & ~span.inside;
        return span;
    }

    const CellRaster& Raster(TileBoxes& t, int64_t cell) {
        int32_t& index = t.rasterOf[static_cast<size_t>(cell)];
        if (index >= 0) return t.rasters[static_cast<size_t>(index)];
        const double ox = t.originX + kCellSize * static_cast<double>(cell % kCells);
        const double oz = t.originZ + kCellSize * static_cast<double>(cell / kCells);
        CellRaster r;
        for (uint32_t boxIndex : t.cells[static_cast<size_t>(cell)]) {
            const Box& b = t.boxes[boxIndex];
            const Span x = SpanOf(b.x, b.halfX, ox);
            const Span z = SpanOf(b.z, b.halfZ, oz);
            for (size_t j = 0; j < r.covered.size(); ++j) {
                const uint64_t rowBit = uint64_t{1} << j;
                if ((z.inside & rowBit) != 0) {
                    r.covered[j] |= x.inside;
                    r.unsure[j] |= x.unsure;
                } else if ((z.unsure & rowBit) != 0) {
                    r.unsure[j] |= x.inside | x.unsure;
                }
            }
        }
        for (size_t j = 0; j < r.covered.size(); ++j) r.unsure[j] &= ~r.covered[j];
        index = static_cast<int32_t>(t.rasters.size());
        t.rasters.push_back(r);
        return t.rasters.back();
    }

    static int64_t CellOf(double v, double origin) {
        const double c = Floor((v - origin) / kCellSize);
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
        out.rasterOf.assign(out.cells.size(), -1);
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
    TileBoxes* last_ = nullptr;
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
// range of doubles that hold every integer; beyond it nothing is kept. The
// rasters want samples within 1e-10 of their sixths: coordinates below 2^20.
constexpr double kLatticeReach = 1e12;
constexpr double kRasterReach = 1048576.0;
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
    // The grid's corners bound every point a step reaches.
    const bool raster = std::fabs(grid.originX) < kRasterReach && std::fabs(grid.originZ) < kRasterReach &&
                        std::fabs(grid.PointX(grid.columns - 1)) < kRasterReach &&
                        std::fabs(grid.PointZ(grid.columns * grid.rows - 1)) < kRasterReach;
    if (remember) steps.Read(latticeX, latticeZ, grid.columns, grid.rows, bits.data() + width + 1, width);
    int64_t offsets[8];
    for (int d = 0; d < 8; ++d) offsets[d] = kSteps[d][0] + width * kSteps[d][1];
    auto padded = [&](int64_t index) { return index % grid.columns + 1 + width * (index / grid.columns + 1); };

    const int64_t first = padded(start);
    const int64_t last = padded(goal);
    came[static_cast<size_t>(first)] = kStart;
    // First in, first out: every point enters once at most.
    std::vector<int32_t> queue(static_cast<size_t>(width * height));
    queue[0] = static_cast<int32_t>(first);
    size_t head = 0;
    size_t tail = 1;
    while (came[static_cast<size_t>(last)] == kUnreached && head < tail) {
        const int64_t front = queue[head++];
        // The neighbours not reached yet, one bit per direction.
        const uint8_t* around = came.data() + front;
        unsigned open = 0;
        for (int d = 0; d < 8; ++d) open |= static_cast<unsigned>(around[offsets[d]] == kUnreached) << d;
        if (open == 0) continue;
        uint16_t known = bits[static_cast<size_t>(front)];
        if (const unsigned unknown = open & ~known & 0xFFu; unknown != 0) {
            const int64_t column = front % width - 1;
            const int64_t row = front / width - 1;
            for (int d = 0; d < 8; ++d) {
                if ((unknown & (1u << d)) == 0) continue;
                // The two points' coordinates as PointX and PointZ give them.
                const double fx = grid.originX + WalkSearchGrid::kCellSize * static_cast<double>(column);
                const double fz = grid.originZ + WalkSearchGrid::kCellSize * static_cast<double>(row);
                const double nx = grid.originX + WalkSearchGrid::kCellSize * static_cast<double>(column + kSteps[d][0]);
                const double nz = grid.originZ + WalkSearchGrid::kCellSize * static_cast<double>(row + kSteps[d][1]);
                const bool clear = raster ? footprints.StepClear(fx, fz, static_cast<int>(kSteps[d][0]),
                                                                 static_cast<int>(kSteps[d][1]))
                                          : footprints.SegmentClear(fx, fz, nx, nz);
                known |= static_cast<uint16_t>((StepMemory::kKnown << d) | (clear ? StepMemory::kClear << d : 0));
                if (d % 2 == 0) {
                    // A straight step samples the same points, all exact, in
                    // both directions: the step back is known too.
                    const int back = (d + 4) % 8;
                    const auto learnt =
                        static_cast<uint16_t>((StepMemory::kKnown << back) | (clear ? StepMemory::kClear << back : 0));
                    bits[static_cast<size_t>(front + offsets[d])] |= learnt;
                    if (remember) steps.Bits(latticeX + column + kSteps[d][0], latticeZ + row + kSteps[d][1]) |= learnt;
                }
            }
            bits[static_cast<size_t>(front)] = known;
            if (remember) steps.Bits(latticeX + column, latticeZ + row) = known;
        }
        // Entered in direction order, as the steps are tried one by one.
        for (unsigned go = open & (known >> 8); go != 0; go &= go - 1) {
            const int d = std::countr_zero(go);
            const int64_t next = front + offsets[d];
            came[static_cast<size_t>(next)] = static_cast<uint8_t>(d);
            queue[tail++] = static_cast<int32_t>(next);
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

std::optional<std::vector<WorldPosition>> WalkSearcher::FindPathInStep(const WorldPosition& from,
                                                                       const WorldPosition& to, uint64_t step) {
    if (step != step_) {
        step_ = step;
        stepPoints_ = 0;
    }
    const WalkSearchGrid grid = WalkSearchGrid::Around(from, to);
    // A grid too large is never searched (FindPath gives nothing at once).
    const int64_t points = grid.Fits() ? grid.columns * grid.rows : 0;
    if (stepPoints_ > 0 && stepPoints_ + points > kGridPointsPerStep) return std::nullopt;
    stepPoints_ += points;
    return FindPath(from, to);
}

}  // namespace vantrel
