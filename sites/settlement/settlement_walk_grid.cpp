// A city's walk grid: where shells stand, which ground is reachable from the
// centre, and the yards set aside from the street network.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "sites/settlement/settlement.h"
#include "sites/settlement/settlement_geometry.h"

namespace vantrel {
namespace {

constexpr int32_t kSide = kWalkGridSide;
constexpr int32_t kHalf = kWalkGridSide / 2;  // 86
constexpr double kYardReach = 81.85281;

// Breadth-first search over 4-neighbours; reuses its arrays between runs.
class GridSearch {
public:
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
        NextEpoch();
        for (int32_t cell : targets) wanted_[static_cast<size_t>(cell)] = epoch_;
        Run(targets[0], open, &targets, static_cast<int32_t>(targets.size()));
        return found_ == static_cast<int32_t>(targets.size());
    }

    bool Reached(int32_t cell) const { return stamp_[static_cast<size_t>(cell)] == epoch_; }

private:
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
            if (stamp_[static_cast<size_t>(cell)] == epoch_ || !open(cell)) return;
            stamp_[static_cast<size_t>(cell)] = epoch_;
            queue_[static_cast<size_t>(tail++)] = cell;
        };
        while (head < tail) {
            const int32_t cell = queue_[static_cast<size_t>(head++)];
            if (targets && wanted_[static_cast<size_t>(cell)] == epoch_ && ++found_ == targetCount) break;
            const int32_t column = cell % kSide;
            if (column > 0) visit(cell - 1);
            if (column < kSide - 1) visit(cell + 1);
            if (cell >= kSide) visit(cell - kSide);
            if (cell < kWalkGridCells - kSide) visit(cell + kSide);
        }
        return head;
    }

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
    if (len2 != 0.0) t = std::clamp((px * dx + pz * dz) / len2, 0.0, 1.0);
    return std::hypot(px - t * dx, pz - t * dz);
}

double Radians(float degrees) { return static_cast<double>(degrees) * (std::numbers::pi / 180.0); }

// Cell range [first, last] of cells whose centres lie within [lo, hi] of
// grid offset (world offset from the centre + 86), clamped to the grid.
void CellSpan(double lo, double hi, int32_t& first, int32_t& last) {
    first = std::max(0, static_cast<int32_t>(std::floor(lo - 0.5)));
    last = std::min(kSide - 1, static_cast<int32_t>(std::ceil(hi - 0.5)));
}

}  // namespace

int32_t Settlement::WalkCellIndex(const WorldPosition& p) const {
    const double c = std::floor(p.WorldX() - centre.WorldX() + kHalf);
    const double r = std::floor(p.WorldZ() - centre.WorldZ() + kHalf);
    if (!(c >= 0.0 && c < kSide && r >= 0.0 && r < kSide)) return -1;
    return static_cast<int32_t>(c) + kSide * static_cast<int32_t>(r);
}

WorldPosition Settlement::WalkCellCentre(int32_t index) const {
    return PositionAtWorld(centre.WorldX() + (index % kSide) - kHalf + 0.5,
                           centre.WorldZ() + (index / kSide) - kHalf + 0.5, 0.0f);
}

uint8_t Settlement::WalkCellValue(const WorldPosition& p) const {
    const int32_t index = WalkCellIndex(p);
    if (index < 0 || static_cast<size_t>(index) >= walkGrid.size()) return kWalkBlocked;
    return walkGrid[static_cast<size_t>(index)];
}

