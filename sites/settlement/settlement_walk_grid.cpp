// A city's walk grid: where shells stand, which ground is reachable from the
// centre, and the yards set aside from the street network.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "sites/building/settlement_building.h"
#include "sites/settlement/settlement.h"
#include "sites/settlement/settlement_geometry.h"

namespace vantrel {
namespace {

// Cells are one unit square and numbered column + kSide * row, with columns along x and rows along
// z. The conversions here all share this numbering.
constexpr int32_t kSide = kWalkGridSide;
constexpr int32_t kHalf = kWalkGridSide / 2;  // 86
// Three units short of kCityHalfExtent; yard cell centres must lie nearer the centre than this on
// both axes.
constexpr double kYardReach = 81.85281;

// Breadth-first search over 4-neighbours; reuses its arrays between runs.
class GridSearch {
public:
    // Stamps start at 0 and the first run uses epoch 1, so no cell counts as reached before a
    // search has run.
    GridSearch() : stamp_(kWalkGridCells, 0), queue_(kWalkGridCells) {}

    // Marks every cell reachable from `root` through cells where open(cell)
    // holds (the root is always taken); returns how many were taken.
    template <class Open>
    int32_t Flood(int32_t root, Open open) {
        NextEpoch();
        return Run(root, open, nullptr, 0);
    }

    // True when every cell of `targets` is reached from targets[0] through
    // open cells; stops as soon as the last one is found.
    template <class Open>
    bool Connects(const std::vector<int32_t>& targets, Open open) {
        // `targets` must not be empty, since its first cell is the root, and must hold no cell
        // twice: a repeated cell is found once but counted twice in the size, so the answer would
        // be false.
        NextEpoch();
        for (int32_t cell : targets) wanted_[static_cast<size_t>(cell)] = epoch_;
        Run(targets[0], open, &targets, static_cast<int32_t>(targets.size()));
        return found_ == static_cast<int32_t>(targets.size());
    }

    // Refers to the latest run only. After Connects it can miss reachable cells, because that
    // search stops early.
    bool Reached(int32_t cell) const { return stamp_[static_cast<size_t>(cell)] == epoch_; }

private:
    // Starting a new epoch makes all older stamps stale at once, so nothing has to be cleared
    // between runs. When the counter wraps to 0, both arrays are wiped, or marks left from an
    // earlier use of the same number would look current.
    void NextEpoch() {
        if (++epoch_ == 0) {
            std::fill(stamp_.begin(), stamp_.end(), 0u);
            std::fill(wanted_.begin(), wanted_.end(), 0u);
            epoch_ = 1;
        }
        if (wanted_.empty()) wanted_.assign(kWalkGridCells, 0u);
    }

    template <class Open>
    int32_t Run(int32_t root, Open open, const std::vector<int32_t>* targets, int32_t targetCount) {
        int32_t head = 0;
        int32_t tail = 0;
        found_ = 0;
        queue_[static_cast<size_t>(tail++)] = root;
        stamp_[static_cast<size_t>(root)] = epoch_;
        auto visit = [&](int32_t cell) {
            // The root skips this test, which is why it is taken even when open() refuses it.
            if (stamp_[static_cast<size_t>(cell)] == epoch_ || !open(cell)) return;
            // Stamping on entry to the queue, not on exit, lets a cell in only once, so a queue of
            // kWalkGridCells entries cannot overflow.
            stamp_[static_cast<size_t>(cell)] = epoch_;
            queue_[static_cast<size_t>(tail++)] = cell;
        };
        while (head < tail) {
            const int32_t cell = queue_[static_cast<size_t>(head++)];
            // Wanted cells are counted as they leave the queue. In a plain flood `targets` is null
            // and the search runs until the queue is empty.
            if (targets && wanted_[static_cast<size_t>(cell)] == epoch_ && ++found_ == targetCount) break;
            const int32_t column = cell % kSide;
            // The column tests stop a step from wrapping onto the end of a neighbouring row; the
            // two below them stop it leaving the first or last row.
            if (column > 0) visit(cell - 1);
            if (column < kSide - 1) visit(cell + 1);
            if (cell >= kSide) visit(cell - kSide);
            if (cell < kWalkGridCells - kSide) visit(cell + kSide);
        }
        // Cells taken off the queue, which after a full flood is the number reached, root
        // included.
        return head;
    }

