#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/math/tile_coord.h"
#include "core/math/world_position.h"

namespace vantrel {

class MacroWorld;

// Water conventions: one sea level everywhere; kNoWater where a query finds
// none. Callers test a level with HasWater rather than comparing to kNoWater.
inline constexpr float kSeaLevel = -2.5f;
inline constexpr float kNoWater = -1e9f;
inline bool HasWater(float level) { return level > -1e8f; }

// One cell of the landform grid.
struct LandformCell {
    float land = 0.0f;         // 0..1; 0.2 and above is land
    float temperature = 0.0f;  // climate temperature
    float rainfall = 0.0f;     // 0..1
    uint8_t climateClass = 0;  // 0 water, 1..9 land climates
    int32_t landmass = 0;      // 1.. for land cells, 0 for water
};

// A lake: a level and a wavy shore given as radii around its centre.
struct LandformLake {
    WorldPosition centre;
    float level = 0.0f;
    // Shore distance from the centre; entry k lies at angle -pi + 2 pi k / n
    // (atan2(dz, dx)). Never empty.
    std::vector<float> shore;
};

// A straight piece of river. The y of each end is the water level there;
// width is measured from the centre line to either bank.
struct RiverSegment {
    WorldPosition start;
    WorldPosition end;
    float width = 0.0f;
};

inline constexpr int kLandformSize = 129;  // cells per row and per column
inline constexpr int kLandformCellCount = kLandformSize * kLandformSize;
inline constexpr float kLandThreshold = 0.2f;

// Climate class of a cell from its stored values: 0 water, then by
// temperature (1 to 3) and by rainfall and warmth (4 to 9).
uint8_t ClimateClassOf(float land, float temperature, float rainfall);

// The coarse plan of a continent (macro versions 2 and up): where land is, its
// climate and landmasses, and the rivers and lakes built on the height map.
// Built once by its MacroWorld, read-only afterwards; any thread may query it.
class MacroLandform {
public:
    // Builds the cell grid and the landmasses from the seed and version alone.
    MacroLandform(uint64_t seed, int32_t version);

    uint64_t Seed() const { return seed_; }
    int32_t Version() const { return version_; }
    int32_t LandmassCount() const { return landmassCount_; }
    // 129 x 129 cells, index = row x 129 + column.
    const std::vector<LandformCell>& Cells() const { return cells_; }
    const LandformCell& Cell(int column, int row) const { return cells_[static_cast<size_t>(row * kLandformSize + column)]; }
    const std::vector<LandformLake>& Lakes() const { return lakes_; }
    const std::vector<RiverSegment>& RiverSegments() const { return segments_; }
    // Segment indices whose box grown by width + 400 touches each tile.
    const std::unordered_map<TileCoord, std::vector<uint64_t>, TileCoordHasher>& SegmentsByTile() const {
        return segmentsByTile_;
    }

    // The cell nearest to a position; edge cells off the map, cell (0, 0) for a
    // position that has no map coordinates. Never fails.
    const LandformCell& CellAt(const WorldPosition& p) const;
    // Bilinear land value at mask coordinates x, z in [-1, 1] (clamped).
    float MaskAt(double x, double z) const;

    // Level of the first lake (in list order) whose shore, widened by margin,
    // holds the position; kNoWater otherwise.
    float LakeLevelAt(const WorldPosition& p, float margin) const;
    // Highest river level among the segments of the position's own tile that
    // lie within width + margin; kNoWater otherwise. Margins up to
    // kFineRiverMargin read a finer index with the same answers.
    float RiverLevelAt(const WorldPosition& p, float margin) const;
    // The two halves of RiverLevelAt, for callers that walk many positions
    // of one tile: the tile's segment list (null when none is indexed), and
    // the level among a list for a normalised position in that tile.
    const std::vector<uint64_t>* SegmentsInTile(TileCoord tile) const;
    float RiverLevelAmong(const std::vector<uint64_t>& segments, const WorldPosition& p, float margin) const;

    // World-build passes, run once each by the MacroWorld constructor in this
    // order. `heights` is its 2048 x 2048 map.
    void GenerateRivers(const MacroWorld& world);
    void CarveRivers(std::vector<float>& heights, unsigned threads) const;
    void GenerateLakes(const MacroWorld& world, std::vector<float>& heights);

private:
    friend struct MacroLandformTestAccess;  // lets tests lay out rivers and lakes by hand

    void BuildCells();
    void NumberLandmasses();
    void IndexSegments();
    void IndexSegmentsFinely();

    uint64_t seed_;
    int32_t version_;
    std::vector<LandformLake> lakes_;
    int32_t landmassCount_ = 0;
    std::vector<LandformCell> cells_;
    std::vector<RiverSegment> segments_;
    std::unordered_map<TileCoord, std::vector<uint64_t>, TileCoordHasher> segmentsByTile_;

    // The segments that can lie within width + kFineRiverMargin of some point
    // of each 32-unit cell (4 x 4 cells a tile), over the cells the segments
    // reach: cell (cx, cz) counts from (cellX0_, cellZ0_), its list is
    // fineSegments_[fineStart_[k] .. fineStart_[k + 1]) with k = row-major
    // index. Every segment a query there can meet is listed, so the answers
    // are those of the tile lists.
    static constexpr float kFineRiverMargin = 24.0f;
    static constexpr int kFineCellsPerTile = 4;
    int64_t cellX0_ = 0;
    int64_t cellZ0_ = 0;
    int64_t cellColumns_ = 0;
    int64_t cellRows_ = 0;
    std::vector<uint32_t> fineStart_;
    std::vector<uint32_t> fineSegments_;
};

}  // namespace vantrel
