/*
 * Builds one set of world pointers and four sample tiles on first use and hands the same object to
 * every later caller. The setup takes the shared settlement world, places dungeons in it, then
 * searches for the tiles, so that cost falls outside a timed loop if the first call comes before
 * it. A benchmark passes its integer argument through the scenario lookup to pick a tile.
 */
#pragma once

// The shared settlement benchmark world with its dungeon sites placed, and
// the tiles the dressing benchmarks measure: open country, forest, a town's
// edge and a city's middle.

#include <cstdint>
#include <memory>

#include "bench/sites/settlement/settlement_bench_world.h"
#include "content/dressing/flora/tile_flora.h"
#include "sites/dungeon/dungeon_macro.h"

namespace vantrel::bench {

// The pointers are borrowed from the shared settlement world, which must outlive this object.
struct DressingBenchWorld {
    const MacroWorld* macro = nullptr;
    const WorldSites* sites = nullptr;
    const SettlementWorld* settlements = nullptr;
    TileCoord open, forest, townEdge, city;
};

// Tile scenarios by benchmark argument: 0 open, 1 forest, 2 town edge, 3 city.
inline TileCoord ScenarioTile(const DressingBenchWorld& w, int64_t scenario) {
    switch (scenario) {
        case 0: return w.open;
        case 1: return w.forest;
        case 2: return w.townEdge;
        default: return w.city;
    }
}

inline const DressingBenchWorld& SharedDressingBenchWorld() {
    static const DressingBenchWorld world = [] {
        const SettlementBenchWorld& base = SharedSettlementBenchWorld();
        BuildDungeonWorld(*base.macro, *base.layout, DungeonPlacementLimits{});
        DressingBenchWorld w;
        w.macro = base.macro.get();
        w.sites = base.layout.get();
        w.settlements = base.settlements.get();
        // Scans row by row from tile (-40, -40) and returns the first match, so the choice is
        // repeatable. The range includes lo but not hi. With no match the result is a default
        // TileCoord.
        auto wild = [&](float lo, float hi) {
            for (int64_t z = -40; z <= 40; ++z) {
                for (int64_t x = -40; x <= 40; ++x) {
                    WorldPosition c;
                    c.tileX = x;
                    c.tileZ = z;
                    const float d = FloraDensityAt(w.macro->Seed(), c);
                    if (d >= lo && d < hi && w.macro->IsDryLand(c) && w.macro->IsOpenGround(c) &&
                        w.settlements->SettlementsInTile({x, z}).empty()) {
                        return TileCoord{x, z};
                    }
                }
            }
            return TileCoord{};
        };
        w.open = wild(0.0f, 0.05f);
        w.forest = wild(0.8f, 1.0f);
        // The first city in list order supplies both tiles: a centre in tile (4, 7) gives (5, 7)
        // as the edge. Without a city both stay default.
        for (const Settlement& s : w.settlements->settlements) {
            if (!s.IsCity()) continue;
            w.city = s.centre.Tile();
            w.townEdge = {w.city.x + 1, w.city.z};
            break;
        }
        return w;
    }();
    return world;
}

}  // namespace vantrel::bench