    // Epoch of the last run that took each cell.
    std::vector<uint32_t> stamp_;
    std::vector<uint32_t> wanted_;
    std::vector<int32_t> queue_;
    uint32_t epoch_ = 0;
    int32_t found_ = 0;
};

// Planar distance from (x, z) to the segment a-b, as DistanceToSegment measures it.
double SegmentDistance(double x, double z, double ax, double az, double bx, double bz) {
    const double dx = bx - ax;
    const double dz = bz - az;
    const double px = x - ax;
    const double pz = z - az;
    const double len2 = dx * dx + dz * dz;
    double t = 0.0;
    // A segment of zero length keeps t at 0 and is measured as the point a, avoiding a division by
    // zero.
    if (len2 != 0.0) t = std::clamp((px * dx + pz * dz) / len2, 0.0, 1.0);
    return std::hypot(px - t * dx, pz - t * dz);
}

// Cell range [first, last] of cells whose centres lie within [lo, hi] of
// grid offset (world offset from the centre + 86), clamped to the grid.
void CellSpan(double lo, double hi, int32_t& first, int32_t& last) {
    // Cell i has its centre at i + 0.5. Rounding goes outward, so the range may hold a cell just
    // outside: 10.2 to 12.4 gives cells 9 to 12, though centre 9.5 lies below 10.2. Callers
    // therefore test each centre again. A span wholly off the grid gives first > last, and their
    // loops do nothing.
    first = std::max(0, static_cast<int32_t>(std::floor(lo - 0.5)));
    last = std::min(kSide - 1, static_cast<int32_t>(std::ceil(hi - 0.5)));
}

}  // namespace

int32_t Settlement::WalkCellIndex(const WorldPosition& p) const {
    const double c = std::floor(p.WorldX() - centre.WorldX() + kHalf);
    const double r = std::floor(p.WorldZ() - centre.WorldZ() + kHalf);
    // Tested as doubles before the casts, and negated so that a NaN offset also answers -1. The
    // settlement centre itself falls in column 86, row 86.
    if (!(c >= 0.0 && c < kSide && r >= 0.0 && r < kSide)) return -1;
    return static_cast<int32_t>(c) + kSide * static_cast<int32_t>(r);
}

WorldPosition Settlement::WalkCellCentre(int32_t index) const {
    // The half unit moves from the cell's low corner to its middle. The index is not checked, and
    // the height is 0 for the caller to fill in.
    return PositionAtWorld(centre.WorldX() + (index % kSide) - kHalf + 0.5,
                           centre.WorldZ() + (index / kSide) - kHalf + 0.5, 0.0f);
}

uint8_t Settlement::WalkCellValue(const WorldPosition& p) const {
    const int32_t index = WalkCellIndex(p);
    // The size test makes a settlement whose grid was not built answer blocked everywhere.
    if (index < 0 || static_cast<size_t>(index) >= walkGrid.size()) return kWalkBlocked;
    return walkGrid[static_cast<size_t>(index)];
}

namespace {

// Offset of a cell centre from the settlement centre on one axis: column c at c - 85.5.
double CellOffset(int32_t i) { return static_cast<double>(i) - kHalf + 0.5; }

// A city's walk grid in the steps of Run: shell walls, the reachable
// streets, where yards may go, and the yards themselves.
class WalkGridBuilder {
public:
    // Keeps references to both arguments and writes straight into the settlement's own walkGrid
    // and yards, so the builder must not outlive them.
    WalkGridBuilder(Settlement& settlement, const std::vector<SettlementBuilding>& buildings)
        : s_(settlement),
          buildings_(buildings),
          grid_(settlement.walkGrid),
          cx_(settlement.centre.WorldX()),
          cz_(settlement.centre.WorldZ()) {}

