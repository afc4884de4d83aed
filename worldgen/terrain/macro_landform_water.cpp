// Rivers and lakes of the macro landform: generated on the coarse cell grid,
// measured on and carved into the 2048 x 2048 height map.
#include <algorithm>
#include <cmath>
#include <numeric>
#include <queue>

#include "core/math/hash.h"
#include "core/math/tile_data.h"
#include "worldgen/terrain/macro_landform.h"
#include "worldgen/terrain/macro_world.h"
#include "worldgen/terrain/parallel_rows.h"
#include "worldgen/terrain/value_noise.h"

namespace vantrel {
namespace {

// Marks a missing cell in receiver_ and mainUpstream_; real indices start at 0. Test for it before
// using either as an index.
constexpr int kNone = -1;
constexpr int kMaxRivers = 18;
constexpr double kSourceSpacing = 900.0;
constexpr int kMinRiverCells = 7;
constexpr int kMaxLakes = 7;
constexpr double kLakeSpacing = 900.0;
constexpr uint64_t kTagLakes = TagValue("LAKES");

// Column 0 lies at -8192, column 64 at 0 and column 128 at 8192, so neighbouring cells are 128
// units apart.
double CellWorldX(int index) { return (static_cast<double>(index % kLandformSize) / 128.0 - 0.5) * 16384.0; }
double CellWorldZ(int index) { return (static_cast<double>(index / kLandformSize) / 128.0 - 0.5) * 16384.0; }

// World coordinate of height-map grid index i.
double GridWorld(int i) { return (static_cast<double>(i) - 1023.5) * kMacroSampleSpacing; }

// A plane position in world units, kept in double so that repeated smoothing loses little.
struct Point {
    double x = 0.0;
    double z = 0.0;
};

float HeightAt(const MacroWorld& world, double x, double z) {
    return world.SampleHeight(WorldPosition::FromWorldXZ(x, z));
}

// Shore radius of a lake profile in the direction atan2(dz, dx), read with
// entry 0 at -pi and linear between neighbouring entries.
float ProfileRadius(const std::vector<float>& shore, double angle) {
    const int n = static_cast<int>(shore.size());
    // Angle 0 with 48 entries gives f = 24, and pi gives 48, which wraps to entry 0. LakeLevelAt
    // reads the profile in the same way, so the carved bowl and the queried water share one
    // shoreline.
    const double f = (M_PI + angle) / (2.0 * M_PI) * n;
    const int k = static_cast<int>(std::floor(f));
    const double t = f - k;
    const float a = shore[static_cast<size_t>(((k % n) + n) % n)];
    const float b = shore[static_cast<size_t>((((k + 1) % n) + n) % n)];
    return static_cast<float>(a * (1.0 - t) + b * t);
}

}  // namespace

namespace {

// The rivers of a continent, in the steps of Build: heights and rainfall of
// the landform cells, drainage by priority flood, flow, the river cells from
// their sources, smoothed courses, water levels, and the segments.
class RiverBuilder {
public:
    // Keeps references to the world and the cells, so both must outlive the builder.
    RiverBuilder(const MacroWorld& world, const std::vector<LandformCell>& cells, uint64_t seed, int32_t version)
        : world_(world), cells_(cells), seed_(seed), version_(version) {}

    // Each step reads what earlier ones stored, so the order is fixed: flow needs the drainage
    // order, the choice of sources needs finished flow, and levels need the smoothed positions.
    // Call it once per builder, since Drain appends to order_ without clearing it.
    std::vector<RiverSegment> Build() {
        SampleCells();
        Drain();
        AccumulateFlow();
        ChooseRiverCells();
        CountUpstream();
        SmoothCourses();
        SetWaterLevels();
        return Segments();
    }

private:
    static constexpr int kCount = kLandformCellCount;

    void SampleCells() {
        h_.resize(kCount);
        flow_.resize(kCount);
        for (int i = 0; i < kCount; ++i) {
            h_[i] = HeightAt(world_, CellWorldX(i), CellWorldZ(i));
            // Every cell adds between 0.5 and 1.5 of its own, so a flow above 22 takes at least 15
            // cells.
            flow_[i] = cells_[i].rainfall + 0.5f;
        }
    }

