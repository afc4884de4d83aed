// Water levels and the shore test of a MacroWorld.
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "core/world/terrain_revision.h"
#include "worldgen/terrain/macro_world.h"
#include "worldgen/terrain/value_noise.h"

namespace vantrel {
namespace {

constexpr size_t kShoreCacheLimit = 65536;

// Answers of the bank-band search by 2-unit cell, for one world state. The
// identity includes the terrain revision, so a later world built at a reused
// address (or reshaped heights) never inherits stale answers.
struct ShoreCache {
    // This pointer and the two site pointers are only compared for identity; the cache owns none
    // of them.
    const MacroWorld* world = nullptr;
    uint64_t seed = 0;
    const void* settlements = nullptr;
    const void* dungeons = nullptr;
    uint64_t revision = 0;
    bool filled = false;
    std::unordered_map<TileCoord, bool, TileCoordHasher> entries;
};

// One cache per thread lets concurrent queries fill it without a lock.
thread_local ShoreCache tShoreCache;

}  // namespace

float MacroWorld::WaterLevel(const WorldPosition& p) const {
    if (noTerrain_) return kNoWater;
    if (!landform_) return kSeaLevel;
    return std::max({kSeaLevel, landform_->RiverLevelAt(p, 0.0f), landform_->LakeLevelAt(p, 0.0f)});
}

bool MacroWorld::IsWaterOrShore(const WorldPosition& p) const {
    if (noTerrain_) return false;
    // Ground fully cleared for a dungeon counts as dry before any height or water level is
    // compared.
    if (dungeons_ && dungeons_->ClearingWeight(p, nullptr) == 1.0f) return false;
    if (!settlements_) {
        // During the civilisation layout only the coarse coast counts.
        const std::optional<MacroMapCoord> uv = MacroMapUV(p);
        if (!uv) return true;
        const double x = 2.0 * uv->u - 1.0;
        const double z = 2.0 * uv->v - 1.0;
        if (landform_) return landform_->MaskAt(x, z) < 0.999f;
        return IslandMask(HashMix64(seed_ ^ kTagCoast001), x, z) < 1.0;
    }
    const float level = WaterLevel(p);
    const float ground = GroundHeight(p, nullptr);
    if (ground <= level) return true;
    // Only ground up to 3.5 above the water goes on to the search. With level 0, ground at 2 is
    // searched for nearby water and ground at 4 is not.
    if (ground > level + 3.5f) return false;

    WorldPosition q = p;
    if (!q.Normalize()) return false;
    ShoreCache& cache = tShoreCache;
    const uint64_t revision = TerrainRevision();
    // A mismatch in any part drops all entries, so answers from two world states are never mixed.
    if (!cache.filled || cache.world != this || cache.seed != seed_ || cache.settlements != settlements_.get() ||
        cache.dungeons != dungeons_.get() || cache.revision != revision) {
        cache.entries.clear();
        cache.world = this;
        cache.seed = seed_;
        cache.settlements = settlements_.get();
        cache.dungeons = dungeons_.get();
        cache.revision = revision;
        cache.filled = true;
    }
    const double fx = std::floor(static_cast<double>(q.localX) * 0.5);
    const double fz = std::floor(static_cast<double>(q.localZ) * 0.5);
    // Each tile spans 64 cells, which makes keys unique across tiles. Local x 5.3 in tile 1 gives
    // fx = 2 and key 66, and the cell's centre is at local 5.
    const TileCoord key{static_cast<int64_t>(fx) + q.tileX * 64, static_cast<int64_t>(fz) + q.tileZ * 64};
    if (const auto it = cache.entries.find(key); it != cache.entries.end()) return it->second;

    WorldPosition centre = q;
    centre.localX = static_cast<float>((fx + 0.5) * 2.0);
    centre.localZ = static_cast<float>((fz + 0.5) * 2.0);
    bool answer = false;
    // Probes eight directions on each of three rings around the cell centre, nearest ring first,
    // and stops at the first hit.
    for (float radius : {8.0f, 16.0f, 24.0f}) {
        for (int i = 0; i < 8 && !answer; ++i) {
            WorldPosition probe = centre;
            const float angle = static_cast<float>(i) * 0.7853982f;
            if (!probe.Offset({std::cos(angle) * radius, 0.0f, std::sin(angle) * radius})) continue;
            const float probeLevel = WaterLevel(probe);
            // A hit needs ground more than 0.25 below its own water, at a level within 1 of the
            // level at p. This keeps water at a clearly different height, such as a river well
            // below, from making this ground a bank.
            if (GroundHeight(probe, nullptr) < probeLevel - 0.25f && std::fabs(probeLevel - level) < 1.0f) {
                answer = true;
            }
        }
        if (answer) break;
    }
    // Checked before the insert, so the map can reach one entry above the limit before it is
    // emptied.
    if (cache.entries.size() > kShoreCacheLimit) cache.entries.clear();
    cache.entries[key] = answer;
    return answer;
}

bool MacroWorld::IsDryLand(const WorldPosition& p) const {
    if (!MacroMapUV(p)) return false;
    if (landform_ && (HasWater(landform_->RiverLevelAt(p, 18.0f)) || HasWater(landform_->LakeLevelAt(p, 18.0f)))) {
        return false;
    }
    // From version 3 on the shore test is skipped, and the ground height alone decides once rivers
    // and lakes are ruled out.
    if ((version_ == 1 || version_ == 2) && IsWaterOrShore(p)) return false;
    return GroundHeight(p, nullptr) > -2.0f;
}

}  // namespace vantrel
