#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/math/world_position.h"

namespace vantrel {

class SettlementWorld;

// The temporary search grid of one walk request: points 2 units apart
// covering both ends with 32 units to spare on every side. World
// coordinates in doubles.
struct WalkSearchGrid {
    static constexpr double kCellSize = 2.0;
    static constexpr int64_t kMaxSide = 600;  // points per side; larger requests find no walk

    double originX = 0.0;
    double originZ = 0.0;
    int64_t columns = 0;
    int64_t rows = 0;

    // The grid around `from` and `to`; columns and rows may exceed kMaxSide
    // (FindWalkPath refuses such grids before allocating anything).
    static WalkSearchGrid Around(const WorldPosition& from, const WorldPosition& to);
    bool Fits() const { return columns >= 1 && rows >= 1 && columns <= kMaxSide && rows <= kMaxSide; }
    double PointX(int64_t index) const { return originX + kCellSize * static_cast<double>(index % columns); }
    double PointZ(int64_t index) const { return originZ + kCellSize * static_cast<double>(index / columns); }
    // The point's world position at height 0.
    WorldPosition Point(int64_t index) const;
};

// True when no sample along the segment (two per unit, both ends included)
// lies on a building footprint of its tile grown by 0.65. Buildings without
// an interior block too.
bool IsSegmentClearOfBuildings(const SettlementWorld& world, const WorldPosition& a, const WorldPosition& b);

// The grid point taken for a position: the nearest of the 7 x 7 points
// around it (first of equals in row, then column order) that it reaches by a
// clear segment; -1 when none does.
int64_t NearestReachableGridPoint(const SettlementWorld& world, const WalkSearchGrid& grid,
                                  const WorldPosition& position);

// A walk between two outdoor positions of a settlement around the building
// footprints, searched breadth first on the grid: the grid points from start
// to goal, then `to` itself. Empty when no walk is found or the grid would
// pass 600 points on a side. Knows nothing of terrain, water or entities.
std::vector<WorldPosition> FindWalkPath(const SettlementWorld& world, const WorldPosition& from,
                                        const WorldPosition& to);

// FindWalkPath for many requests in one settlement world, giving the same
// walks. Every search grid lies on one lattice of even world coordinates, and
// the residents turning home at the same hour flood much the same streets;
// so the searcher keeps the grown footprints of the tiles it has sampled and
// whether each step between two neighbouring lattice points is clear, and a
// later search reads them instead of sampling them again. The world must
// outlive it; one thread at a time.
class WalkSearcher {
public:
    explicit WalkSearcher(const SettlementWorld& world);
    ~WalkSearcher();
    WalkSearcher(const WalkSearcher&) = delete;
    WalkSearcher& operator=(const WalkSearcher&) = delete;

    const SettlementWorld& World() const;
    std::vector<WorldPosition> FindPath(const WorldPosition& from, const WorldPosition& to);

    // FindPath for a walker stepped by a game step: when a whole street of
    // residents turns home at once, their searches spread over the next few
    // steps instead of stalling one. The first search of a step always runs;
    // a later one runs while the grids searched in the step hold at most
    // kGridPointsPerStep points with its own, and otherwise gives nothing: ask
    // again next step. `step` names the game step (World::UpdateCount).
    static constexpr int64_t kGridPointsPerStep = 20000;
    std::optional<std::vector<WorldPosition>> FindPathInStep(const WorldPosition& from, const WorldPosition& to,
                                                             uint64_t step);

private:
    struct Memory;
    std::unique_ptr<Memory> memory_;
    uint64_t step_ = 0;
    int64_t stepPoints_ = 0;  // grid points searched in `step_`
};

}  // namespace vantrel