    // Priority flood from the sea and the grid border: every cell drains to
    // the neighbour that reached it, so depressions spill instead of trapping.
    void Drain() {
        receiver_.assign(kCount, kNone);
        std::vector<double> filled(kCount, 0.0);
        // A cell is closed as soon as it is queued, so it enters order_ exactly once and its
        // receiver never changes.
        std::vector<char> closed(kCount, 0);
        using Entry = std::pair<double, int>;
        // std::greater makes the lowest entry come out first; equal heights go by the smaller cell
        // index, which keeps the result repeatable.
        std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
        for (int i = 0; i < kCount; ++i) {
            const int c = i % kLandformSize;
            const int r = i / kLandformSize;
            // These starting cells keep kNone as receiver, so every walk downstream ends at one of
            // them.
            if (h_[i] <= kSeaLevel || c == 0 || r == 0 || c == kLandformSize - 1 || r == kLandformSize - 1) {
                closed[i] = 1;
                filled[i] = h_[i];
                open.push({filled[i], i});
            }
        }
        static constexpr int kOffsets[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
        order_.reserve(kCount);
        while (!open.empty()) {
            const int i = open.top().second;
            open.pop();
            // A cell is taken out before the cells that drain into it. Walking order_ backwards
            // therefore visits upstream cells first, which the later steps depend on.
            order_.push_back(i);
            const int c = i % kLandformSize;
            const int r = i / kLandformSize;
            for (const auto& o : kOffsets) {
                const int nc = c + o[0];
                const int nr = r + o[1];
                if (nc < 0 || nc >= kLandformSize || nr < 0 || nr >= kLandformSize) continue;
                const int n = nr * kLandformSize + nc;
                if (closed[n]) continue;
                closed[n] = 1;
                receiver_[n] = i;
                // A pit at height 3 reached from a cell filled to 10 gets 10.001, so fill heights
                // rise strictly away from the outlet even across pits and flats. They only decide
                // the visiting order; h_ keeps the real ground.
                filled[n] = std::max(static_cast<double>(h_[n]), filled[i] + 0.001);
                open.push({filled[n], n});
            }
        }
    }

    void AccumulateFlow() {
        // Going upstream first means a cell's flow is complete before it is passed on. Three cells
        // in a row with 1 each end with 1, 2 and 3.
        for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
            if (receiver_[*it] != kNone) flow_[receiver_[*it]] += flow_[*it];
        }
    }

    // Sources by flow and height, at most kMaxRivers, kSourceSpacing apart,
    // each with a course of at least kMinRiverCells cells to the sea.
    void ChooseRiverCells() {
        std::vector<int> candidates;
        for (int i = 0; i < kCount; ++i) {
            // The upper flow limit keeps sources off the lower courses, where much water has
            // already gathered.
            if (h_[i] > 15.0f && flow_[i] > 22.0f && flow_[i] < 80.0f) candidates.push_back(i);
        }
        // Five units of flow weigh as much as one unit of height: flow 50 at height 20 scores 30.
        auto key = [&](int i) { return 0.2 * static_cast<double>(flow_[i]) + static_cast<double>(h_[i]); };
        // The stable sort leaves equal scores in cell order, so the same input picks the same
        // sources.
        std::stable_sort(candidates.begin(), candidates.end(), [&](int a, int b) { return key(a) > key(b); });

        river_.assign(kCount, 0);
        std::vector<int> sources;
        std::vector<int> path;
        for (const int candidate : candidates) {
            if (static_cast<int>(sources.size()) >= kMaxRivers) break;
            bool crowded = false;
            for (const int s : sources) {
                // Distance is measured straight between the cells, not along the courses, and only
                // against accepted sources.
                if (std::hypot(CellWorldX(candidate) - CellWorldX(s), CellWorldZ(candidate) - CellWorldZ(s)) <
                    kSourceSpacing) {
                    crowded = true;
                    break;
                }
            }
            if (crowded) continue;
            path.clear();
            // The walk stops before the first cell at or below sea level, so that cell is not
            // marked as river. It is still the receiver of the last river cell, and the final
            // segments lead into it.
            for (int cell = candidate; cell != kNone && h_[cell] > kSeaLevel; cell = receiver_[cell]) {
                path.push_back(cell);
            }
            // A course that is too short uses up neither a place among the sources nor any
            // spacing.
            if (static_cast<int>(path.size()) < kMinRiverCells) continue;
            sources.push_back(candidate);
            // A course may run into one marked earlier; marking the shared cells again changes
            // nothing, and the meeting point becomes a confluence.
            for (const int cell : path) river_[cell] = 1;
        }
    }

