#pragma once

// One generated world shared by the settlement benchmarks: a version-5
// continent, its civilisation layout, and its settlement world laid out,
// shaped into the height map and finished. Built once per process (slow:
// seconds); the natural heights are kept for re-running the shaping pass.

#include <cstdint>
#include <memory>
#include <vector>

#include "sites/settlement/generation/settlement_ground_shaping.h"
#include "sites/settlement/generation/settlement_world_build.h"
#include "sites/settlement/settlement_world.h"
#include "worldgen/civilisation/world_sites.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel::bench {

inline constexpr uint64_t kSettlementBenchSeed = 0x5EED0F3A11CE5EEDull;

struct SettlementBenchWorld {
    std::unique_ptr<MacroWorld> macro;
    std::shared_ptr<const WorldSites> layout;
    std::vector<float> naturalHeights;
    std::shared_ptr<const SettlementWorld> settlements;
};

// The ground and roads a settlement world is finished with, as the world build passes them.
inline SettlementTerrainQueries TerrainQueriesOf(const MacroWorld& macro, const WorldSites& layout) {
    SettlementTerrainQueries terrain;
    terrain.groundHeight = [&macro, &layout](const WorldPosition& p) { return macro.GroundHeight(p, &layout); };
    terrain.roadKindAt = [&layout](const WorldPosition& p, bool paving, float radius) {
        return layout.RoadKindAt(p, paving, radius);
    };
    return terrain;
}

inline const SettlementBenchWorld& SharedSettlementBenchWorld() {
    static const SettlementBenchWorld world = [] {
        SettlementBenchWorld w;
        w.macro = std::make_unique<MacroWorld>(kSettlementBenchSeed, 5, false);
        w.layout = std::make_shared<const WorldSites>(*w.macro, CivilisationCounts{});
        w.naturalHeights = w.macro->Heights();
        w.settlements = BuildSettlementWorld(*w.macro, *w.layout);
        return w;
    }();
    return world;
}

}  // namespace vantrel::bench
