/*
 * Hashes the ground into cells, each listing the registrations whose footprint covers it, with one
 * separate list for footprints too large to spread out. Place and Remove keep those lists in step
 * with registrations_, whose elements they point into. The two queries gather candidates from
 * cells and the oversize list, test the rectangles, then sort and remove repeats. Beyond their
 * size limits they return false before touching the output.
 */
#include "core/world/entity_grid.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/math/hash.h"

namespace vantrel {
namespace {

// Above this many cells a footprint is kept in one list offered to every
// query, and a query scans instead of walking cells.
constexpr double kMaxCellsPerFootprint = 1024.0;
constexpr double kMaxCellsPerQuery = 1024.0;
// Segments longer than this are scanned: walking them would cost more.
constexpr double kMaxSegmentLength = 1024.0;

// Floors rather than truncates, so -0.5 falls in cell -1 and not in cell 0. NaN fails the first
// comparison and lands in the lowest cell. The limits come before the cast because converting an
// out-of-range double to an integer is undefined.
int64_t CellOf(double coordinate) {
    const double cell = std::floor(coordinate / EntityGrid::kCellSize);
    constexpr double kLimit = 1152921504606846976.0;  // 2^60: far cells share the edge
    if (!(cell > -kLimit)) return -static_cast<int64_t>(kLimit);
    if (cell > kLimit) return static_cast<int64_t>(kLimit);
    return static_cast<int64_t>(cell);
}

// Does the segment from (x0, z0) to (x1, z1) meet the rectangle widened by
// pad? Closed, in double.
bool SegmentMeets(const GroundRect& r, double x0, double z0, double x1, double z1, double pad) {
    // The stretch of the segment still inside, as fractions of its length. Each axis narrows it,
    // and an empty stretch is a miss: going from x = 0 to 10 past a rectangle from 4 to 6 leaves
    // 0.4 to 0.6.
    double lo = 0.0;
    double hi = 1.0;
    const double from[2] = {x0, z0};
    const double delta[2] = {x1 - x0, z1 - z0};
    const double min[2] = {r.minX - pad, r.minZ - pad};
    const double max[2] = {r.maxX + pad, r.maxZ + pad};
    for (int axis = 0; axis < 2; ++axis) {
        // With no movement along this axis the divisions below would be by zero, so the fixed
        // coordinate is simply tested against the bounds.
        if (delta[axis] == 0.0) {
            if (from[axis] < min[axis] || from[axis] > max[axis]) return false;
            continue;
        }
        double a = (min[axis] - from[axis]) / delta[axis];
        double b = (max[axis] - from[axis]) / delta[axis];
        if (a > b) std::swap(a, b);
        lo = std::max(lo, a);
        hi = std::min(hi, b);
        if (lo > hi) return false;
    }
    return true;
}

}  // namespace

size_t EntityGrid::CellKeyHasher::operator()(const CellKey& k) const noexcept {
    // Multiplying x first makes the two coordinates count differently; a plain xor would give (1,
    // 2) and (2, 1) the same input.
    return static_cast<size_t>(HashMix64(static_cast<uint64_t>(k.x) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(k.z)));
}

// Both ends are inclusive, hence the + 1: cells 2 to 4 count as 3. The product is taken in double
// because two spans reaching from edge to edge, about 2^61 cells each, would overflow int64_t.
double EntityGrid::CellRange::Count() const {
    return (static_cast<double>(last.x) - static_cast<double>(first.x) + 1.0) *
           (static_cast<double>(last.z) - static_cast<double>(first.z) + 1.0);
}

EntityGrid::CellRange EntityGrid::RangeOf(const GroundRect& r) {
    return {{CellOf(r.minX), CellOf(r.minZ)}, {CellOf(r.maxX), CellOf(r.maxZ)}};
}

void EntityGrid::Place(Entity* e, const GroundRect& footprint) {
    // Finds the old registration or makes an empty one. The cell lists may keep its address
    // because unordered_map does not move elements when it rehashes.
    auto [it, inserted] = registrations_.try_emplace(e->id);
    Registration& reg = it->second;
    const CellRange cells = RangeOf(footprint);
    const bool oversize = !(cells.Count() <= kMaxCellsPerFootprint);
    // The lists point at reg itself, so a move within the same cells needs no relinking. For an
    // oversize entry the stored cells may go stale, since Link and Unlink read them only when
    // oversize is false.
    if (!inserted && reg.entity == e && reg.oversize == oversize &&
        (oversize || (reg.cells.first == cells.first && reg.cells.last == cells.last))) {
        reg.footprint = footprint;  // same cells: only the rectangle moves
        return;
    }
    // Has to run before the fields below are overwritten: Unlink uses the old cells and oversize
    // flag to find the lists that hold reg.
    if (!inserted) Unlink(e->id, reg);
    reg.entity = e;
    reg.footprint = footprint;
    reg.cells = cells;
    reg.oversize = oversize;
    Link(e->id, reg);
}

void EntityGrid::Remove(EntityID id) {
    const auto it = registrations_.find(id);
    if (it == registrations_.end()) return;
    // Comes before the erase, which destroys the registration that the lists point to.
    Unlink(id, it->second);
    registrations_.erase(it);
}

void EntityGrid::Clear() {
    registrations_.clear();
    cells_.clear();
    oversize_.clear();
}

void EntityGrid::Link(EntityID, Registration& reg) {
    if (reg.oversize) {
        oversize_.push_back(&reg);
        return;
    }
    for (int64_t x = reg.cells.first.x; x <= reg.cells.last.x; ++x)
        for (int64_t z = reg.cells.first.z; z <= reg.cells.last.z; ++z) cells_[CellKey{x, z}].push_back(&reg);
}

void EntityGrid::Unlink(EntityID, const Registration& reg) {
    // Fills the gap with the last element instead of shifting the rest. This disturbs the list
    // order, which the queries restore by sorting.
    auto drop = [&reg](std::vector<const Registration*>& list) {
        const auto it = std::find(list.begin(), list.end(), &reg);
        if (it != list.end()) {
            *it = list.back();
            list.pop_back();
        }
    };
    if (reg.oversize) {
        drop(oversize_);
        return;
    }
    for (int64_t x = reg.cells.first.x; x <= reg.cells.last.x; ++x)
        for (int64_t z = reg.cells.first.z; z <= reg.cells.last.z; ++z) {
            const auto it = cells_.find(CellKey{x, z});
            if (it == cells_.end()) continue;
            drop(it->second);
            // Emptied cells are dropped, or the map would keep an entry for every cell a moving
            // entity ever touched.
            if (it->second.empty()) cells_.erase(it);
        }
}

void EntityGrid::Collect(const CellKey& cell, const GroundRect& area, std::vector<Entity*>& out) const {
    const auto it = cells_.find(cell);
    if (it == cells_.end()) return;
    for (const Registration* reg : it->second) {
        if (reg->footprint.Meets(area)) out.push_back(reg->entity);
    }
}

// An entity spanning several cells is collected once per cell; sorting by id brings the copies
// together for std::unique. Elements before `from` belong to the caller and stay as they were.
void EntityGrid::SortUnique(std::vector<Entity*>& out, size_t from) {
    const auto first = out.begin() + static_cast<std::ptrdiff_t>(from);
    std::sort(first, out.end(), [](const Entity* a, const Entity* b) { return a->id < b->id; });
    out.erase(std::unique(first, out.end()), out.end());
}

bool EntityGrid::Query(const GroundRect& area, std::vector<Entity*>& out) const {
    const CellRange range = RangeOf(area);
    // A square from 0 to 128 covers cells 0 to 32 on each axis, 33 x 33 = 1089, and is refused.
    if (!(range.Count() <= kMaxCellsPerQuery)) return false;
    const size_t from = out.size();
    for (int64_t x = range.first.x; x <= range.last.x; ++x)
        for (int64_t z = range.first.z; z <= range.last.z; ++z) Collect(CellKey{x, z}, area, out);
    for (const Registration* reg : oversize_) {
        if (reg->footprint.Meets(area)) out.push_back(reg->entity);
    }
    SortUnique(out, from);
    return true;
}

bool EntityGrid::QuerySegment(double x0, double z0, double x1, double z1, double pad,
                              std::vector<Entity*>& out) const {
    const double length = std::hypot(x1 - x0, z1 - z0);
    // Written as a negation so that a NaN length is refused too. An infinite pad would stretch the
    // column loop across the whole clamped range.
    if (!(length <= kMaxSegmentLength) || !std::isfinite(pad)) return false;
    const size_t from = out.size();
    // Column by column of cells along x: the part of the widened segment
    // over each column spans a run of cells along z; each cell is visited
    // once.
    const double dx = x1 - x0;
    const double dz = z1 - z0;
    const double xLo = std::min(x0, x1) - pad;
    const double xHi = std::max(x0, x1) + pad;
    const int64_t firstColumn = CellOf(xLo);
    const int64_t lastColumn = CellOf(xHi);
    for (int64_t column = firstColumn; column <= lastColumn; ++column) {
        // For a segment from (0, 0) to (8, 8) with no pad, column 0 runs from x = 0 to 4, so t
        // goes from 0 to 0.5, z from 0 to 4, and rows 0 and 1 are visited.
        const double left = std::max(xLo, static_cast<double>(column) * kCellSize) - pad;
        const double right = std::min(xHi, static_cast<double>(column + 1) * kCellSize) + pad;
        double tA = 0.0;
        double tB = 1.0;
        // A segment with constant x keeps the full 0 to 1, as all of it lies over the columns
        // visited. Otherwise the clamp holds t to the real ends, because padded columns can reach
        // past them.
        if (dx != 0.0) {
            tA = std::clamp((left - x0) / dx, 0.0, 1.0);
            tB = std::clamp((right - x0) / dx, 0.0, 1.0);
        }
        const double zA = z0 + dz * tA;
        const double zB = z0 + dz * tB;
        const int64_t firstRow = CellOf(std::min(zA, zB) - pad);
        const int64_t lastRow = CellOf(std::max(zA, zB) + pad);
        for (int64_t row = firstRow; row <= lastRow; ++row) {
            const auto it = cells_.find(CellKey{column, row});
            if (it == cells_.end()) continue;
            for (const Registration* reg : it->second) {
                if (SegmentMeets(reg->footprint, x0, z0, x1, z1, pad)) out.push_back(reg->entity);
            }
        }
    }
    for (const Registration* reg : oversize_) {
        if (SegmentMeets(reg->footprint, x0, z0, x1, z1, pad)) out.push_back(reg->entity);
    }
    SortUnique(out, from);
    return true;
}

}  // namespace vantrel