    void CountUpstream() {
        upstreamCount_.assign(kCount, 0);
        mainUpstream_.assign(kCount, kNone);
        for (int i = 0; i < kCount; ++i) {
            if (!river_[i] || receiver_[i] == kNone) continue;
            // The receiver may be a sea cell outside river_; it is counted like any other.
            const int r = receiver_[i];
            ++upstreamCount_[r];
            // The inflow with the greatest flow wins, and on a tie the lower cell index stays.
            if (mainUpstream_[r] == kNone || flow_[i] > flow_[mainUpstream_[r]]) mainUpstream_[r] = i;
        }
    }

    // Four passes pull each single-stream river cell toward its neighbours
    // up and down the course.
    void SmoothCourses() {
        pos_.resize(kCount);
        for (int i = 0; i < kCount; ++i) pos_[i] = {CellWorldX(i), CellWorldZ(i)};
        for (int pass = 0; pass < 4; ++pass) {
            // Each pass writes to a copy and reads only the previous pass, so the result does not
            // depend on cell order.
            std::vector<Point> next = pos_;
            for (int i = 0; i < kCount; ++i) {
                // Sources, confluences and end points stay on their grid positions, which keeps
                // joined courses connected.
                if (!river_[i] || receiver_[i] == kNone || upstreamCount_[i] != 1 || !(h_[i] > kSeaLevel)) continue;
                const Point& up = pos_[mainUpstream_[i]];
                const Point& down = pos_[receiver_[i]];
                // The cell's own position counts twice: with 0 upstream, 128 here and 128
                // downstream, it moves to 96.
                next[i] = {(up.x + 2.0 * pos_[i].x + down.x) / 4.0, (up.z + 2.0 * pos_[i].z + down.z) / 4.0};
            }
            pos_.swap(next);
        }
    }

    // Water levels: 2 below the ground, never below the sea, and never rising
    // downstream along the sampled line to the receiver.
    void SetWaterLevels() {
        level_.resize(kCount);
        // Levels are set for all cells, not only river cells, because the sea cell at the end of a
        // course needs one too.
        for (int i = 0; i < kCount; ++i) level_[i] = std::max(HeightAt(world_, pos_[i].x, pos_[i].z) - 2.0f, kSeaLevel);
        // Upstream first, so all inflows have lowered level_[i] before it is passed on.
        for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
            const int i = *it;
            if (!river_[i] || receiver_[i] == kNone) continue;
            const Point& p = pos_[i];
            const Point& q = pos_[receiver_[i]];
            float v = level_[i];
            for (int k = 1; k <= 32; ++k) {
                const double f = k / 32.0;
                const float ground = HeightAt(world_, p.x + (q.x - p.x) * f, p.z + (q.z - p.z) * f);
                // A level of 10 meeting ground at 9 drops to 7 and stays there when the ground
                // rises again, so the water never climbs over a ridge.
                v = std::max(std::min(v, ground - 2.0f), kSeaLevel);
            }
            // At a confluence the lowest arriving level wins.
            level_[receiver_[i]] = std::min(level_[receiver_[i]], v);
        }
    }

    // 32 segments from every river cell to its receiver, upstream first;
    // from version 3 they meander and vary in width.
    std::vector<RiverSegment> Segments() const {
        std::vector<RiverSegment> segments;
        // The first river cell met here has no river cell above it, so the first segment starts at
        // a source. GenerateLakes relies on this when it places a lake at segments_.front().
        for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
            const int m = *it;
            const int r = receiver_[m];
            if (!river_[m] || r == kNone) continue;
            const Point& P = pos_[m];
            const Point& Q = pos_[r];
            // Flow 100 gives 16 + 3.5 = 19.5; the flow part stops growing at 8, reached near flow
            // 522.
            const float w0 = std::min(std::sqrt(flow_[m]) * 0.35f, 8.0f) + 16.0f;
            const double dx = Q.x - P.x;
            const double dz = Q.z - P.z;
            const double L = std::hypot(dx, dz);
            // The cell index enters the hash, so each edge bends in its own way while the same
            // seed repeats it.
            const double meanderPhase = 6.28 * UnitFromHash(HashMix64(static_cast<uint64_t>(m) ^ seed_));
            const double meanderBase =
                version_ >= 3 ? LandformValueNoise(seed_ ^ 0x4d, P.x / 310.0, P.z / 310.0) * 13.0 : 0.0;
            WorldPosition previous = WorldPosition::FromWorldXZ(P.x, P.z);
            previous.localY = level_[m];
            for (int k = 1; k <= 32; ++k) {
                const double f = k / 32.0;
                double m_ = 0.0;
                if (version_ >= 3) {
                    // The last factor is zero at both ends of the edge, so bent edges still meet
                    // at the cell positions.
                    m_ = (meanderBase + std::sin(6.2831853 * f + meanderPhase) * 4.0) * std::sin(M_PI * f);
                }
                // A zero-length edge gets no sideways offset rather than NaNs.
                const double side = L > 0.0 ? m_ / L : 0.0;
                // The offset runs along (-dz, dx), at right angles to the edge, and dividing by L
                // makes m_ a distance in world units. An edge along +x with m_ = 5 shifts the
                // point by 5 along +z.
                WorldPosition point = WorldPosition::FromWorldXZ(P.x + dx * f - dz * side, P.z + dz * f + dx * side);
                const float ground = world_.SampleHeight(point);
                const float towardReceiver = level_[m] + (level_[r] - level_[m]) * static_cast<float>(f);
                // The level never rises from one point to the next and never drops below the
                // receiver's. With 10 before, ground at 11, 9.8 on the straight line and a
                // receiver at 7, the point gets 9.
                point.localY = std::max(std::min({previous.localY, ground - 2.0f, towardReceiver}), level_[r]);
                float width = w0;
                if (version_ >= 3) {
                    width = static_cast<float>(static_cast<double>(w0) +
                                               2.0 * LandformValueNoise(seed_ ^ 0x47, point.WorldX() / 90.0,
                                                                        point.WorldZ() / 90.0));
                }
                segments.push_back({previous, point, width});
                // The next segment starts at this very point, so neighbouring pieces share
                // position and level without a gap.
                previous = point;
            }
        }
        return segments;
    }

