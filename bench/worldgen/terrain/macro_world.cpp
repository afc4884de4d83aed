// Building the continent, and the ground-height queries every actor and tile
// makes on it.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/world/terrain_revision.h"
#include "worldgen/terrain/macro_world.h"
#include "worldgen/terrain/terrain_queries.h"

namespace vantrel {
namespace {

constexpr uint64_t kSeed = 0x5EED0F3A11CE5EEDull;

// Args: version, threads (0: one per core).
void BM_MacroWorldBuild(benchmark::State& state) {
    const int32_t version = static_cast<int32_t>(state.range(0));
    const unsigned threads = static_cast<unsigned>(state.range(1));
    for (auto _ : state) {
        MacroWorld world(kSeed, version, false, threads);
        benchmark::DoNotOptimize(world.Heights().data());
    }
}
BENCHMARK(BM_MacroWorldBuild)
    ->ArgNames({"version", "threads"})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({5, 1})
    ->Args({5, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

const MacroWorld& SharedWorld() {
    static const auto world = std::make_unique<MacroWorld>(kSeed, 5, false);
    return *world;
}

// A walk over a 64 x 64-unit patch: after the first lap every node is cached.
void BM_GroundHeightCached(benchmark::State& state) {
    const MacroWorld& world = SharedWorld();
    uint32_t i = 0;
    for (auto _ : state) {
        const float x = static_cast<float>(i % 61) + 0.37f;
        const float z = static_cast<float>((i / 61) % 61) + 0.61f;
        benchmark::DoNotOptimize(world.GroundHeight(WorldPosition{3, -2, x, 0.0f, z}, nullptr));
        ++i;
    }
}
BENCHMARK(BM_GroundHeightCached);

// Every query after a terrain change: all four nodes are computed afresh.
void BM_GroundHeightCold(benchmark::State& state) {
    const MacroWorld& world = SharedWorld();
    uint32_t i = 0;
    for (auto _ : state) {
        InvalidateHeightCaches();
        const float x = static_cast<float>(i % 61) + 0.37f;
        benchmark::DoNotOptimize(world.GroundHeight(WorldPosition{3, -2, x, 0.0f, 5.5f}, nullptr));
        ++i;
    }
}
BENCHMARK(BM_GroundHeightCold);

}  // namespace
}  // namespace vantrel