void Settlement::BuildWalkGrid(const std::vector<SettlementBuilding>& buildings) {
    std::vector<uint8_t>& grid = walkGrid;
    grid.assign(kWalkGridCells, kWalkYard);
    // Offsets of cell centres from the city centre: column c at c - 85.5.
    auto cellOffset = [](int32_t i) { return static_cast<double>(i) - kHalf + 0.5; };
    const double cx = centre.WorldX();
    const double cz = centre.WorldZ();

    // 1. Shell walls below head height block their cells.
    for (uint64_t index : buildingIndices) {
        const SettlementBuilding& building = buildings[index];
        const double bx = building.position.WorldX() - cx;
        const double bz = building.position.WorldZ() - cz;
        const double hx = building.HalfExtentX() + 1.0;
        const double hz = building.HalfExtentZ() + 1.0;
        int32_t c0, c1, r0, r1;
        CellSpan(bx - hx + kHalf, bx + hx + kHalf, c0, c1);
        CellSpan(bz - hz + kHalf, bz + hz + kHalf, r0, r1);
        std::vector<ShellBox> parts = building.ShellParts();
        std::erase_if(parts, [](const ShellBox& part) { return !(part.centreY - part.sizeY / 2.0f < 1.8f); });
        if (parts.empty()) continue;
        const double r = Radians(building.rotation);
        const double cosR = std::cos(r);
        const double sinR = std::sin(r);
        for (int32_t row = r0; row <= r1; ++row) {
            for (int32_t column = c0; column <= c1; ++column) {
                const double dx = cellOffset(column) - bx;
                const double dz = cellOffset(row) - bz;
                if (!(std::fabs(dx) <= hx && std::fabs(dz) <= hz)) continue;
                const double lx = dx * cosR - dz * sinR;
                const double lz = dx * sinR + dz * cosR;
                for (const ShellBox& part : parts) {
                    if (std::fabs(lx - part.centreX) < part.sizeX / 2.0 + 0.4 &&
                        std::fabs(lz - part.centreZ) < part.sizeZ / 2.0 + 0.4) {
                        grid[static_cast<size_t>(column + kSide * row)] = kWalkBlocked;
                        break;
                    }
                }
            }
        }
    }

    // 2. The search starts at the centre, or the open cell nearest to it.
    int32_t root = WalkCellIndex(centre);
    if (root < 0 || grid[static_cast<size_t>(root)] == kWalkBlocked) {
        root = -1;
        double best = 0.0;
        for (int32_t i = 0; i < kWalkGridCells; ++i) {
            if (grid[static_cast<size_t>(i)] == kWalkBlocked) continue;
            const double d = std::hypot(cellOffset(i % kSide), cellOffset(i / kSide));
            if (root < 0 || d < best) {
                root = i;
                best = d;
            }
        }
    }
    yards.clear();
    if (root < 0) {
        std::fill(grid.begin(), grid.end(), kWalkBlocked);
        return;
    }

    // 3-4. Reachable cells become street; the reserve mark says where a yard may go.
    GridSearch search;
    search.Flood(root, [&](int32_t cell) { return grid[static_cast<size_t>(cell)] != kWalkBlocked; });
    std::vector<uint8_t> reserve(kWalkGridCells, 0);
    for (int32_t i = 0; i < kWalkGridCells; ++i) {
        const bool reached = search.Reached(i);
        grid[static_cast<size_t>(i)] = reached ? kWalkStreet : kWalkBlocked;
        reserve[static_cast<size_t>(i)] = reached ? 1 : 0;
    }
    auto markWithin = [&](double x0, double x1, double z0, double z1, uint8_t value, auto inside) {
        int32_t c0, c1, r0, r1;
        CellSpan(x0 + kHalf, x1 + kHalf, c0, c1);
        CellSpan(z0 + kHalf, z1 + kHalf, r0, r1);
        for (int32_t row = r0; row <= r1; ++row) {
            for (int32_t column = c0; column <= c1; ++column) {
                if (inside(cellOffset(column), cellOffset(row))) reserve[static_cast<size_t>(column + kSide * row)] = value;
            }
        }
    };
    const double square = static_cast<double>(squareRadius) + 2.0;
    markWithin(-square, square, -square, square, 2, [&](double x, double z) { return std::hypot(x, z) < square; });
    for (const StreetSegment& street : streets) {
        const double reach = street.width / 2.0 + 1.0;
        const double ax = street.a.WorldX() - cx;
        const double az = street.a.WorldZ() - cz;
        const double bx = street.b.WorldX() - cx;
        const double bz = street.b.WorldZ() - cz;
        markWithin(std::min(ax, bx) - reach, std::max(ax, bx) + reach, std::min(az, bz) - reach,
                   std::max(az, bz) + reach, 2, [&](double x, double z) {
                       return SegmentDistance(x, z, ax, az, bx, bz) < reach;
                   });
    }
    for (uint64_t index : buildingIndices) {
        const SettlementBuilding& building = buildings[index];
        const double bx = building.position.WorldX() - cx;
        const double bz = building.position.WorldZ() - cz;
        const double hx = building.HalfExtentX() + 0.6;
        const double hz = building.HalfExtentZ() + 0.6;
        markWithin(bx - hx, bx + hx, bz - hz, bz + hz, 0, [&](double x, double z) {
            return std::fabs(x - bx) < hx && std::fabs(z - bz) < hz;
        });
        if (!building.HasInterior()) continue;
        const WorldPosition door = building.DoorstepPoint(1.5f);
        const double doorX = door.WorldX() - cx;
        const double doorZ = door.WorldZ() - cz;
        markWithin(doorX - 2.5, doorX + 2.5, doorZ - 2.5, doorZ + 2.5, 2,
                   [&](double x, double z) { return std::hypot(x - doorX, z - doorZ) < 2.5; });
    }

    // 5. Candidate middle cells in a seeded order.
    struct Candidate {
        uint64_t key;
        int32_t cell;
    };
    std::vector<Candidate> candidates;
    candidates.reserve(76 * 76);
    for (int32_t row = 10; row <= 160; row += 2) {
        for (int32_t column = 10; column <= 160; column += 2) {
            const int32_t cell = column + kSide * row;
            candidates.push_back({HashMix64(static_cast<uint64_t>(cell) ^ seed), cell});
        }
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.key < b.key; });

    // 6. Yards that leave the street network in one piece.
    auto isStreet = [&](int32_t cell) { return grid[static_cast<size_t>(cell)] == kWalkStreet; };
    std::vector<int32_t> border;
    static constexpr int32_t kSizes[4][2] = {{5, 5}, {4, 4}, {3, 5}, {5, 3}};
    for (const auto& size : kSizes) {
        const int32_t hx = size[0];
        const int32_t hz = size[1];
        for (const Candidate& candidate : candidates) {
            if (yards.size() >= 12) break;
            const int32_t cx0 = candidate.cell % kSide;
            const int32_t cz0 = candidate.cell / kSide;
            bool fits = true;
            for (int32_t row = cz0 - hz; row <= cz0 + hz && fits; ++row) {
                if (!(std::fabs(cellOffset(row)) < kYardReach)) fits = false;
                for (int32_t column = cx0 - hx; column <= cx0 + hx && fits; ++column) {
                    if (reserve[static_cast<size_t>(column + kSide * row)] != 1 ||
                        !(std::fabs(cellOffset(column)) < kYardReach)) {
                        fits = false;
                    }
                }
            }
            if (!fits) continue;
            auto setRect = [&](uint8_t value) {
                for (int32_t row = cz0 - hz; row <= cz0 + hz; ++row) {
                    for (int32_t column = cx0 - hx; column <= cx0 + hx; ++column) {
                        grid[static_cast<size_t>(column + kSide * row)] = value;
                    }
                }
            };
            setRect(kWalkYard);
            // The street cells stay connected exactly when the street cells
            // bordering the yard still reach each other (they all did before).
            bool connected = true;
            if (grid[static_cast<size_t>(root)] != kWalkStreet) {
                const int32_t streets = static_cast<int32_t>(std::count(grid.begin(), grid.end(), kWalkStreet));
                connected = search.Flood(root, isStreet) == streets;
            } else {
                border.clear();
                auto addBorder = [&](int32_t column, int32_t row) {
                    if (column < 0 || column >= kSide || row < 0 || row >= kSide) return;
                    const int32_t cell = column + kSide * row;
                    if (isStreet(cell)) border.push_back(cell);
                };
                for (int32_t column = cx0 - hx; column <= cx0 + hx; ++column) {
                    addBorder(column, cz0 - hz - 1);
                    addBorder(column, cz0 + hz + 1);
                }
                for (int32_t row = cz0 - hz; row <= cz0 + hz; ++row) {
                    addBorder(cx0 - hx - 1, row);
                    addBorder(cx0 + hx + 1, row);
                }
                if (border.size() > 1) connected = search.Connects(border, isStreet);
            }
            if (!connected) {
                setRect(kWalkStreet);
                continue;
            }
            SettlementYard yard;
            yard.centre = WalkCellCentre(candidate.cell);
            yard.centre.localY = plateauHeight;
            yard.width = static_cast<float>(2 * hx + 1);
            yard.depth = static_cast<float>(2 * hz + 1);
            yard.key = HashMix64(static_cast<uint64_t>(candidate.cell) ^ seed);
            yards.push_back(yard);
            for (int32_t row = cz0 - hz - 1; row <= cz0 + hz + 1; ++row) {
                for (int32_t column = cx0 - hx - 1; column <= cx0 + hx + 1; ++column) {
                    reserve[static_cast<size_t>(column + kSide * row)] = 2;
                }
            }
        }
    }
}

}  // namespace vantrel