    const MacroWorld& world_;
    const std::vector<LandformCell>& cells_;
    const uint64_t seed_;
    const int32_t version_;
    // Ground height at each cell, read from the world before any river is carved.
    std::vector<float> h_;
    // A cell's own share of water at first; after AccumulateFlow it includes everything upstream.
    std::vector<float> flow_;
    // The cell each one drains to, or kNone for the cells the flood started from.
    std::vector<int> receiver_;
    std::vector<int> order_;  // cells in drainage order, the sea first
    // 1 for cells on a chosen course.
    std::vector<char> river_;
    std::vector<int> upstreamCount_;
    // The river cell with the greatest flow draining into each cell, or kNone.
    std::vector<int> mainUpstream_;
    // Course positions in world units, equal to the cell centres where smoothing does not apply.
    std::vector<Point> pos_;
    // Water level at each cell, final only once SetWaterLevels has passed all its inflows.
    std::vector<float> level_;
};

}  // namespace

void MacroLandform::GenerateRivers(const MacroWorld& world) {
    std::vector<RiverSegment> built = RiverBuilder(world, cells_, seed_, version_).Build();
    segments_.insert(segments_.end(), built.begin(), built.end());
    // Both indexes store positions in segments_, so they must be rebuilt whenever that list
    // changes.
    IndexSegments();
}

void MacroLandform::IndexSegments() {
    // Runs before the early return below, so that an empty segment list also resets the fine
    // index.
    IndexSegmentsFinely();
    segmentsByTile_.clear();
    struct TileBox {
        int64_t x0, z0, x1, z1;
    };
    std::vector<TileBox> boxes(segments_.size());
    int64_t minX = 0, minZ = 0, maxX = -1, maxZ = -1;
    for (size_t i = 0; i < segments_.size(); ++i) {
        const RiverSegment& s = segments_[i];
        // Growing by 400 makes a tile's list complete for margins up to 400; a wider margin could
        // miss segments. The widest one GenerateLakes asks for is 205 + 60 = 265.
        const double grow = static_cast<double>(s.width) + 400.0;
        const WorldPosition lo = WorldPosition::FromWorldXZ(std::min(s.start.WorldX(), s.end.WorldX()) - grow,
                                                            std::min(s.start.WorldZ(), s.end.WorldZ()) - grow);
        const WorldPosition hi = WorldPosition::FromWorldXZ(std::max(s.start.WorldX(), s.end.WorldX()) + grow,
                                                            std::max(s.start.WorldZ(), s.end.WorldZ()) + grow);
        boxes[i] = {lo.tileX, lo.tileZ, hi.tileX, hi.tileZ};
        // The first segment sets the bounds, so the starting values do not stretch them.
        if (i == 0 || lo.tileX < minX) minX = lo.tileX;
        if (i == 0 || lo.tileZ < minZ) minZ = lo.tileZ;
        if (i == 0 || hi.tileX > maxX) maxX = hi.tileX;
        if (i == 0 || hi.tileZ > maxZ) maxZ = hi.tileZ;
    }
    if (segments_.empty()) return;
    // Lists are gathered on a dense grid of the tiles the boxes span (a
    // little more than the map), then moved into the index.
    const int64_t width = maxX - minX + 1;
    std::vector<std::vector<uint64_t>> grid(static_cast<size_t>(width * (maxZ - minZ + 1)));
    for (size_t i = 0; i < segments_.size(); ++i) {
        const TileBox& b = boxes[i];
        for (int64_t tz = b.z0; tz <= b.z1; ++tz) {
            // Segments are added in index order, so each tile's list is ascending.
            for (int64_t tx = b.x0; tx <= b.x1; ++tx) grid[static_cast<size_t>((tz - minZ) * width + (tx - minX))].push_back(i);
        }
    }
    for (int64_t tz = minZ; tz <= maxZ; ++tz) {
        for (int64_t tx = minX; tx <= maxX; ++tx) {
            auto& list = grid[static_cast<size_t>((tz - minZ) * width + (tx - minX))];
            // Tiles without segments get no entry, which is why SegmentsInTile can answer null.
            if (!list.empty()) segmentsByTile_.emplace(TileCoord{tx, tz}, std::move(list));
        }
    }
}