    void Run() {
        // Here kWalkYard only means "not blocked yet"; KeepReachableStreets replaces it in every
        // cell before real yards are carved.
        grid_.assign(kWalkGridCells, kWalkYard);
        BlockShellWalls();
        const int32_t root = SearchRoot();
        // Cleared ahead of the early return, so a grid with no open cell ends with no yards
        // instead of keeping earlier ones.
        s_.yards.clear();
        if (root < 0) {
            std::fill(grid_.begin(), grid_.end(), kWalkBlocked);
            return;
        }
        KeepReachableStreets(root);
        ReserveSquareStreetsAndDoors();
        CarveYards(root, YardCandidates());
    }

private:
    // Shell walls below head height block their cells.
    void BlockShellWalls() {
        for (uint64_t index : s_.buildingIndices) {
            const SettlementBuilding& building = buildings_[index];
            const double bx = building.position.WorldX() - cx_;
            const double bz = building.position.WorldZ() - cz_;
            // One unit wider than the building on each side, so that the 0.4 margin around its
            // outer walls still falls inside the scanned box.
            const double hx = building.HalfExtentX() + 1.0;
            const double hz = building.HalfExtentZ() + 1.0;
            int32_t c0, c1, r0, r1;
            CellSpan(bx - hx + kHalf, bx + hx + kHalf, c0, c1);
            CellSpan(bz - hz + kHalf, bz + hz + kHalf, r0, r1);
            std::vector<ShellBox> parts = building.ShellParts();
            // Keeps parts whose underside is below 1.8. A box 1 high centred at 2.5 starts at 2.0
            // and is dropped, leaving the ground beneath it open.
            std::erase_if(parts, [](const ShellBox& part) { return !(part.centreY - part.sizeY / 2.0f < 1.8f); });
            if (parts.empty()) continue;
            const double r = RotationRadians(building.rotation);
            const double cosR = std::cos(r);
            const double sinR = std::sin(r);
            for (int32_t row = r0; row <= r1; ++row) {
                for (int32_t column = c0; column <= c1; ++column) {
                    const double dx = CellOffset(column) - bx;
                    const double dz = CellOffset(row) - bz;
                    if (!(std::fabs(dx) <= hx && std::fabs(dz) <= hz)) continue;
                    // Turns the offset into the building's own frame, where the shell parts are
                    // axis-aligned boxes.
                    const double lx = dx * cosR - dz * sinR;
                    const double lz = dx * sinR + dz * cosR;
                    for (const ShellBox& part : parts) {
                        // The 0.4 margin keeps thin walls from slipping between cell centres: a
                        // wall 0.3 thick blocks a band 1.1 wide, more than the one unit between
                        // centres.
                        if (std::fabs(lx - part.centreX) < part.sizeX / 2.0 + 0.4 &&
                            std::fabs(lz - part.centreZ) < part.sizeZ / 2.0 + 0.4) {
                            grid_[static_cast<size_t>(column + kSide * row)] = kWalkBlocked;
                            break;
                        }
                    }
                }
            }
        }
    }

    // The centre cell, or the open cell nearest to it; -1 when all are blocked.
    int32_t SearchRoot() const {
        int32_t root = s_.WalkCellIndex(s_.centre);
        if (root >= 0 && grid_[static_cast<size_t>(root)] != kWalkBlocked) return root;
        root = -1;
        double best = 0.0;
        for (int32_t i = 0; i < kWalkGridCells; ++i) {
            if (grid_[static_cast<size_t>(i)] == kWalkBlocked) continue;
            const double d = std::hypot(CellOffset(i % kSide), CellOffset(i / kSide));
            // The strict comparison keeps the lowest index among equally near cells, so the choice
            // is repeatable.
            if (root < 0 || d < best) {
                root = i;
                best = d;
            }
        }
        return root;
    }

    // Reachable cells become street, the rest blocked; the reserve mark (1)
    // says where a yard may go.
    void KeepReachableStreets(int32_t root) {
        // Leaves one connected street network around the root, the state StreetsStayConnected
        // relies on. Only wall cells were blocked, so floor inside a shell can become street too
        // when a doorway leads to it.
        search_.Flood(root, [&](int32_t cell) { return grid_[static_cast<size_t>(cell)] != kWalkBlocked; });
        reserve_.assign(kWalkGridCells, 0);
        for (int32_t i = 0; i < kWalkGridCells; ++i) {
            const bool reached = search_.Reached(i);
            grid_[static_cast<size_t>(i)] = reached ? kWalkStreet : kWalkBlocked;
            reserve_[static_cast<size_t>(i)] = reached ? 1 : 0;
        }
    }

    // Sets the reserve mark of the cells in the box whose centre passes `inside`.
    template <class Inside>
    void MarkWithin(double x0, double x1, double z0, double z1, uint8_t value, Inside inside) {
        int32_t c0, c1, r0, r1;
        CellSpan(x0 + kHalf, x1 + kHalf, c0, c1);
        CellSpan(z0 + kHalf, z1 + kHalf, r0, r1);
        for (int32_t row = r0; row <= r1; ++row) {
            for (int32_t column = c0; column <= c1; ++column) {
                if (!inside(CellOffset(column), CellOffset(row))) continue;
                // Overwrites whatever mark was there, so the later of two overlapping calls
                // decides.
                reserve_[static_cast<size_t>(column + kSide * row)] = value;
            }
        }
    }

