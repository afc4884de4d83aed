// The recorded history of a whole version-5 world: settlements, institutions,
// factions, rulers, castle wars, every wilderness dungeon (each site's layout
// generated and its creatures counted) and the settlement events, validated.
#include <benchmark/benchmark.h>

#include <cinttypes>
#include <cstdio>
#include <memory>

#include "bench/sites/settlement/settlement_bench_world.h"
#include "sites/dungeon/dungeon_macro.h"
#include "sites/settlement/population/settlement_population.h"
#include "worldgen/history/world_history.h"

namespace vantrel {
namespace {

// Bundles the two inputs of the benchmark that are built here; the others come from
// SharedSettlementBenchWorld. Holding them by unique_ptr lets the struct start empty, be filled
// step by step and be moved out of the builder without the objects changing address.
struct HistoryBenchWorld {
    std::unique_ptr<DungeonWorld> dungeons;
    std::unique_ptr<SettlementPopulation> population;
};

// Builds both objects on the first call and returns the same instance afterwards. A function-local
// static is initialised once even with concurrent callers, so each registered thread setting
// measures against the same dungeons and population.
const HistoryBenchWorld& SharedHistoryBenchWorld() {
    static const HistoryBenchWorld world = [] {
        const bench::SettlementBenchWorld& w = bench::SharedSettlementBenchWorld();
        const WorldSites& sites = *w.layout;
        // Reduces the road kind to yes or no: a non-zero kind counts as road. The lambda holds
        // sites by reference, which stays valid because sites belongs to the shared settlement
        // world and not to this builder.
        const SettlementDungeonCivilisation civilisation(
            *w.settlements, [&sites](const WorldPosition& p, float r) { return sites.RoadKindAt(p, false, r) != 0; });
        // Both terrain and civilisation are locals that end when the builder returns, so the
        // DungeonWorld constructor has to take what it needs from them during the call below.
        const MacroDungeonTerrain terrain(*w.macro, civilisation);
        HistoryBenchWorld h;
        h.dungeons = std::make_unique<DungeonWorld>(terrain, DungeonPlacementLimits{});
        h.population = std::make_unique<SettlementPopulation>(*w.settlements, PopulationConfig{});
        return h;
    }();
    return world;
}

// Arg: threads sharing out the dungeon layouts (0: one per core).
void BM_WorldHistory(benchmark::State& state) {
    // Both shared worlds are fetched before the loop, so their one-time construction stays out of
    // the measured time.
    const bench::SettlementBenchWorld& w = bench::SharedSettlementBenchWorld();
    const HistoryBenchWorld& h = SharedHistoryBenchWorld();
    const unsigned threads = static_cast<unsigned>(state.range(0));
    // Zero doubles as the mark for no earlier build, so the first iteration has nothing to compare
    // with. The variable is local to one run: builds at threads 1 and threads 0 are not compared
    // here, only by reading the two labels.
    uint64_t digest = 0;
    size_t events = 0;
    for (auto _ : state) {
        // The history is a local of the loop body, so its destruction falls after ResumeTiming and
        // is measured along with the construction.
        const WorldHistory history(bench::kSettlementBenchSeed, *w.layout, *w.settlements, *h.dungeons, *h.population,
                                   HistoryDensity{}, threads);
        events = history.Events().size();
        // The digest only serves the check, so the clock is stopped while it is computed and
        // compared.
        state.PauseTiming();
        const uint64_t d = WorldHistoryDigest(history);
        // Each build is compared with the one before it: five iterations give four comparisons. A
        // mismatch means the same seed and inputs gave different histories, and the run is
        // reported as an error.
        if (digest != 0 && d != digest) state.SkipWithError("two builds of the history differ");
        digest = d;
        state.ResumeTiming();
    }
    char label[32];
    // The text needs 7 characters for the word and space, 16 zero-padded hex digits and the
    // terminator, 24 in all, so it fits the 32-byte buffer.
    std::snprintf(label, sizeof label, "digest %016" PRIx64, digest);
    state.SetLabel(label);
    state.counters["events"] = static_cast<double>(events);
    state.counters["dungeons"] = static_cast<double>(h.dungeons->Sites().size());
}
// The iteration count is fixed at five, so the library does not pick its own and the digest check
// has several builds to compare.
BENCHMARK(BM_WorldHistory)->ArgName("threads")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace vantrel