void MacroLandform::IndexSegmentsFinely() {
    // With no segments the grid keeps zero columns and rows, so RiverLevelAt returns before it
    // reads any list.
    cellX0_ = cellZ0_ = cellColumns_ = cellRows_ = 0;
    fineStart_.assign(1, 0);
    fineSegments_.clear();
    if (segments_.empty()) return;
    // Cell c spans world [32c - 64, 32c - 32] on its axis. A unit of slack
    // keeps rounding of the boxes on the safe side.
    auto cell = [](double world) { return static_cast<int64_t>(std::floor((world + 64.0) / 32.0)); };
    struct CellBox {
        int64_t x0, z0, x1, z1;
    };
    std::vector<CellBox> boxes(segments_.size());
    for (size_t i = 0; i < segments_.size(); ++i) {
        const RiverSegment& s = segments_[i];
        const double reach = static_cast<double>(s.width) + static_cast<double>(kFineRiverMargin) + 1.0;
        boxes[i] = {cell(std::min(s.start.WorldX(), s.end.WorldX()) - reach),
                    cell(std::min(s.start.WorldZ(), s.end.WorldZ()) - reach),
                    cell(std::max(s.start.WorldX(), s.end.WorldX()) + reach),
                    cell(std::max(s.start.WorldZ(), s.end.WorldZ()) + reach)};
        const CellBox& b = boxes[i];
        // During this loop cellColumns_ and cellRows_ hold the largest cell index seen. They
        // become counts only afterwards: cells -3 to 4 make 8 columns.
        cellX0_ = i == 0 ? b.x0 : std::min(cellX0_, b.x0);
        cellZ0_ = i == 0 ? b.z0 : std::min(cellZ0_, b.z0);
        cellColumns_ = i == 0 ? b.x1 : std::max(cellColumns_, b.x1);
        cellRows_ = i == 0 ? b.z1 : std::max(cellRows_, b.z1);
    }
    cellColumns_ = cellColumns_ - cellX0_ + 1;
    cellRows_ = cellRows_ - cellZ0_ + 1;
    // Two passes: count each cell's entries, then fill them in segment order.
    const size_t cells = static_cast<size_t>(cellColumns_ * cellRows_);
    // Counts go one slot to the right, so the running sum turns them into starts: counts 2, 0 and
    // 3 give 0, 2, 2 and 5.
    fineStart_.assign(cells + 1, 0);
    auto forEachCell = [&](const CellBox& b, auto visit) {
        for (int64_t z = b.z0; z <= b.z1; ++z) {
            for (int64_t x = b.x0; x <= b.x1; ++x) {
                visit(static_cast<size_t>((z - cellZ0_) * cellColumns_ + (x - cellX0_)));
            }
        }
    };
    for (const CellBox& b : boxes) forEachCell(b, [&](size_t k) { ++fineStart_[k + 1]; });
    for (size_t k = 0; k < cells; ++k) fineStart_[k + 1] += fineStart_[k];
    fineSegments_.resize(fineStart_[cells]);
    // One write position per cell, starting at the beginning of its list; fineStart_ itself must
    // stay unchanged for the queries.
    std::vector<uint32_t> fill(fineStart_.begin(), fineStart_.end() - 1);
    for (size_t i = 0; i < boxes.size(); ++i) {
        forEachCell(boxes[i], [&](size_t k) { fineSegments_[fill[k]++] = static_cast<uint32_t>(i); });
    }
}

