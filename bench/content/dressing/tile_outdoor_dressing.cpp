// Dressing a tile that becomes resident, on the main thread: harbour docks,
// boats, carriages, wild rock and sapling props and farm props, into a fresh
// world holding only the ground.
#include <benchmark/benchmark.h>

#include "bench/content/dressing/dressing_bench_world.h"
#include "content/dressing/outdoor/outdoor_dressing.h"
#include "core/world/world.h"

namespace vantrel {
namespace {

void BM_DressTileOutdoors(benchmark::State& state) {
    const bench::DressingBenchWorld& w = bench::SharedDressingBenchWorld();
    const TileCoord tile = bench::ScenarioTile(w, state.range(0));
    const uint64_t hash = TileHash(w.macro->Seed(), tile);
    size_t made = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>();
        world->groundHeight = [&w](const WorldPosition& p) { return w.macro->GroundHeight(p, w.sites); };
        state.ResumeTiming();
        made = DressTileOutdoors(*world, tile, hash, *w.macro, w.sites, {64, 48, 40}).size();
        benchmark::DoNotOptimize(made);
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["entities"] = static_cast<double>(made);
}
// Tile: 0 open, 1 forest, 2 town edge, 3 city.
BENCHMARK(BM_DressTileOutdoors)->ArgName("tile")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vantrel
