// The distant landscape of a real world: one chunk at a time around the
// first city, and the whole square of each graphics level's range filled
// from an empty cache by the builder thread. Counters say what the chunks hold, so a run
// also shows that roads, sea sheets and trees come out.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>

#include "sites/dungeon/dungeon_macro.h"
#include "sites/settlement/generation/settlement_world_build.h"
#include "streaming/distant/distant_chunk.h"
#include "streaming/distant/distant_landscape.h"
#include "worldgen/civilisation/world_sites.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {
namespace {

constexpr uint64_t kSeed = 0x5EED0F3A11CE5EEDull;

struct BuiltWorld {
    std::unique_ptr<MacroWorld> macro = std::make_unique<MacroWorld>(kSeed, 5, false, 0);
    WorldSites sites{*macro, CivilisationCounts{}, 0};
    std::shared_ptr<const SettlementWorld> settlements = BuildSettlementWorld(*macro, sites);
    std::shared_ptr<const DungeonWorld> dungeons = BuildDungeonWorld(*macro, sites, DungeonPlacementLimits{});
};

const BuiltWorld& World() {
    static const BuiltWorld world;
    return world;
}

TileCoord FirstCity() {
    const WorldPosition& p = World().sites.sites.front().position;
    return {p.tileX, p.tileZ};
}

void BM_DistantChunkAroundACity(benchmark::State& state) {
    const BuiltWorld& world = World();
    const TileCoord city = FirstCity();
    int64_t i = 0;
    double roadFacets = 0, seaSheets = 0, trees = 0, chunks = 0;
    for (auto _ : state) {
        const TileCoord tile{city.x + i % 15 - 7, city.z + (i / 15) % 15 - 7};
        ++i;
        const auto chunk = BuildDistantChunk(*world.macro, world.sites, tile);
        for (const FarFacet& f : chunk->fullFacets) roadFacets += f.colourIndex == 3 || f.colourIndex == 4;
        seaSheets += chunk->water.size() == 96;
        trees += static_cast<double>(chunk->trees.size());
        ++chunks;
    }
    state.counters["road_facets_per_chunk"] = roadFacets / chunks;
    state.counters["sea_sheets_per_chunk"] = seaSheets / chunks;
    state.counters["trees_per_chunk"] = trees / chunks;
}
BENCHMARK(BM_DistantChunkAroundACity)->Unit(benchmark::kMillisecond);

// What the end of a world build waits for: BuildAround at the range of
// graphics level 1 (768: 15 x 15 waited, 19 x 19 requested) or 2 (1536:
// 27 x 27 waited, 31 x 31 requested), from an empty cache.
void BM_DistantLandscapeBuildAround(benchmark::State& state) {
    const BuiltWorld& world = World();
    const auto range = static_cast<float>(state.range(0));
    for (auto _ : state) {
        DistantLandscape landscape(*world.macro, world.sites);
        landscape.BuildAround(FirstCity(), range);
        state.counters["cached_chunks"] = static_cast<double>(landscape.CachedChunks());
    }
}
BENCHMARK(BM_DistantLandscapeBuildAround)->Arg(768)->Arg(1536)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// What a frame waits for in ChunksAround when the player crosses a tile
// and the builder has kept up: the margin around the old square already
// holds the new row, so the call only moves the request square and copies
// the pointers. Crossing back and forth between two tiles at the range of
// graphics level 2.
void BM_DistantLandscapeCrossATile(benchmark::State& state) {
    const BuiltWorld& world = World();
    DistantLandscape landscape(*world.macro, world.sites);
    const TileCoord a = FirstCity();
    const TileCoord b{a.x + 1, a.z};
    for (TileCoord centre : {b, a}) {
        landscape.BuildAround(centre, 1536.0f);
        while (landscape.PendingRequests() != 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    bool east = false;
    for (auto _ : state) {
        east = !east;
        benchmark::DoNotOptimize(landscape.ChunksAround(east ? b : a, 1536.0f));
    }
    state.counters["cached_chunks"] = static_cast<double>(landscape.CachedChunks());
}
BENCHMARK(BM_DistantLandscapeCrossATile)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace vantrel
