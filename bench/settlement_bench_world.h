#pragma once

// One generated world shared by the settlement benchmarks: a version-5
// continent, its civilisation layout, and its settlement world laid out,
// shaped into the height map and finished. Built once per process (slow:
// seconds); the natural heights are kept for re-running the shaping pass.

#include <cstdint>
#include <memory>
#include <vector>

#include "sites/settlement_ground_shaping.h"
#include "sites/settlement_world.h"
#include "sites/settlement_world_build.h"
#include "worldgen/macro_world.h"
#include "worldgen/world_sites.h"

namespace vantrel::bench {

inline constexpr uint64_t kSettlementBenchSeed = 0x5EED0F3A11CE5EEDull;

struct SettlementBenchWorld {
    std::unique_ptr<MacroWorld> macro;
    std::shared_ptr<const WorldSites> layout;
    std::vector<float> naturalHeights;
    SettlementWorldInput input;
    std::shared_ptr<const SettlementWorld> settlements;
};

// The generator's input from a civilisation layout.
inline SettlementWorldInput SettlementInputOf(const MacroWorld& macro, const WorldSites& layout) {
    SettlementWorldInput input = SettlementInputFrom(macro);
    for (const WorldSite& site : layout.sites) {
        SettlementSiteInput s;
        s.id = site.id;
        s.kind = static_cast<int32_t>(site.kind);
        s.position = site.position;
        s.ownerIndex = site.link;
        s.roadNode = site.anchor;
        s.factionIndex = site.region;
        s.name = site.name;
        s.waterfrontSide = site.harbourSide;
        input.sites.push_back(s);
    }
    for (const Road& road : layout.roads) input.roads.push_back({road.major, road.points});
    return input;
}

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
        w.input = SettlementInputOf(*w.macro, *w.layout);
        auto settlements = std::make_shared<SettlementWorld>(w.input);
        w.macro->ShapeForSettlements(settlements);
        FitFoundationsToTerrain(*settlements, TerrainQueriesOf(*w.macro, *w.layout));
        w.settlements = settlements;
        return w;
    }();
    return world;
}

}  // namespace vantrel::bench