void MacroLandform::CarveRivers(std::vector<float>& heights, unsigned threads) const {
    // Each segment lowers the samples near it to its bed with min(), which
    // does not depend on order, so bands of rows are carved in parallel.
    //
    // A segment's bed rises 0.15 per unit away from it, so beyond some
    // distance it lies above every sample it could touch. That distance is
    // taken from the highest sample around the segment (block maxima taken
    // before carving, which only lowers), and only samples within it are
    // visited; the result is what visiting the whole rectangle would give.
    constexpr int kBlock = 32;
    constexpr int kBlocks = kMacroSamples / kBlock;
    // Starts below any real height, so the first sample of a block replaces it.
    std::vector<float> blockMax(static_cast<size_t>(kBlocks) * kBlocks, -1e30f);
    for (int r = 0; r < kMacroSamples; ++r) {
        const float* row = heights.data() + static_cast<size_t>(r) * kMacroSamples;
        float* maxRow = blockMax.data() + static_cast<size_t>(r / kBlock) * kBlocks;
        for (int c = 0; c < kMacroSamples; ++c) maxRow[c / kBlock] = std::max(maxRow[c / kBlock], row[c]);
    }

    struct Reach {
        int c0, c1, r0, r1;  // the segment's rectangle, clamped to the map
        double radius;       // no bed within the rectangle is lower beyond this distance
    };
    // Inverse of GridWorld, cut toward zero, so callers widen or clamp the result before using it.
    auto gridIndex = [](double world) { return static_cast<int>(std::trunc(world / kMacroSampleSpacing + 1023.5)); };
    std::vector<Reach> reaches(segments_.size());
    std::vector<std::vector<uint32_t>> byBlockRow(kBlocks);
    for (size_t i = 0; i < segments_.size(); ++i) {
        const RiverSegment& s = segments_[i];
        // The bed lies 2 below the water, so this is the deepest the segment can cut.
        const double lowest = static_cast<double>(std::min(s.start.localY, s.end.localY)) - 2.0;
        // A level of 10 gives 400 plus the width. At that distance the bed has climbed to about
        // 70, and samples outside the rectangle are left alone however high they are.
        const double reach = (70.0 - std::min(s.start.localY, s.end.localY)) / 0.15 + s.width;
        const double minX = std::min(s.start.WorldX(), s.end.WorldX());
        const double maxX = std::max(s.start.WorldX(), s.end.WorldX());
        const double minZ = std::min(s.start.WorldZ(), s.end.WorldZ());
        const double maxZ = std::max(s.start.WorldZ(), s.end.WorldZ());
        Reach& rc = reaches[i];
        rc.c0 = std::clamp(gridIndex(minX - reach), 0, 2047);
        rc.c1 = std::clamp(gridIndex(maxX + reach) + 1, 0, 2047);
        rc.r0 = std::clamp(gridIndex(minZ - reach), 0, 2047);
        rc.r1 = std::clamp(gridIndex(maxZ + reach) + 1, 0, 2047);
        // Highest ground of all blocks the rectangle touches. With 40 here, a lowest bed of 8 and
        // width 18, the radius below is 32 / 0.15 + 6 + 1, about 220.
        float highest = -1e30f;
        for (int br = rc.r0 / kBlock; br <= rc.r1 / kBlock; ++br) {
            for (int bc = rc.c0 / kBlock; bc <= rc.c1 / kBlock; ++bc) {
                highest = std::max(highest, blockMax[static_cast<size_t>(br) * kBlocks + bc]);
            }
        }
        // One unit of slack keeps rounding on the safe side.
        rc.radius = std::max((static_cast<double>(highest) - lowest) / 0.15, 0.0) + (s.width - 12.0) + 1.0;
        // A segment is listed in each band of rows it touches, and each band then carves only its
        // own part.
        for (int b = rc.r0 / kBlock; b <= rc.r1 / kBlock; ++b) byBlockRow[b].push_back(static_cast<uint32_t>(i));
    }

    // A band writes only its own 32 rows and merely reads the shared lists, so bands can run at
    // the same time without locks.
    ParallelRows(kBlocks, threads, [&](int band) {
        const int bandR0 = band * kBlock;
        const int bandR1 = bandR0 + kBlock - 1;
        for (const uint32_t i : byBlockRow[band]) {
            const RiverSegment& s = segments_[i];
            const Reach& rc = reaches[i];
            const double a = s.start.localY;
            const double b = s.end.localY;
            const double w = s.width;
            const double ax = s.start.WorldX();
            const double az = s.start.WorldZ();
            const double dx = s.end.WorldX() - ax;
            const double dz = s.end.WorldZ() - az;
            const double len2 = dx * dx + dz * dz;
            const double minX = std::min(ax, ax + dx);
            const double maxX = std::max(ax, ax + dx);
            const double minZ = std::min(az, az + dz);
            const double maxZ = std::max(az, az + dz);
            for (int r = std::max(rc.r0, bandR0); r <= std::min(rc.r1, bandR1); ++r) {
                const double pz = GridWorld(r);
                // Distance in z from the row to the segment's box, 0 when the row crosses it.
                const double off = pz < minZ ? minZ - pz : (pz > maxZ ? pz - maxZ : 0.0);
                if (off > rc.radius) continue;
                // By Pythagoras, the columns a circle of that radius still covers on this row:
                // radius 50 and off 30 leave 40 to each side.
                const double half = std::sqrt(rc.radius * rc.radius - off * off);
                // The extra column on each side makes up for the truncation in gridIndex.
                const int c0 = std::max(rc.c0, gridIndex(minX - half) - 1);
                const int c1 = std::min(rc.c1, gridIndex(maxX + half) + 1);
                float* row = heights.data() + static_cast<size_t>(r) * kMacroSamples;
                for (int c = c0; c <= c1; ++c) {
                    const double px = GridWorld(c);
                    const double t = len2 > 0.0 ? std::clamp(((px - ax) * dx + (pz - az) * dz) / len2, 0.0, 1.0) : 0.0;
                    const double ex = px - ax - t * dx;
                    const double ez = pz - az - t * dz;
                    const double d = std::sqrt(ex * ex + ez * ez);
                    // The bed is flat out to w - 12 from the centre line and then rises. With
                    // level 10 and w = 20 it is 8 out to 8 units, 9.8 at the bank and 11 at 28
                    // units.
                    const double bed = a + (b - a) * t - 2.0 + std::max(d - (w - 12.0), 0.0) * 0.15;
                    if (bed < static_cast<double>(row[c])) row[c] = static_cast<float>(bed);
                }
            }
        }
    });
}

