// Placing every wilderness dungeon of a continent, and generating the layout
// of one site of each kind and version.
#include <benchmark/benchmark.h>

#include "bench/sites/settlement/settlement_bench_world.h"
#include "core/math/hash.h"
#include "sites/dungeon/dungeon_macro.h"
#include "sites/dungeon/prefab_generator.h"
#include "sites/dungeon/seeded_spots.h"
#include "worldgen/civilisation/world_sites.h"

namespace vantrel {
namespace {

constexpr uint64_t kSeed = bench::kSettlementBenchSeed;

// The game's limits: 300 sites from up to 40,000 attempts, clear of towns and
// roads (the levelling of the height map afterwards is not timed).
void BM_DungeonWorldPlacement(benchmark::State& state) {
    const bench::SettlementBenchWorld& world = bench::SharedSettlementBenchWorld();
    const WorldSites& sites = *world.layout;
    const SettlementDungeonCivilisation civilisation(
        *world.settlements, [&sites](const WorldPosition& p, float r) { return sites.RoadKindAt(p, false, r) != 0; });
    const MacroDungeonTerrain terrain(*world.macro, civilisation);
    size_t placed = 0;
    for (auto _ : state) {
        DungeonWorld dungeons(terrain, DungeonPlacementLimits{});
        placed = dungeons.Sites().size();
        benchmark::DoNotOptimize(dungeons.Sites().data());
    }
    state.counters["sites"] = static_cast<double>(placed);
}
BENCHMARK(BM_DungeonWorldPlacement)->Unit(benchmark::kMillisecond)->Iterations(5);

DungeonSite SiteOf(int32_t kind, int32_t version, int32_t size) {
    DungeonPlacementLimits limits;
    limits.layoutVersion = version;
    limits.kindWeights = {kind == 0, kind == 1, kind == 2, kind == 3};
    limits.sizeWeights = {size == 0, size == 1, size == 2};
    limits.secondLevelChance = 1.0f;
    return DrawDungeonSite(HashMix64(kSeed ^ static_cast<uint64_t>(kind * 16 + version)), kSeed, limits);
}

// Args: kind, layout version, size class.
void BM_DungeonLayout(benchmark::State& state) {
    const DungeonSite site = SiteOf(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)),
                                    static_cast<int32_t>(state.range(2)));
    size_t modules = 0;
    for (auto _ : state) {
        DungeonLayout layout = GenerateDungeonLayout(site, DungeonGenerationLimits{});
        modules = layout.modules.size();
        benchmark::DoNotOptimize(layout.modules.data());
    }
    state.counters["modules"] = static_cast<double>(modules);
}
BENCHMARK(BM_DungeonLayout)
    ->ArgNames({"kind", "version", "size"})
    ->ArgsProduct({{0, 1, 2, 3}, {1, 2, 3}, {1}})
    ->Args({1, 3, 2})
    ->Args({0, 1, 2})
    ->Unit(benchmark::kMicrosecond);

// Treasure spots rebuild the layout's geometry in a scratch world each call.
void BM_TreasureSpots(benchmark::State& state) {
    const DungeonLayout layout =
        GenerateDungeonLayout(SiteOf(static_cast<int32_t>(state.range(0)), 3, 2), DungeonGenerationLimits{});
    for (auto _ : state) benchmark::DoNotOptimize(TreasureSpots(layout, 0.55f));
}
BENCHMARK(BM_TreasureSpots)->ArgNames({"kind"})->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vantrel
