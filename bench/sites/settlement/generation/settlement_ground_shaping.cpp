// Shaping the 2048 x 2048 height map under the settlements of a version-5
// world, and fitting foundations, piers and street lamps to the shaped ground.
#include <benchmark/benchmark.h>

#include <cstring>
#include <thread>
#include <vector>

#include "bench/sites/settlement/settlement_bench_world.h"

namespace vantrel {
namespace {

// The macro world's shaping pass over rows [first, last): every sample
// through SettlementWorld::ShapedHeightAt, exactly as the game builds it.
void ShapeRows(const SettlementWorld& world, float* heights, int first, int last) {
    auto sampleWorld = [](int i) { return (static_cast<double>(i) / 2047.0 - 0.5) * kMacroMapSize; };
    for (int r = first; r < last; ++r) {
        const double z = sampleWorld(r);
        float* row = heights + static_cast<size_t>(r) * kMacroSamples;
        for (int c = 0; c < kMacroSamples; ++c) row[c] = world.ShapedHeightAt(WorldPosition::FromWorldXZ(sampleWorld(c), z), row[c]);
    }
}

// Arg: threads. The game shapes on one thread; more threads show what
// splitting the rows would save (every sample is independent, so the heights
// are the same for any count: checked against the macro world's own pass).
void BM_ShapeHeightMap(benchmark::State& state) {
    const auto& world = bench::SharedSettlementBenchWorld();
    const int threads = static_cast<int>(state.range(0));
    std::vector<float> heights;
    for (auto _ : state) {
        state.PauseTiming();
        heights = world.naturalHeights;
        state.ResumeTiming();
        std::vector<std::thread> pool;
        for (int t = 0; t < threads; ++t) {
            const int first = kMacroSamples * t / threads, last = kMacroSamples * (t + 1) / threads;
            pool.emplace_back([&, first, last] { ShapeRows(*world.settlements, heights.data(), first, last); });
        }
        for (std::thread& t : pool) t.join();
        benchmark::DoNotOptimize(heights.data());
    }
    if (std::memcmp(heights.data(), world.macro->Heights().data(), heights.size() * sizeof(float)) != 0) {
        state.SkipWithError("shaped heights differ from the macro world's");
    }
    state.counters["settlements"] = static_cast<double>(world.settlements->settlements.size());
}
BENCHMARK(BM_ShapeHeightMap)->ArgName("threads")->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FitFoundationsToTerrain(benchmark::State& state) {
    const auto& world = bench::SharedSettlementBenchWorld();
    const SettlementTerrainQueries terrain = bench::TerrainQueriesOf(*world.macro, *world.layout);
    size_t lamps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SettlementWorld copy = *world.settlements;
        state.ResumeTiming();
        FitFoundationsToTerrain(copy, terrain);
        lamps = copy.streetLamps.size();
    }
    state.counters["buildings"] = static_cast<double>(world.settlements->buildings.size());
    state.counters["lamps"] = static_cast<double>(lamps);
}
BENCHMARK(BM_FitFoundationsToTerrain)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace vantrel
