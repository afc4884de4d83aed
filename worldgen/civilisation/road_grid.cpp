/*
 * Lays a coarse graph of nodes over the map and finds routes across it that stay on dry land and
 * out of the city squares. Construction probes every node for dryness; labelling then tests the
 * edges, floods joined nodes into components and flags those that roads may use. Edge states, node
 * heights and dry lattice points are kept once known, while the cities can be swapped between
 * searches and are tested afresh. Until labelling has run no node is flagged, so every route
 * request returns empty.
 */
#include "worldgen/civilisation/road_grid.h"

#include "worldgen/terrain/parallel_rows.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>

namespace vantrel {
namespace {

// Even directions step along one axis, odd ones diagonally, and d + 4 (mod 8) is the reverse of d.
// The edge cache, the prefill and the step lengths of the route search all depend on this order.
constexpr int kDirC[8] = {1, 1, 0, -1, -1, -1, 0, 1};
constexpr int kDirR[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int kHalfGrid = 128;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Whole grid step nearest to v / 64, halves away from zero, clamped to the
// grid (non-finite values go to the centre column so nothing overflows).
int32_t GridAxis(double v) {
    // For example, v = 100 gives 1.5625, rounds to 2 and ends as index 130; v = -32 gives -0.5,
    // rounds to -1 and ends as 127.
    double k = std::round(v / RoadGrid::kSpacing);
    if (std::isnan(k)) k = 0.0;
    k = std::clamp(k, -static_cast<double>(kHalfGrid), static_cast<double>(kHalfGrid));
    return static_cast<int32_t>(k) + kHalfGrid;
}

// Floors rather than truncates, so that cells keep their width across zero: -0.5 becomes -1, where
// a plain cast would give 0.
int64_t FloorToInt(double v) { return static_cast<int64_t>(std::floor(v)); }

}  // namespace

DryLatticeCache::DryLatticeCache() : cells_(static_cast<size_t>(kSide) * kSide, int8_t{-1}) {}

bool DryLatticeCache::IsDry(const LayoutTerrain& terrain, int64_t i, int64_t k) {
    if (i < -kHalf || i > kHalf || k < -kHalf || k > kHalf) {
        return terrain.IsDryLand(WorldPosition::FromWorldXZ(8.0 * static_cast<double>(i), 8.0 * static_cast<double>(k)));
    }
    int8_t& cell = cells_[static_cast<size_t>(k + kHalf) * kSide + static_cast<size_t>(i + kHalf)];
    if (cell < 0) {
        cell = terrain.IsDryLand(WorldPosition::FromWorldXZ(8.0 * static_cast<double>(i), 8.0 * static_cast<double>(k)))
                   ? 1
                   : 0;
    }
    return cell != 0;
}

bool DryLatticeCache::IsDryReadOnly(const LayoutTerrain& terrain, int64_t i, int64_t k) const {
    if (i >= -kHalf && i <= kHalf && k >= -kHalf && k <= kHalf) {
        const int8_t cell = cells_[static_cast<size_t>(k + kHalf) * kSide + static_cast<size_t>(i + kHalf)];
        // An unknown cell falls through to the terrain and stays unknown, because storing it here
        // would race with other readers.
        if (cell >= 0) return cell != 0;
    }
    return terrain.IsDryLand(WorldPosition::FromWorldXZ(8.0 * static_cast<double>(i), 8.0 * static_cast<double>(k)));
}

void DryLatticeCache::Prefill(const LayoutTerrain& terrain, const std::vector<uint8_t>& wanted, unsigned threads,
                              const std::function<void(int)>& progress) {
    // Each row is written by one thread only.
    ParallelRows(
        kSide, threads,
        [&](int row) {
            const size_t base = static_cast<size_t>(row) * kSide;
            for (int col = 0; col < kSide; ++col) {
                int8_t& cell = cells_[base + static_cast<size_t>(col)];
                if (wanted[base + static_cast<size_t>(col)] == 0 || cell >= 0) continue;
                cell = terrain.IsDryLand(WorldPosition::FromWorldXZ(8.0 * (col - kHalf), 8.0 * (row - kHalf))) ? 1 : 0;
            }
        },
        progress);
}

namespace {

// Walks the segment in steps of at most 4 units and checks a block of lattice points around each
// sample, stopping at the first wet one. The lookup is a parameter, so the filling and the
// read-only test share the same geometry.
template <class IsDryAt>
bool DryCorridorWith(const WorldPosition& a, const WorldPosition& b, IsDryAt isDry) {
    const double length = WorldPosition::PlanarDistance(a, b);
    if (!std::isfinite(length)) return false;
    // At least one step, so a zero-length segment still has its point tested and nothing divides
    // by zero.
    const int64_t n = std::max<int64_t>(1, static_cast<int64_t>(std::ceil(length / 4.0)));
    const double ax = a.WorldX();
    const double az = a.WorldZ();
    const double bx = b.WorldX();
    const double bz = b.WorldZ();
    // Consecutive samples' blocks overlap; points of the previous block were
    // all found dry already, so only the new ones are probed.
    int64_t pc0 = 1;
    // The starting ranges are empty (1 to 0), so the first sample probes its whole block.
    int64_t pc1 = 0;
    int64_t pr0 = 1;
    int64_t pr1 = 0;
    for (int64_t i = 0; i <= n; ++i) {
        const double x = ax + (bx - ax) * static_cast<double>(i) / static_cast<double>(n);
        const double z = az + (bz - az) * static_cast<double>(i) / static_cast<double>(n);
        // For x = 0 this gives columns -2 to 2, that is world x from -16 to 16.
        const int64_t c0 = FloorToInt((x - 8.5) / 8.0);
        const int64_t c1 = FloorToInt((x + 8.5) / 8.0) + 1;
        const int64_t r0 = FloorToInt((z - 8.5) / 8.0);
        const int64_t r1 = FloorToInt((z + 8.5) / 8.0) + 1;
        for (int64_t k = r0; k <= r1; ++k) {
            const bool rowSeen = k >= pr0 && k <= pr1;
            for (int64_t c = c0; c <= c1; ++c) {
                if (rowSeen && c >= pc0 && c <= pc1) continue;
                if (!isDry(c, k)) return false;
            }
        }
        pc0 = c0;
        pc1 = c1;
        pr0 = r0;
        pr1 = r1;
    }
    return true;
}

}  // namespace

bool IsDryCorridor(const LayoutTerrain& terrain, const WorldPosition& a, const WorldPosition& b,
                   DryLatticeCache* cache) {
    return DryCorridorWith(a, b, [&](int64_t i, int64_t k) {
        return cache != nullptr ? cache->IsDry(terrain, i, k)
                                : terrain.IsDryLand(WorldPosition::FromWorldXZ(8.0 * static_cast<double>(i),
                                                                               8.0 * static_cast<double>(k)));
    });
}

bool IsDryCorridorReadOnly(const LayoutTerrain& terrain, const WorldPosition& a, const WorldPosition& b,
                           const DryLatticeCache& cache) {
    return DryCorridorWith(a, b, [&](int64_t i, int64_t k) { return cache.IsDryReadOnly(terrain, i, k); });
}

// The terrain is held by reference and must outlive the grid. Edges start at -1 and heights at
// NaN, the marks by which later calls know that a value is still to be computed.
RoadGrid::RoadGrid(const LayoutTerrain& terrain, unsigned threads, std::function<void()> progress)
    : terrain_(terrain),
      threads_(ResolveBuildThreads(threads)),
      progress_(std::move(progress)),
      label_(kNodeCount, 0),
      dry_(kNodeCount, 0),
      network_(kNodeCount, 0),
      edges_(static_cast<size_t>(kNodeCount) * 8, int8_t{-1}),
      nodeHeight_(kNodeCount, std::numeric_limits<float>::quiet_NaN()),
      cost_(kNodeCount, kInfinity),
      parent_(kNodeCount, -1),
      stamp_(kNodeCount, 0) {
    ParallelRows(
        kSide, threads_,
        [&](int row) {
            for (int32_t node = row * kSide; node < (row + 1) * kSide; ++node) {
                dry_[node] = terrain_.IsDryLand(NodePosition(node)) ? 1 : 0;
            }
        },
        RowProgress());
}

// Computes on several threads the lattice points that labelling would otherwise probe one at a
// time. A point left unmarked costs time, not correctness, because the cache still computes it on
// demand.
void RoadGrid::PrefillEdgeCorridors() {
    // Labelling tests the corridor of every edge between two dry nodes; the
    // lattice points those corridors can probe lie within 17 units of the
    // edge's bounds (8.5 plus one more lattice step).
    std::vector<uint8_t> wanted(static_cast<size_t>(DryLatticeCache::kSide) * DryLatticeCache::kSide, 0);
    auto lattice = [](double v) { return static_cast<int>(std::floor(v / 8.0)) + DryLatticeCache::kHalf; };
    for (int32_t node = 0; node < kNodeCount; ++node) {
        if (dry_[node] == 0) continue;
        // Directions 0 to 3 reach each edge once; the other four are the same edges seen from the
        // far node.
        for (int d = 0; d < 4; ++d) {
            const int32_t m = NeighbourIndex(node, d);
            if (m < 0 || dry_[m] == 0) continue;
            const WorldPosition a = NodePosition(node);
            const WorldPosition b = NodePosition(m);
            // An edge from x = 0 to 64 marks columns -2 to 10, stored as 1022 to 1034. The clamps
            // drop points for which the memo has no cell.
            const int c0 = std::max(0, lattice(std::min(a.WorldX(), b.WorldX()) - 8.5));
            const int c1 = std::min(DryLatticeCache::kSide - 1, lattice(std::max(a.WorldX(), b.WorldX()) + 8.5) + 1);
            const int r0 = std::max(0, lattice(std::min(a.WorldZ(), b.WorldZ()) - 8.5));
            const int r1 = std::min(DryLatticeCache::kSide - 1, lattice(std::max(a.WorldZ(), b.WorldZ()) + 8.5) + 1);
            for (int r = r0; r <= r1; ++r) {
                std::fill(wanted.begin() + static_cast<std::ptrdiff_t>(r) * DryLatticeCache::kSide + c0,
                          wanted.begin() + static_cast<std::ptrdiff_t>(r) * DryLatticeCache::kSide + c1 + 1, 1);
            }
        }
    }
    lattice_.Prefill(terrain_, wanted, threads_, RowProgress());
}

std::function<void(int)> RoadGrid::RowProgress() const {
    if (!progress_) return {};
    // Every eighth finished row: often enough for a redraw, cheap enough.
    return [this](int rows) {
        if (rows % 8 == 0) progress_();
    };
}

int32_t RoadGrid::NodeIndexAt(const WorldPosition& p) const {
    return GridAxis(p.WorldZ()) * kSide + GridAxis(p.WorldX());
}

int32_t RoadGrid::NeighbourIndex(int32_t node, int d) {
    const int c = node % kSide + kDirC[d];
    const int r = node / kSide + kDirR[d];
    // Column and row are checked separately, since a plain index offset would wrap from the end of
    // one row into the next.
    if (c < 0 || c >= kSide || r < 0 || r >= kSide) return -1;
    return r * kSide + c;
}

WorldPosition RoadGrid::NodePosition(int32_t node) {
    const int c = node % kSide;
    const int r = node / kSide;
    return WorldPosition::FromWorldXZ(static_cast<double>(c - kHalfGrid) * kSpacing,
                                      static_cast<double>(r - kHalfGrid) * kSpacing);
}

// Computes an edge and stores it under both ends, so the reverse lookup needs no second corridor
// test. A neighbour beyond the grid counts as closed, which is why the route search can use the
// neighbour of an open edge without checking for -1.
bool RoadGrid::EvaluateEdge(int32_t node, int d) {
    const int32_t m = NeighbourIndex(node, d);
    const bool open = m >= 0 && dry_[node] != 0 && dry_[m] != 0 &&
                      IsDryCorridor(terrain_, NodePosition(node), NodePosition(m), &lattice_);
    edges_[static_cast<size_t>(node) * 8 + d] = open ? 1 : 0;
    if (m >= 0) edges_[static_cast<size_t>(m) * 8 + (d + 4) % 8] = open ? 1 : 0;
    return open;
}

bool RoadGrid::IsEdgeOpen(int32_t node, int d) {
    const int8_t cached = edges_[static_cast<size_t>(node) * 8 + d];
    if (cached >= 0) return cached != 0;
    return EvaluateEdge(node, d);
}

// Tests points at most 8 units apart against an axis-aligned square around each city. The
// comparison is strict: a point exactly 184 units away on either axis is clear.
bool RoadGrid::IsClearOfCities(const WorldPosition& a, const WorldPosition& b) const {
    if (cityPoints_.empty()) return true;
    const double ax = a.WorldX();
    const double az = a.WorldZ();
    const double bx = b.WorldX();
    const double bz = b.WorldZ();
    // Cities whose square cannot reach the segment's bounds are skipped; the
    // one-unit slack covers rounding of the interpolated samples.
    const double reach = kCityClearance + 1.0;
    const double loX = std::min(ax, bx) - reach;
    const double hiX = std::max(ax, bx) + reach;
    const double loZ = std::min(az, bz) - reach;
    const double hiZ = std::max(az, bz) + reach;
    const double length = std::hypot(bx - ax, bz - az);
    if (!std::isfinite(length)) return false;
    const int64_t n = std::max<int64_t>(1, static_cast<int64_t>(std::ceil(length / 8.0)));
    for (const WorldPosition& city : cityPoints_) {
        const double cx = city.WorldX();
        const double cz = city.WorldZ();
        if (cx < loX || cx > hiX || cz < loZ || cz > hiZ) continue;
        for (int64_t i = 0; i <= n; ++i) {
            const double x = ax + (bx - ax) * static_cast<double>(i) / static_cast<double>(n);
            const double z = az + (bz - az) * static_cast<double>(i) / static_cast<double>(n);
            if (std::fabs(x - cx) < kCityClearance && std::fabs(z - cz) < kCityClearance) return false;
        }
    }
    return true;
}

// Floods breadth-first from each unvisited dry node. The vector serves as the queue and, once head
// reaches its end, as the component's member list. Wet nodes keep label 0.
void RoadGrid::LabelComponents() {
    PrefillEdgeCorridors();
    std::vector<uint8_t> visited(kNodeCount, 0);
    std::vector<int32_t> flood;
    flood.reserve(kNodeCount);
    std::vector<int32_t> largest;
    int32_t counter = 0;
    for (int32_t seed = 0; seed < kNodeCount; ++seed) {
        if (progress_ && seed % 8192 == 0) progress_();
        if (dry_[seed] == 0 || visited[seed] != 0) continue;
        flood.clear();
        visited[seed] = 1;
        flood.push_back(seed);
        for (size_t head = 0; head < flood.size(); ++head) {
            const int32_t node = flood[head];
            for (int d = 0; d < 8; ++d) {
                const int32_t m = NeighbourIndex(node, d);
                if (m < 0 || visited[m] != 0 || !IsEdgeOpen(node, d)) continue;
                // Marked when queued, not when expanded, so no node enters twice and the reserved
                // capacity is enough.
                visited[m] = 1;
                flood.push_back(m);
            }
        }
        ++counter;
        const bool network = flood.size() > 500 && terrain_.Version() >= 2;
        for (int32_t node : flood) {
            label_[node] = counter;
            if (network) network_[node] = 1;
        }
        // On a tie the component found first stays the largest.
        if (flood.size() > largest.size()) largest = flood;
    }
    for (int32_t node : largest) network_[node] = 1;
}

// Runs A* between the nodes nearest the two ends, with an edge costing its length plus twice its
// height difference. The straight-line heuristic never exceeds that cost, so when the goal is
// popped its route is the cheapest, up to the small tolerances.
std::vector<WorldPosition> RoadGrid::FindRoute(const WorldPosition& from, const WorldPosition& to) {
    const int32_t s = NodeIndexAt(from);
    const int32_t g = NodeIndexAt(to);
    // Two wet nodes share label 0, so the network flags are needed to turn them away. Unequal
    // labels spare a search that could only fail after flooding a whole component.
    if (label_[s] != label_[g] || network_[s] == 0 || network_[g] == 0) return {};
    const WorldPosition sPos = NodePosition(s);
    const WorldPosition gPos = NodePosition(g);
    // The end pieces are not grid edges and need their own tests. The city test is plain
    // arithmetic, so it goes before the terrain probes.
    if (!IsClearOfCities(from, sPos) || !IsClearOfCities(to, gPos) || !IsDryCorridor(terrain_, from, sPos, &lattice_) ||
        !IsDryCorridor(terrain_, to, gPos, &lattice_)) {
        return {};
    }

    const int gc = g % kSide;
    const int gr = g / kSide;
    auto heuristic = [&](int32_t node) {
        return std::hypot(static_cast<double>(node % kSide - gc) * kSpacing,
                          static_cast<double>(node / kSide - gr) * kSpacing);
    };
    // Heights are read when first needed and kept across searches, as they depend on the terrain
    // alone.
    auto height = [&](int32_t node) {
        float& h = nodeHeight_[node];
        if (std::isnan(h)) h = terrain_.GroundHeight(NodePosition(node));
        return h;
    };

    if (++searchStamp_ == 0) {  // wrapped: every old stamp must read as stale
        std::fill(stamp_.begin(), stamp_.end(), 0u);
        searchStamp_ = 1;
    }
    const uint32_t stamp = searchStamp_;
    // A cost left by an earlier search reads as infinite, which saves clearing all 66,049 entries
    // per call.
    auto costOf = [&](int32_t node) { return stamp_[node] == stamp ? cost_[node] : kInfinity; };

    stamp_[s] = stamp;
    cost_[s] = 0.0;
    parent_[s] = -1;
    open_.clear();
    open_.emplace_back(heuristic(s), s);
    // Makes the heap yield the smallest priority first, with ties broken by the lower node index.
    const auto later = std::greater<std::pair<double, int32_t>>();
    const double diagonal = std::hypot(kSpacing, kSpacing);

    while (!open_.empty()) {
        std::pop_heap(open_.begin(), open_.end(), later);
        const auto [priority, n] = open_.back();
        open_.pop_back();
        const double costN = cost_[n];  // stamped when pushed
        // A node that gets a cheaper path is pushed again and its old entry stays in the heap; the
        // old one shows by its higher priority and is dropped here.
        if (priority > costN + heuristic(n) + 1e-8) continue;
        if (n == g) break;
        const WorldPosition nPos = NodePosition(n);
        for (int d = 0; d < 8; ++d) {
            if (!IsEdgeOpen(n, d)) continue;
            const int32_t m = NeighbourIndex(n, d);
            const WorldPosition mPos = NodePosition(m);
            // Tested here because the edge cache records dryness only.
            if (!IsClearOfCities(nPos, mPos)) continue;
            const double step = (d % 2 == 0) ? kSpacing : diagonal;
            const double rise = static_cast<double>(std::fabs(height(n) - height(m)));
            // Works out as step + 2 * rise: a height change of 10 units over a straight edge costs
            // 84 instead of 64.
            const double newCost = costN + (2.0 * rise / step + 1.0) * step;
            if (costOf(m) > newCost + 1e-8) {
                stamp_[m] = stamp;
                cost_[m] = newCost;
                parent_[m] = n;
                open_.emplace_back(newCost + heuristic(m), m);
                std::push_heap(open_.begin(), open_.end(), later);
            }
        }
    }

    if (costOf(g) == kInfinity) return {};
    std::vector<int32_t> chain;
    // Collects the nodes from goal to start, hence the reverse copy below. When both ends share a
    // node, the chain is that one node and the route has three points.
    for (int32_t node = g; node >= 0; node = parent_[node]) {
        chain.push_back(node);
        if (node == s) break;
    }
    std::vector<WorldPosition> route;
    route.reserve(chain.size() + 2);
    route.push_back(from);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) route.push_back(NodePosition(*it));
    route.push_back(to);
    return route;
}

}  // namespace vantrel
