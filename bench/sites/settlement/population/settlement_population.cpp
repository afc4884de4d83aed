// Peopling every settlement of a version-5 world: residents, staff, guards
// and operators with their spots, names, roles and schedules.
#include <benchmark/benchmark.h>

#include <cinttypes>
#include <cstdio>
#include <map>

#include "bench/sites/settlement/settlement_bench_world.h"
#include "sites/settlement/population/settlement_population.h"
#include "sites/settlement/settlement_digest.h"

namespace vantrel {
namespace {

void BM_SettlementPopulation(benchmark::State& state) {
    const auto& world = bench::SharedSettlementBenchWorld();
    std::map<uint32_t, int> census;
    size_t people = 0;
    uint64_t digest = 0;
    for (auto _ : state) {
        const SettlementPopulation population(*world.settlements, PopulationConfig{});
        people = population.Identities().size();
        state.PauseTiming();
        census.clear();
        for (const auto& [id, person] : population.Identities()) ++census[person.role];
        const uint64_t d = SettlementPopulationDigest(population);
        if (digest != 0 && d != digest) state.SkipWithError("two builds of the population differ");
        digest = d;
        state.ResumeTiming();
    }
    // The digest is printed so that builds (debug, release, other machines) can be compared.
    char label[32];
    std::snprintf(label, sizeof label, "digest %016" PRIx64, digest);
    state.SetLabel(label);
    state.counters["people"] = static_cast<double>(people);
    for (const auto& [role, count] : census) state.counters[HumanRoleLabel(role)] = count;
}
BENCHMARK(BM_SettlementPopulation)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace vantrel
