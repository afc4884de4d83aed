#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "core/math/world_position.h"
#include "worldgen/civilisation/layout_terrain.h"

namespace vantrel {

// Memo of IsDryLand on the 8-unit lattice (world x = 8i, z = 8k) for
// i, k in -1024..1024: -1 unknown, else 0 or 1. Only ever fills.
class DryLatticeCache {
public:
    static constexpr int kHalf = 1024;
    static constexpr int kSide = 2 * kHalf + 1;

    DryLatticeCache();
    // IsDryLand at lattice point (i, k), memoised inside the covered square.
    bool IsDry(const LayoutTerrain& terrain, int64_t i, int64_t k);
    // The same answer without storing it: safe from several threads at once
    // while nothing fills the cache.
    bool IsDryReadOnly(const LayoutTerrain& terrain, int64_t i, int64_t k) const;
    // Computes every wanted, unknown point (index (k + 1024) * 2049 + i +
    // 1024) on up to `threads` threads. IsDryLand is pure, so the memo holds
    // exactly what lazy filling would have stored. `progress` as ParallelRows.
    void Prefill(const LayoutTerrain& terrain, const std::vector<uint8_t>& wanted, unsigned threads,
                 const std::function<void(int)>& progress = {});

private:
    std::vector<int8_t> cells_;
};

// True when the straight segment a-b runs on dry land: every 4 units along
// it, the 8-unit lattice points within 8.5 units (plus one more row and
// column) must be dry. The cache may be null.
bool IsDryCorridor(const LayoutTerrain& terrain, const WorldPosition& a, const WorldPosition& b,
                   DryLatticeCache* cache);
// The same test reading the memo without filling it (thread-safe).
bool IsDryCorridorReadOnly(const LayoutTerrain& terrain, const WorldPosition& a, const WorldPosition& b,
                           const DryLatticeCache& cache);

// The coarse grid of road nodes over the whole map: 257 x 257 nodes, 64 units
// apart, node (c, r) at world ((c - 128) * 64, (r - 128) * 64). Lives for one
// layout build; owns about 5 MB of caches. Not copyable.
class RoadGrid {
public:
    static constexpr int kSide = 257;
    static constexpr int kNodeCount = kSide * kSide;  // 66,049
    static constexpr double kSpacing = 64.0;
    // Half size of the square kept clear around each city point.
    static constexpr double kCityClearance = 184.0;

    // `threads` bounds the helpers of the bulk terrain probes (0: one per
    // core); the grid is the same for every count. `progress`, when set,
    // runs on the calling thread again and again while the grid is built and
    // labelled (over a second of work on a full map), so that a loading
    // screen can redraw and cancel; what it throws passes through.
    explicit RoadGrid(const LayoutTerrain& terrain, unsigned threads = 1, std::function<void()> progress = {});
    RoadGrid(const RoadGrid&) = delete;
    RoadGrid& operator=(const RoadGrid&) = delete;

    // Labels connected dry components from 1 and flags the network nodes: the
    // largest component always, and from version 2 every component of more
    // than 500 nodes. Call once, right after construction.
    void LabelComponents();

    // Nearest node, rounding halves away from zero, clamped to the grid.
    int32_t NodeIndexAt(const WorldPosition& p) const;
    // Neighbour in direction d (0..7: E, NE, N, NW, W, SW, S, SE in c/r
    // steps), or -1 beyond the grid.
    static int32_t NeighbourIndex(int32_t node, int d);
    static WorldPosition NodePosition(int32_t node);

    bool IsEdgeOpen(int32_t node, int d);
    bool IsClearOfCities(const WorldPosition& a, const WorldPosition& b) const;

    // The route from `from` to `to` over open edges clear of the cities:
    // from, the node chain, to. Empty when the ends are in different or
    // non-network components, an end connection fails, or no path exists.
    std::vector<WorldPosition> FindRoute(const WorldPosition& from, const WorldPosition& to);

    void SetCityPoints(std::vector<WorldPosition> points) { cityPoints_ = std::move(points); }

    int32_t ComponentLabel(int32_t node) const { return label_[node]; }
    bool IsNetworkNode(int32_t node) const { return network_[node] != 0; }

    const LayoutTerrain& Terrain() const { return terrain_; }
    DryLatticeCache& Lattice() { return lattice_; }
    const DryLatticeCache& Lattice() const { return lattice_; }
    unsigned Threads() const { return threads_; }

private:
    bool EvaluateEdge(int32_t node, int d);

    void PrefillEdgeCorridors();
    std::function<void(int)> RowProgress() const;

    const LayoutTerrain& terrain_;
    unsigned threads_;
    std::function<void()> progress_;
    std::vector<WorldPosition> cityPoints_;
    std::vector<int32_t> label_;
    std::vector<uint8_t> dry_;
    std::vector<uint8_t> network_;
    std::vector<int8_t> edges_;  // node * 8 + d: -1 unknown, 0 closed, 1 open
    std::vector<float> nodeHeight_;
    DryLatticeCache lattice_;

    // Route-search scratch, reused between calls; entries are valid only
    // where stamp_ equals the current search's stamp.
    std::vector<double> cost_;
    std::vector<int32_t> parent_;
    std::vector<uint32_t> stamp_;
    uint32_t searchStamp_ = 0;
    std::vector<std::pair<double, int32_t>> open_;
};

}  // namespace vantrel