    // The square, the streets and the doorsteps keep clear of yards (2);
    // building plots take no yard either (0).
    void ReserveSquareStreetsAndDoors() {
        const double square = static_cast<double>(s_.squareRadius) + 2.0;
        MarkWithin(-square, square, -square, square, 2, [&](double x, double z) { return std::hypot(x, z) < square; });
        for (const StreetSegment& street : s_.streets) {
            // A street 6 wide keeps yards 4 units from its centre line.
            const double reach = street.width / 2.0 + 1.0;
            const double ax = street.a.WorldX() - cx_;
            const double az = street.a.WorldZ() - cz_;
            const double bx = street.b.WorldX() - cx_;
            const double bz = street.b.WorldZ() - cz_;
            MarkWithin(std::min(ax, bx) - reach, std::max(ax, bx) + reach, std::min(az, bz) - reach,
                       std::max(az, bz) + reach, 2,
                       [&](double x, double z) { return SegmentDistance(x, z, ax, az, bx, bz) < reach; });
        }
        // Plots reach 0.6 past the building. Each doorstep is marked after its own plot, so it
        // wins where the two overlap.
        for (uint64_t index : s_.buildingIndices) {
            const SettlementBuilding& building = buildings_[index];
            const double bx = building.position.WorldX() - cx_;
            const double bz = building.position.WorldZ() - cz_;
            const double hx = building.HalfExtentX() + 0.6;
            const double hz = building.HalfExtentZ() + 0.6;
            MarkWithin(bx - hx, bx + hx, bz - hz, bz + hz, 0,
                       [&](double x, double z) { return std::fabs(x - bx) < hx && std::fabs(z - bz) < hz; });
            if (!building.HasInterior()) continue;
            const WorldPosition door = building.DoorstepPoint(1.5f);
            const double doorX = door.WorldX() - cx_;
            const double doorZ = door.WorldZ() - cz_;
            MarkWithin(doorX - 2.5, doorX + 2.5, doorZ - 2.5, doorZ + 2.5, 2,
                       [&](double x, double z) { return std::hypot(x - doorX, z - doorZ) < 2.5; });
        }
    }

    struct Candidate {
        uint64_t key;
        int32_t cell;
    };

    // Candidate middle cells in a seeded order.
    std::vector<Candidate> YardCandidates() const {
        std::vector<Candidate> candidates;
        candidates.reserve(76 * 76);
        // 10 to 160 in steps of 2 gives 76 values per axis. With the largest half size of 5 and
        // the ring around it, a yard touches cells 4 to 166 at most, so the unchecked indexing in
        // YardFits, SetRect and CarveYards stays on the grid.
        for (int32_t row = 10; row <= 160; row += 2) {
            for (int32_t column = 10; column <= 160; column += 2) {
                const int32_t cell = column + kSide * row;
                candidates.push_back({HashMix64(static_cast<uint64_t>(cell) ^ s_.seed), cell});
            }
        }
        // Equal keys stay in row order, so one seed gives the same order on each run.
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const Candidate& a, const Candidate& b) { return a.key < b.key; });
        return candidates;
    }

    bool IsStreet(int32_t cell) const { return grid_[static_cast<size_t>(cell)] == kWalkStreet; }

    bool YardFits(int32_t cx0, int32_t cz0, int32_t hx, int32_t hz) const {
        for (int32_t row = cz0 - hz; row <= cz0 + hz; ++row) {
            if (!(std::fabs(CellOffset(row)) < kYardReach)) return false;
            for (int32_t column = cx0 - hx; column <= cx0 + hx; ++column) {
                // Marks 0 and 2 refuse a yard alike. Mark 1 implies the cell is street at present,
                // since carved yards are marked 2.
                if (reserve_[static_cast<size_t>(column + kSide * row)] != 1 ||
                    !(std::fabs(CellOffset(column)) < kYardReach)) {
                    return false;
                }
            }
        }
        return true;
    }

    void SetRect(int32_t cx0, int32_t cz0, int32_t hx, int32_t hz, uint8_t value) {
        for (int32_t row = cz0 - hz; row <= cz0 + hz; ++row) {
            for (int32_t column = cx0 - hx; column <= cx0 + hx; ++column) {
                grid_[static_cast<size_t>(column + kSide * row)] = value;
            }
        }
    }

