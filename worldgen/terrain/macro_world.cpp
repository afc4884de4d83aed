/*
 * Fills a square height grid from noise and an island mask, then edits it in place: rivers, lakes
 * and seabed during construction, settlement and dungeon ground afterwards. Each step starts from
 * the heights the previous one left, so their order is part of the result. The row loops can run
 * in parallel because a row's job writes only that row. Both site steps also keep the site world
 * they were given, which lets SampleHeight return an exact plateau on fully cleared ground and
 * interpolate the grid elsewhere.
 */
#include "worldgen/terrain/macro_world.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "core/progress/generation_progress.h"
#include "core/world/terrain_revision.h"
#include "worldgen/terrain/parallel_rows.h"
#include "worldgen/terrain/value_noise.h"

namespace vantrel {
namespace {

constexpr const char* kTerrainStage = "Generating terrain";
constexpr double kTerrainFrom = 0.02;
constexpr double kTerrainTo = 0.28;

// World coordinate of sample index i (row or column).
double SampleWorld(int i) { return (static_cast<double>(i) / 2047.0 - 0.5) * kMacroMapSize; }

}  // namespace

std::optional<MacroMapCoord> MacroMapUV(const WorldPosition& p) {
    WorldPosition q = p;
    if (!q.Normalize()) return std::nullopt;
    // A coarse reject by tile number; the test on u and v below sets the exact edge.
    if (q.tileX < -65 || q.tileX > 65 || q.tileZ < -65 || q.tileZ > 65) return std::nullopt;
    const double u = q.WorldX() / kMacroMapSize + 0.5;
    const double v = q.WorldZ() / kMacroMapSize + 0.5;
    // Written as a negated conjunction so that a NaN coordinate is rejected too. World x 0 gives u
    // = 0.5, and x 4096 gives 0.75.
    if (!(u >= 0.0 && u <= 1.0 && v >= 0.0 && v <= 1.0)) return std::nullopt;
    return MacroMapCoord{u, v};
}

MacroWorld::MacroWorld(uint64_t seed, int32_t version, bool noTerrain, unsigned threads)
    : noTerrain_(noTerrain), seed_(seed), version_(version), threads_(threads),
      heights_(static_cast<size_t>(kMacroSamples) * kMacroSamples, 0.0f) {
    // Returns before the version check, so a world without terrain accepts any version number.
    if (noTerrain_) return;
    // Must come before Generate, which hands this half-built world to the river and lake steps:
    // answers cached for an earlier world must not be taken for this one's.
    InvalidateHeightCaches();
    if (version_ < 1 || version_ > 5) throw std::invalid_argument("Unsupported macro world version");
    Generate(threads);
}

MacroWorld::~MacroWorld() = default;

void MacroWorld::Generate(unsigned threads) {
    if (version_ >= 2) landform_ = std::make_unique<MacroLandform>(seed_, version_);
    // IsWaterOrShore derives the same salt for worlds without a landform. Change both together, or
    // its coast will no longer match these heights.
    const uint64_t coastSalt = HashMix64(seed_ ^ kTagCoast001);
    const uint64_t hillSalt = HashMix64(seed_ ^ kTagHills001);
    const MacroLandform* landform = landform_.get();

    // The noise and mask runs are created inside the row job, so threads share no sampling state.
    auto baseRow = [&](int r) {
        const double z = 2.0 * r / 2047.0 - 1.0;
        float* row = heights_.data() + static_cast<size_t>(r) * kMacroSamples;
        ValueNoiseRun bumps(hillSalt ^ 0x1c8ull);
        ValueNoiseRun hills(hillSalt);
        IslandMaskRun island(coastSalt);
        for (int c = 0; c < kMacroSamples; ++c) {
            const double x = 2.0 * c / 2047.0 - 1.0;
            const double q1 = bumps.Sample(64.0 * x + 11.0, 64.0 * z + 13.0);
            const double q2 = hills.Sample(5.0 * x + 11.0, 5.0 * z + 13.0);
            const double a = (26.0 * q2 + 30.0) + 12.0 * q1;
            const double mask = landform != nullptr ? static_cast<double>(landform->MaskAt(x, z)) : island.Sample(x, z);
            // The mask blends between open-sea depth and land. With both noises at 0, a is 30:
            // mask 1 keeps 30, mask 0.5 gives 38 x 0.5 - 8 = 11, and mask 0 gives -8, the same as
            // kOffMapHeight.
            row[c] = static_cast<float>((a + 8.0) * mask - 8.0);
        }
    };
    // Progress goes out every 64 rows, on this thread, in the same sequence
    // whatever the thread count.
    int nextReport = 0;
    auto progress = [&](int finished) {
        // Catches up when several rows finish between calls: after the report for 0, finished =
        // 130 sends 64 and 128. The loop ends at 1984, leaving the full count to the report at the
        // end of Generate.
        while (nextReport < kMacroSamples && nextReport <= finished) {
            ReportGenerationProgress(kTerrainStage, static_cast<uint64_t>(nextReport), kMacroSamples, kTerrainFrom,
                                     kTerrainTo);
            nextReport += 64;
        }
    };
    progress(0);
    ParallelRows(kMacroSamples, threads, baseRow, progress);

    if (landform_) {
        // Rivers are laid out on the uncarved map, while lakes, from version 3, get the map with
        // the river beds already cut.
        landform_->GenerateRivers(*this);
        landform_->CarveRivers(heights_, threads);
        if (version_ >= 3) landform_->GenerateLakes(*this, heights_);
    }

    if (version_ >= 4) {
        auto seabedRow = [&](int r) {
            const double wz = SampleWorld(r);
            float* row = heights_.data() + static_cast<size_t>(r) * kMacroSamples;
            ValueNoiseRun seabed(seed_ ^ kTagSeabed);
            ValueNoiseRun ridge(seed_ ^ kTagRidge);
            ValueNoiseRun pocket(seed_ ^ kTagPocket);
            for (int c = 0; c < kMacroSamples; ++c) {
                const float h = row[c];
                if (!(h < -3.0f)) continue;
                const double wx = SampleWorld(c);
                if (landform != nullptr) {
                    const WorldPosition p = WorldPosition::FromWorldXZ(wx, wz);
                    // Samples where the landform reports river or lake water keep their height, so
                    // the relief does not disturb those beds.
                    if (HasWater(landform->RiverLevelAt(p, 24.0f))) continue;
                    if (HasWater(landform->LakeLevelAt(p, 24.0f))) continue;
                }
                // Fades the relief in with depth so that no step appears at -3: k is 0 at -3, 0.5
                // at -5.5, and 1 from -8 down.
                const double w = std::clamp((-3.0 - static_cast<double>(h)) / 5.0, 0.0, 1.0);
                const double k = w * w * (3.0 - 2.0 * w);
                const double A = seabed.Sample(wx / 220.0, wz / 220.0);
                const double B = ridge.Sample(wx / 95.0, wz / 95.0);
                const double C = pocket.Sample(wx / 48.0, wz / 48.0);
                // The ridge term is largest where B crosses zero, which draws crests along those
                // lines. With all three noises at 0 the offset is -1, so a sample at -8 drops to
                // -9.
                row[c] = h + static_cast<float>((5.0 * A - 3.5 + 2.5 * (1.0 - std::fabs(B)) + 1.25 * C) * k);
            }
        };
        ParallelRows(kMacroSamples, threads, seabedRow);
    }
    ReportGenerationProgress(kTerrainStage, kMacroSamples, kMacroSamples, kTerrainFrom, kTerrainTo);
}

// Dungeons are asked before settlements, so a dungeon's height wins where both fully clear the
// ground. A partial weight falls through to the grid, which already holds the blended heights.
float MacroWorld::SampleHeight(const WorldPosition& p) const {
    if (dungeons_) {
        float siteHeight = 0.0f;
        if (dungeons_->ClearingWeight(p, &siteHeight) == 1.0f) return siteHeight;
    }
    if (settlements_) {
        float plateau = 0.0f;
        if (settlements_->ClearingWeight(p, &plateau) == 1.0f) return plateau;
    }
    const std::optional<MacroMapCoord> uv = MacroMapUV(p);
    if (!uv) return kOffMapHeight;
    const double gx = uv->u * 2047.0;
    const double gz = uv->v * 2047.0;
    // Capping the cell at 2046 keeps a + 1 inside the row. At u = 1, gx is 2047, so a = 2046 and
    // tx = 1, which yields the last sample exactly.
    const int a = std::min(static_cast<int>(gx), 2046);
    const int b = std::min(static_cast<int>(gz), 2046);
    const double tx = gx - a;
    const double tz = gz - b;
    const float* r0 = heights_.data() + static_cast<size_t>(b) * kMacroSamples;
    const float* r1 = r0 + kMacroSamples;
    const double h0 = static_cast<double>(r0[a]) * (1.0 - tx) + static_cast<double>(r0[a + 1]) * tx;
    const double h1 = static_cast<double>(r1[a]) * (1.0 - tx) + static_cast<double>(r1[a + 1]) * tx;
    return static_cast<float>(h0 * (1.0 - tz) + h1 * tz);
}

void MacroWorld::ShapeForSettlements(std::shared_ptr<const SettlementTerrain> settlements) {
    // Installing is one-time because shaping overwrites the heights; a second pass would start
    // from ground already shaped.
    if (settlements_ || !settlements) return;
    constexpr const char* kStage = "Preparing settlement terrain";
    // Every sample is reshaped on its own, so rows run in parallel; progress
    // goes out every 64 rows, on this thread, in the same sequence whatever
    // the thread count.
    int nextReport = 0;
    auto progress = [&](int finished) {
        while (nextReport < kMacroSamples && nextReport <= finished) {
            ReportGenerationProgress(kStage, static_cast<uint64_t>(nextReport), kMacroSamples, 0.60, 0.74);
            nextReport += 64;
        }
    };
    progress(0);
    ParallelRows(
        kMacroSamples, threads_,
        [&](int r) {
            const double z = SampleWorld(r);
            float* row = heights_.data() + static_cast<size_t>(r) * kMacroSamples;
            // Sixteen samples share a tile and most tiles hold no settlement:
            // one question per tile instead of a look-up per sample.
            TileCoord tile{};
            bool shaped = false;
            for (int c = 0; c < kMacroSamples; ++c) {
                const WorldPosition p = WorldPosition::FromWorldXZ(SampleWorld(c), z);
                // The c == 0 test forces a query for the first sample, whose tile could equal the
                // default value of tile.
                if (c == 0 || p.Tile() != tile) {
                    tile = p.Tile();
                    shaped = settlements->ShapesTile(tile);
                }
                if (shaped) row[c] = settlements->ShapedHeightAt(p, row[c]);
            }
        },
        progress);
    ReportGenerationProgress(kStage, kMacroSamples, kMacroSamples, 0.60, 0.74);
    // Moved only after the rows are done, since the row job uses this pointer by reference.
    settlements_ = std::move(settlements);
    InvalidateHeightCaches();
}

void MacroWorld::LevelForDungeons(std::shared_ptr<const DungeonTerrain> dungeons,
                                  const std::vector<WorldPosition>& sites, double reach) {
    if (dungeons_ || !dungeons) return;
    // Truncates to the sample at or below a coordinate and clamps to the grid: world 0 maps to
    // 1023.5 and so to 1023.
    auto index = [](double world) {
        return std::clamp(static_cast<int>((world / kMacroMapSize + 0.5) * 2047.0), 0, 2047);
    };
    for (const WorldPosition& site : sites) {
        const double X = site.WorldX();
        const double Z = site.WorldZ();
        // One extra sample on each side makes up for the truncation. For X = 0 and reach 40, the
        // columns run from 1017 to 1029.
        const int r0 = std::max(index(Z - reach) - 1, 0);
        const int r1 = std::min(index(Z + reach) + 1, 2047);
        const int c0 = std::max(index(X - reach) - 1, 0);
        const int c1 = std::min(index(X + reach) + 1, 2047);
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) {
                float s = 0.0f;
                const float w = dungeons->ClearingWeight(WorldPosition::FromWorldXZ(SampleWorld(c), SampleWorld(r)), &s);
                float& h = heights_[static_cast<size_t>(r) * kMacroSamples + c];
                // Weight 0 leaves the sample alone and weight 1 moves it to the site height. From
                // h = 10 towards s = 20, weight 0.25 gives 12.5.
                h = h + (s - h) * w;
            }
        }
    }
    dungeons_ = std::move(dungeons);
    InvalidateHeightCaches();
}

}  // namespace vantrel
