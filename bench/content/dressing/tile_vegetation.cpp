// The wild growth of one tile as the tile-preparation worker builds it: the
// flora layers alone, the rocks alone, and the whole preparation (flora,
// culling by settlements, dungeons and roads, rocks and the clearing around
// this tile's and the neighbours' rocks). Goal: under 10 ms per tile on one
// core.
#include <benchmark/benchmark.h>

#include "bench/content/dressing/dressing_bench_world.h"
#include "content/dressing/flora/tile_vegetation.h"
#include "content/dressing/rocks/tile_rocks.h"

namespace vantrel {
namespace {

const char* const kScenarioNames = "tile";  // 0 open, 1 forest, 2 town edge, 3 city

void BM_BuildTileFlora(benchmark::State& state) {
    const bench::DressingBenchWorld& w = bench::SharedDressingBenchWorld();
    const TileData data = OriginTileDataFor(w.macro->Seed(), bench::ScenarioTile(w, state.range(0)));
    size_t plants = 0;
    for (auto _ : state) {
        const TileFlora flora = BuildTileFlora(*w.macro, data);
        plants = 0;
        for (const TileFloraLayer& layer : flora) plants += layer.instances.size();
        benchmark::DoNotOptimize(plants);
    }
    state.counters["plants"] = static_cast<double>(plants);
}
BENCHMARK(BM_BuildTileFlora)->ArgName(kScenarioNames)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_PlaceTileRocks(benchmark::State& state) {
    const bench::DressingBenchWorld& w = bench::SharedDressingBenchWorld();
    const TileCoord tile = bench::ScenarioTile(w, state.range(0));
    size_t rocks = 0;
    for (auto _ : state) {
        rocks = PlaceTileRocks(*w.macro, w.sites, tile).size();
        benchmark::DoNotOptimize(rocks);
    }
    state.counters["rocks"] = static_cast<double>(rocks);
}
BENCHMARK(BM_PlaceTileRocks)->ArgName(kScenarioNames)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_PrepareTileVegetation(benchmark::State& state) {
    const bench::DressingBenchWorld& w = bench::SharedDressingBenchWorld();
    const TileCoord tile = bench::ScenarioTile(w, state.range(0));
    size_t plants = 0, rocks = 0;
    for (auto _ : state) {
        const TileVegetation v = PrepareTileVegetation(*w.macro, w.sites, tile);
        plants = 0;
        for (const TileFloraLayer& layer : v.flora) plants += layer.instances.size();
        rocks = v.rocks.size();
        benchmark::DoNotOptimize(plants);
    }
    state.counters["plants"] = static_cast<double>(plants);
    state.counters["rocks"] = static_cast<double>(rocks);
}
BENCHMARK(BM_PrepareTileVegetation)->ArgName(kScenarioNames)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vantrel