    // With the yard rect carved: the street cells stay connected exactly when
    // the street cells bordering the yard still reach each other (they all
    // did before).
    bool StreetsStayConnected(int32_t root, int32_t cx0, int32_t cz0, int32_t hx, int32_t hz) {
        // Reads the live grid, so the rect must already be carved when this runs.
        auto isStreet = [this](int32_t cell) { return IsStreet(cell); };
        if (grid_[static_cast<size_t>(root)] != kWalkStreet) {
            const int32_t streets = static_cast<int32_t>(std::count(grid_.begin(), grid_.end(), kWalkStreet));
            return search_.Flood(root, isStreet) == streets;
        }
        // An old path through the rect entered and left by bordering cells, so if those still
        // reach each other any such path has a way round. Corner cells are left out because steps
        // are never diagonal, and no cell is listed twice, as Connects requires.
        border_.clear();
        auto addBorder = [&](int32_t column, int32_t row) {
            if (column < 0 || column >= kSide || row < 0 || row >= kSide) return;
            const int32_t cell = column + kSide * row;
            if (IsStreet(cell)) border_.push_back(cell);
        };
        for (int32_t column = cx0 - hx; column <= cx0 + hx; ++column) {
            addBorder(column, cz0 - hz - 1);
            addBorder(column, cz0 + hz + 1);
        }
        for (int32_t row = cz0 - hz; row <= cz0 + hz; ++row) {
            addBorder(cx0 - hx - 1, row);
            addBorder(cx0 + hx + 1, row);
        }
        // With one bordering cell or none, there is no pair for the yard to separate.
        return border_.size() <= 1 || search_.Connects(border_, isStreet);
    }

    // Up to 12 yards, largest sizes first, that leave the street network in one piece.
    void CarveYards(int32_t root, const std::vector<Candidate>& candidates) {
        // Half sizes in cells, giving yards of 11x11, 9x9, 7x11 and 11x7. All candidates are tried
        // at one size before the next.
        static constexpr int32_t kSizes[4][2] = {{5, 5}, {4, 4}, {3, 5}, {5, 3}};
        for (const auto& size : kSizes) {
            const int32_t hx = size[0];
            const int32_t hz = size[1];
            for (const Candidate& candidate : candidates) {
                // Leaves only the inner loop; the remaining sizes then stop at their first
                // candidate.
                if (s_.yards.size() >= 12) break;
                const int32_t cx0 = candidate.cell % kSide;
                const int32_t cz0 = candidate.cell / kSide;
                if (!YardFits(cx0, cz0, hx, hz)) continue;
                SetRect(cx0, cz0, hx, hz, kWalkYard);
                if (!StreetsStayConnected(root, cx0, cz0, hx, hz)) {
                    // An exact undo, because YardFits accepted only street cells.
                    SetRect(cx0, cz0, hx, hz, kWalkStreet);
                    continue;
                }
                SettlementYard yard;
                yard.centre = s_.WalkCellCentre(candidate.cell);
                // WalkCellCentre returns height 0, so the yard is lifted to the plateau here.
                yard.centre.localY = s_.plateauHeight;
                yard.width = static_cast<float>(2 * hx + 1);
                yard.depth = static_cast<float>(2 * hz + 1);
                // The same value that ordered the candidates, so it depends only on cell and seed.
                yard.key = HashMix64(static_cast<uint64_t>(candidate.cell) ^ s_.seed);
                s_.yards.push_back(yard);
                // Marks the yard and a ring one cell wide, so later yards cannot overlap or touch
                // it.
                for (int32_t row = cz0 - hz - 1; row <= cz0 + hz + 1; ++row) {
                    for (int32_t column = cx0 - hx - 1; column <= cx0 + hx + 1; ++column) {
                        reserve_[static_cast<size_t>(column + kSide * row)] = 2;
                    }
                }
            }
        }
    }

    Settlement& s_;
    const std::vector<SettlementBuilding>& buildings_;
    std::vector<uint8_t>& grid_;
    const double cx_;
    const double cz_;
    GridSearch search_;
    std::vector<uint8_t> reserve_;
    // Scratch for StreetsStayConnected, kept as a member to reuse its memory.
    std::vector<int32_t> border_;
};

}  // namespace

// Replaces walkGrid and yards entirely. The centre, seed, square radius, plateau height, streets
// and building indices must be set first, and each of those indices must be valid in `buildings`.
void Settlement::BuildWalkGrid(const std::vector<SettlementBuilding>& buildings) {
    WalkGridBuilder(*this, buildings).Run();
}

}  // namespace vantrel
