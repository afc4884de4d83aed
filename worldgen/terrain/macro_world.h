#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/math/tile_coord.h"
#include "core/math/world_position.h"
#include "worldgen/civilisation/site_terrain.h"
#include "worldgen/terrain/macro_landform.h"

namespace vantrel {

inline constexpr int kMacroSamples = 2048;          // samples per row and per column
inline constexpr double kMacroMapSize = 16384.0;    // units, centred on the origin
inline constexpr double kMacroSampleSpacing = 16384.0 / 2047.0;
inline constexpr float kOffMapHeight = -8.0f;       // open-sea depth, also off the map

// Map coordinates of a position: u = world x / 16384 + 0.5, v likewise on z.
struct MacroMapCoord {
    double u = 0.0;
    double v = 0.0;
};

// Map coordinates when the position lies on the map (both in [0, 1]).
std::optional<MacroMapCoord> MacroMapUV(const WorldPosition& p);

// The terrain of a whole continent: a 2048 x 2048 height map over world x and
// z in [-8192, 8192], built once per game from the seed and a macro version
// (1 to 5), with its landform (versions 2 and up) and, once the game has made
// them, the settlement and dungeon worlds that flatten ground under sites.
// After construction it is read without locks by any thread; only the two
// site shaping steps change heights, on the main thread before any worker
// runs, each followed by InvalidateHeightCaches.
class MacroWorld {
public:
    // Builds the height map, landform, rivers, lakes and seabed relief,
    // reporting "Generating terrain" from 0.02 to 0.28 on the calling thread.
    // Rows are computed on up to `threads` threads (0: one per core); the
    // result is the same for every thread count. Throws std::invalid_argument
    // "Unsupported macro world version" for a version outside 1..5 unless
    // noTerrain is set (then the map stays all zero); lets
    // GenerationCancelled through.
    MacroWorld(uint64_t seed, int32_t version, bool noTerrain, unsigned threads = 0);
    ~MacroWorld();
    MacroWorld(const MacroWorld&) = delete;
    MacroWorld& operator=(const MacroWorld&) = delete;

    bool NoTerrain() const { return noTerrain_; }
    uint64_t Seed() const { return seed_; }
    int32_t Version() const { return version_; }
    // Null for version 1 and for a world without terrain.
    const MacroLandform* Landform() const { return landform_.get(); }
    // Row-major, index = row x 2048 + column; row r at world z =
    // (r / 2047 - 0.5) x 16384, column c at world x likewise.
    const std::vector<float>& Heights() const { return heights_; }
    float HeightSample(int row, int column) const { return heights_[static_cast<size_t>(row) * kMacroSamples + column]; }

    const std::shared_ptr<const SettlementTerrain>& Settlements() const { return settlements_; }
    const std::shared_ptr<const DungeonTerrain>& Dungeons() const { return dungeons_; }

    // Installs the settlement world: every sample is reshaped through
    // SettlementTerrain::ShapedHeightAt (rows on as many threads as the
    // constructor was given; reporting "Preparing settlement terrain" from
    // 0.60 to 0.74 every 64 rows), then the world is stored and the height
    // caches invalidated. Does nothing when one is already installed.
    // On GenerationCancelled the world is not stored and the map stays partly
    // reshaped; the caller abandons the game.
    void ShapeForSettlements(std::shared_ptr<const SettlementTerrain> settlements);
    // Installs the dungeon world: samples within `reach` (clearing radius +
    // margin) of each site are blended toward the site height by its clearing
    // weight, site by site, then the world is stored and caches invalidated.
    // Does nothing when one is already installed.
    void LevelForDungeons(std::shared_ptr<const DungeonTerrain> dungeons, const std::vector<WorldPosition>& sites,
                          double reach);

    // Terrain height: a site's plateau where a built site fully clears the
    // ground, else the bilinear height map, -8 off the map.
    float SampleHeight(const WorldPosition& p) const;

    // Water surface height: sea level, or the highest river or lake level
    // above it; kNoWater on a world without terrain.
    float WaterLevel(const WorldPosition& p) const;
    // Under water or on the bank band near water (cached per thread in 2-unit
    // cells). Before the settlement world exists only the coarse coast counts.
    bool IsWaterOrShore(const WorldPosition& p) const;
    // On the map, away from rivers and lakes, and above -2.
    bool IsDryLand(const WorldPosition& p) const;

    // Ground queries on the 8-unit lattice: see terrain_queries.h. `context`
    // is the civilisation layout (road grading) or null.
    float GroundNodeHeight(const WorldPosition& node, const RoadGrading* context) const;
    float GroundHeight(const WorldPosition& p, const RoadGrading* context) const;
    float SlopeAt(const WorldPosition& p) const;
    int GroundClassAt(const WorldPosition& p) const;
    bool IsOpenGround(const WorldPosition& p) const;

private:
    void Generate(unsigned threads);

    bool noTerrain_;
    uint64_t seed_;
    int32_t version_;
    unsigned threads_;  // as given to the constructor: 0 is one per usable CPU
    std::unique_ptr<MacroLandform> landform_;
    std::vector<float> heights_;
    std::shared_ptr<const SettlementTerrain> settlements_;
    std::shared_ptr<const DungeonTerrain> dungeons_;
};

}  // namespace vantrel
