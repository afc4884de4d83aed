/*
 * Hands out shared civilisation layouts, building one only when no stored layout matches the
 * terrain's seed and version. The other overloads funnel into the one taking a builder, which does
 * the lookup, eviction and storing. Callers share ownership, so a layout dropped from the list
 * lives on while someone still holds it.
 */
#include <algorithm>
#include <memory>
#include <vector>

#include "core/progress/generation_progress.h"
#include "worldgen/civilisation/world_sites.h"

namespace vantrel {
namespace {

constexpr size_t kCachedLayouts = 4;

// The last layouts built, oldest first. Main thread only, so no lock.
std::vector<std::shared_ptr<const WorldSites>>& Cache() {
    static std::vector<std::shared_ptr<const WorldSites>> cache;
    return cache;
}

}  // namespace

std::shared_ptr<const WorldSites> AcquireWorldSites(const LayoutTerrain& terrain) {
    return AcquireWorldSites(terrain, [](const LayoutTerrain& world) {
        return std::make_shared<const WorldSites>(world, CivilisationCounts{20, 6});
    });
}

std::shared_ptr<const WorldSites> AcquireWorldSites(const LayoutTerrain& terrain, const WorldSitesBuilder& build) {
    // Terrainless worlds skip the list in both directions, so they never push out a real layout.
    if (!terrain.HasTerrain()) return build(terrain);
    auto& cache = Cache();
    for (const auto& entry : cache) {
        if (entry->seed == terrain.Seed() && entry->version == terrain.Version()) {
            ReportGenerationProgress("Reusing civilisation layout", 1, 1, 0.58, 0.58);
            return entry;
        }
    }
    // Built before the eviction, so a builder that throws leaves the list as it was.
    std::shared_ptr<const WorldSites> built = build(terrain);
    // First in, first out: a reused entry keeps its place.
    if (cache.size() >= kCachedLayouts) cache.erase(cache.begin());
    cache.push_back(built);
    return built;
}

std::shared_ptr<const WorldSites> AcquireWorldSites(const MacroWorld& world) {
    return AcquireWorldSites(MacroLayoutTerrain(world));
}

void ClearWorldSitesCache() { Cache().clear(); }

}  // namespace vantrel
