// Peopling every settlement of a version-5 world: residents, staff, guards
// and operators with their spots, names, roles and schedules.
#include <benchmark/benchmark.h>

#include <bit>
#include <cinttypes>
#include <cstdio>
#include <map>
#include <string>

#include "bench/sites/settlement/settlement_bench_world.h"
#include "sites/settlement/population/settlement_population.h"

namespace vantrel {
namespace {

// One number for everything generated: equal digests mean equal populations
// (ids, names, roles, organisations, slots, greetings and all four places).
uint64_t Digest(const SettlementPopulation& population) {
    uint64_t d = 0;
    auto mix = [&d](uint64_t v) { d = HashMix64(d ^ v); };
    auto text = [&mix](const std::string& s) {
        mix(s.size());
        for (char c : s) mix(static_cast<uint8_t>(c));
    };
    auto place = [&mix](const WorldPosition& p) {
        mix(static_cast<uint64_t>(p.tileX));
        mix(static_cast<uint64_t>(p.tileZ));
        mix(std::bit_cast<uint32_t>(p.localX));
        mix(std::bit_cast<uint32_t>(p.localY));
        mix(std::bit_cast<uint32_t>(p.localZ));
    };
    for (const auto& [id, p] : population.Identities()) {
        mix(id);
        mix(p.organisationId);
        mix(p.homeBuildingId);
        mix(p.role);
        mix(p.postKind);
        mix(p.eveningSlot);
        mix(p.speechVariant);
        mix(p.reserve);
        text(p.fullName);
        text(p.roleKey);
        text(p.organisationName);
        for (int32_t service : p.services) mix(static_cast<uint64_t>(service));
        place(p.outdoorSpot);
        place(p.indoorSpot);
        place(p.doorstep);
        place(p.insideDoorSpot);
    }
    return d;
}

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
        const uint64_t d = Digest(population);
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