void MacroLandform::GenerateLakes(const MacroWorld& world, std::vector<float>& heights) {
    // A possible lake site; score is how far the surrounding ring lies above the centre on
    // average.
    struct Candidate {
        double score;
        WorldPosition centre;
        float radius;
        float level;
    };
    std::vector<Candidate> candidates;
    // Each draw depends only on n and the seed, so the same world gets the same sites.
    for (uint64_t n = 0; n < 2200; ++n) {
        const uint64_t h0 = HashMix64(n ^ seed_ ^ kTagLakes);
        const double x = (2.0 * UnitFromHash(HashMix64(h0)) - 1.0) * 6500.0;
        const double z = (2.0 * UnitFromHash(HashMix64(h0 ^ 0x13)) - 1.0) * 6500.0;
        const float r = static_cast<float>(UnitFromHash(HashMix64(h0 ^ 0x15)) * 120.0 + 85.0);
        const WorldPosition centre = WorldPosition::FromWorldXZ(x, z);
        const float g = world.SampleHeight(centre);
        // Cheap tests come before the ring. The river margin of r + 60 is always above
        // kFineRiverMargin, so this needs the tile lists that GenerateRivers built.
        if (CellAt(centre).land < 0.999f || g < 5.0f || HasWater(RiverLevelAt(centre, r + 60.0f))) continue;
        double sum = 0.0;
        float low = 100.0f;
        bool inland = true;
        // Twelve points, 30 degrees apart, at 1.3 times the radius. This is just outside the
        // widest shore, which reaches 1.29 times the radius.
        for (int i = 0; i < 12; ++i) {
            const double a = i * 2.0 * M_PI / 12.0;
            const WorldPosition ring =
                WorldPosition::FromWorldXZ(x + 1.3 * r * std::cos(a), z + 1.3 * r * std::sin(a));
            if (!(CellAt(ring).land > 0.999f)) {
                inland = false;
                break;
            }
            const float rh = world.SampleHeight(ring);
            sum += rh;
            low = std::min(low, rh);
        }
        if (!inland) continue;
        const double avg = sum / 12.0;
        // Accepts hollows: the ring must average at least 1 above the centre, and no ring point
        // may lie more than 3 below it. A centre at 10 with average 12 and lowest point 8 scores 2
        // and gets level 9.
        if (avg >= static_cast<double>(g) + 1.0 && low >= g - 3.0f) {
            candidates.push_back({avg - g, centre, r, std::max(g - 1.0f, 1.0f)});
        }
    }
    // The deepest hollows come first, and equal scores keep their draw order.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.score > b.score; });

    for (const Candidate& cand : candidates) {
        if (static_cast<int>(lakes_.size()) >= kMaxLakes) break;
        bool crowded = false;
        for (const LandformLake& lake : lakes_) {
            // Shores reach about 264 at most, so lakes spaced like this cannot overlap.
            if (WorldPosition::PlanarDistance(lake.centre, cand.centre) <= kLakeSpacing) {
                crowded = true;
                break;
            }
        }
        if (crowded) continue;
        LandformLake lake;
        lake.centre = cand.centre;
        lake.level = cand.level;
        // Seed and tile choose the phase, so lakes differ in outline but come out the same on
        // every build.
        const double v = 6.28 * UnitFromHash(HashMix64(TileHash(seed_, cand.centre.Tile())));
        lake.shore.resize(48);
        for (int i = 0; i < 48; ++i) {
            // Waves of 3, 5 and 9 whole turns close the outline without a step. Together they keep
            // the shore between 0.71 and 1.29 times the radius.
            const double u = i * 2.0 * M_PI / 48.0;
            lake.shore[i] = static_cast<float>(cand.radius * (1.0 + 0.16 * std::sin(3.0 * u + v) +
                                                              0.09 * std::sin(5.0 * u - v) + 0.04 * std::sin(9.0 * u + v)));
        }
        lakes_.push_back(std::move(lake));
    }

    // Adds a small lake at the source of the first river if it lies high enough and well inland.
    // It comes on top of kMaxLakes and skips the spacing test.
    if (!segments_.empty() && segments_.front().start.localY > 4.0f && CellAt(segments_.front().start).land > 0.999f) {
        LandformLake head;
        head.centre = segments_.front().start;
        // localY of the segment start holds a water level, so it is cleared here, and the lake's
        // level is read from the segment instead.
        head.centre.localY = 0.0f;
        head.level = segments_.front().start.localY;
        head.shore.resize(48);
        for (int i = 0; i < 48; ++i) {
            const double u = i * 2.0 * M_PI / 48.0;
            head.shore[i] = static_cast<float>(55.0 + 8.0 * std::sin(3.0 * u));
        }
        // Added last, so LakeLevelAt prefers an earlier lake where both hold a position.
        lakes_.push_back(std::move(head));
    }

    // Lowers the ground under every lake, the one at the source included. All ground sampling for
    // choosing sites is finished before this loop changes heights.
    for (const LandformLake& lake : lakes_) {
        const double x = lake.centre.WorldX();
        const double z = lake.centre.WorldZ();
        const int cc = static_cast<int>(std::trunc(2047.0 * (0.5 + x / 16384.0)));
        const int cr = static_cast<int>(std::trunc(2047.0 * (0.5 + z / 16384.0)));
        // Visits a window of 45 samples to each side of the centre, clipped to the map.
        for (int r = std::max(cr - 45, 0); r <= std::min(cr + 45, 2047); ++r) {
            for (int c = std::max(cc - 45, 0); c <= std::min(cc + 45, 2047); ++c) {
                const double dx = GridWorld(c) - x;
                const double dz = GridWorld(r) - z;
                const double d = std::hypot(dx, dz);
                const double R = ProfileRadius(lake.shore, std::atan2(dz, dx));
                if (d > R + 100.0) continue;
                // Full strength out to the shore, then fading to nothing 100 units beyond it.
                const double s = SmoothStep01(std::clamp((R + 100.0 - d) / 100.0, 0.0, 1.0));
                // The floor lies 3 below the water and starts to rise 24 units inside the shore.
                // At level 9 it is 6 in the middle and 9.12 at the shore, so the ground meets the
                // water there.
                const double target = std::max(d - (R - 24.0), 0.0) * 0.13 + lake.level - 3.0;
                float& height = heights[static_cast<size_t>(r) * kMacroSamples + c];
                const double h = height;
                // min keeps ground that is already below the target, so lakes only lower the map.
                // Height 12 with target 10 and s = 0.5 becomes 11.
                height = static_cast<float>(h + (std::min(target, h) - h) * s);
            }
        }
    }
}

}  // namespace vantrel
