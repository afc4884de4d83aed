// Building every settlement of a version-5 world: the whole SettlementWorld
// construction (layout, paths, finishing passes, walk grids), the walk grid
// of one city on its own, and shaping the height map under the settlements.

#include <benchmark/benchmark.h>

#include <memory>

#include "sites/settlement/settlement_world.h"
#include "sites/settlement/generation/settlement_world_build.h"
#include "worldgen/terrain/macro_world.h"
#include "worldgen/civilisation/world_sites.h"

namespace vantrel {
namespace {

constexpr uint64_t kSeed = 1;

struct Prepared {
    std::unique_ptr<MacroWorld> macro;
    std::unique_ptr<WorldSites> layout;
    SettlementWorldInput input;
};

// The first call builds the terrain, then the layout from it, then the input from both. Later
// calls return the same object, so whichever benchmark runs first pays for the build.
const Prepared& World() {
    static const Prepared prepared = [] {
        Prepared p;
        p.macro = std::make_unique<MacroWorld>(kSeed, 5, false);
        p.layout = std::make_unique<WorldSites>(*p.macro, CivilisationCounts{});
        p.input = SettlementInputFrom(*p.macro, *p.layout);
        return p;
    }();
    return prepared;
}

void BM_SettlementWorldConstruction(benchmark::State& state) {
    // Fetched before the loop, so generating the terrain and layout stays out of the measured
    // time.
    const Prepared& world = World();
    size_t buildings = 0;
    for (auto _ : state) {
        const SettlementWorld settlements(world.input);
        buildings = settlements.buildings.size();
        benchmark::DoNotOptimize(buildings);
    }
    state.counters["buildings"] = static_cast<double>(buildings);
}
BENCHMARK(BM_SettlementWorldConstruction)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_CityWalkGrid(benchmark::State& state) {
    const SettlementWorld settlements(World().input);
    // A copy, because the settlement world is const and BuildWalkGrid changes the city. Index 0
    // needs a world with at least one settlement. From the second iteration on, the grid is
    // rebuilt on a city that already went through it.
    Settlement city = settlements.settlements[0];
    for (auto _ : state) {
        city.BuildWalkGrid(settlements.buildings);
        benchmark::DoNotOptimize(city.yards.data());
    }
    state.counters["yards"] = static_cast<double>(city.yards.size());
}
BENCHMARK(BM_CityWalkGrid)->Unit(benchmark::kMillisecond);

void BM_ShapeTerrainForSettlements(benchmark::State& state) {
    const Prepared& world = World();
    const auto settlements = std::make_shared<const SettlementWorld>(world.input);
    for (auto _ : state) {
        state.PauseTiming();
        // Shaping changes the height map in place, so each iteration needs unshaped terrain,
        // generated while the clock is paused. Seed and version must match those in World(), or
        // the settlements would be pressed into ground they were not laid out on.
        MacroWorld macro(kSeed, 5, false);
        state.ResumeTiming();
        macro.ShapeForSettlements(settlements);
        benchmark::DoNotOptimize(macro.Heights().data());
    }
}
BENCHMARK(BM_ShapeTerrainForSettlements)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace vantrel
