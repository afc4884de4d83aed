// One tile prepared as the preparation worker does it, on one core: height
// mesh, flora and rocks, water content and the 1024 x 1024 terrain image,
// for open country, a forest and a city tile. Goal: under 50 ms per tile (a
// galloping rider crosses a 128-unit tile in 15 s; the worker has 25 tiles
// of a block to catch up on after a teleport).
#include <benchmark/benchmark.h>

#include "bench/streaming/streaming_bench_world.h"
#include "streaming/preparation/prepared_tile.h"

namespace vantrel {
namespace {

void BM_PrepareTile(benchmark::State& state) {
    const bench::DressingBenchWorld& w = bench::SharedDressingBenchWorld();
    const auto materials = bench::BenchTerrainMaterials();
    const int64_t scenario = state.range(0) == 2 ? 3 : state.range(0);  // 0 open, 1 forest, 3 city
    const TileCoord tile = bench::ScenarioTile(w, scenario);
    TilePrepTimings timings;
    for (auto _ : state) {
        const auto prepared = PrepareTile(*w.macro, w.sites, w.macro->Seed(), tile, *materials, 1);
        timings = prepared->timings;
        benchmark::DoNotOptimize(prepared->terrainPixels.data());
    }
    state.counters["mesh_ms"] = timings.heightMesh;
    state.counters["flora_rocks_ms"] = timings.floraAndRocks;
    state.counters["classify_ms"] = timings.classification;
    state.counters["compose_ms"] = timings.composition;
}
BENCHMARK(BM_PrepareTile)->ArgName("open_forest_city")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vantrel
