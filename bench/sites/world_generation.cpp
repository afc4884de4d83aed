// A whole world as a new game builds it, stage by stage: the continent, its
// civilisation layout, the settlement world with the ground shaped under it,
// the wilderness dungeons with their clearings levelled, and the townspeople.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <memory>

#include "sites/dungeon/dungeon_digest.h"
#include "sites/dungeon/dungeon_macro.h"
#include "sites/settlement/generation/settlement_world_build.h"
#include "sites/settlement/population/settlement_population.h"
#include "sites/settlement/settlement_digest.h"
#include "worldgen/civilisation/world_sites.h"
#include "worldgen/civilisation/world_sites_digest.h"
#include "worldgen/terrain/macro_world.h"
#include "worldgen/terrain/macro_world_digest.h"

namespace vantrel {
namespace {

constexpr uint64_t kSeed = 0x5EED0F3A11CE5EEDull;

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Arg: threads (0: one per usable CPU). Counters give each stage's seconds
// in the last iteration; the label carries the digests of every stage.
void BM_WholeWorldVersion5(benchmark::State& state) {
    const unsigned threads = static_cast<unsigned>(state.range(0));
    uint64_t digests[5] = {};
    for (auto _ : state) {
        auto t = std::chrono::steady_clock::now();
        MacroWorld macro(kSeed, 5, false, threads);
        state.counters["terrain_s"] = Seconds(t);
        t = std::chrono::steady_clock::now();
        const WorldSites layout(macro, CivilisationCounts{}, threads);
        state.counters["layout_s"] = Seconds(t);
        t = std::chrono::steady_clock::now();
        const auto settlements = BuildSettlementWorld(macro, layout);
        state.counters["settlements_s"] = Seconds(t);
        t = std::chrono::steady_clock::now();
        const auto dungeons = BuildDungeonWorld(macro, layout, DungeonPlacementLimits{});
        state.counters["dungeons_s"] = Seconds(t);
        t = std::chrono::steady_clock::now();
        const SettlementPopulation population(*settlements, PopulationConfig{});
        state.counters["population_s"] = Seconds(t);
        state.PauseTiming();
        digests[0] = MacroWorldDigest(macro);
        digests[1] = WorldSitesDigest(layout);
        digests[2] = SettlementWorldDigest(*settlements);
        digests[3] = DungeonWorldDigest(*dungeons);
        digests[4] = SettlementPopulationDigest(population);
        state.ResumeTiming();
    }
    char label[128];
    std::snprintf(label, sizeof label, "%016" PRIx64 " %016" PRIx64 " %016" PRIx64 " %016" PRIx64 " %016" PRIx64,
                  digests[0], digests[1], digests[2], digests[3], digests[4]);
    state.SetLabel(label);
}
BENCHMARK(BM_WholeWorldVersion5)->ArgName("threads")->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace vantrel
