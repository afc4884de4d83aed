// A generated city at noon with every resident, guard and operator of its
// 25 resident tiles live: the residents' share of a simulation step (the
// sync after the clock, the World update in which they act, the sync after
// it). The population's replanning every 3 s lands inside these steps.
#include <benchmark/benchmark.h>

#include "tests/session/residents_city_fixture.h"

namespace vantrel {
namespace {

void BM_ResidentsCityStepAtNoon(benchmark::State& state) {
    testing::ResidentsCity city;
    GameSession& s = *city.session;
    city.SetTime(12, 0);
    s.SyncResidents(false);
    // Let everyone settle into wandering before measuring.
    for (int i = 0; i < 60; ++i) {
        s.world.Update(1.0 / 60.0);
        s.SyncResidents(false);
    }
    for (auto _ : state) {
        s.SyncResidents(false);
        s.world.Update(1.0 / 60.0);
        s.SyncResidents(false);
    }
    state.counters["live"] = static_cast<double>(s.level.trackedHumans.size());
}
BENCHMARK(BM_ResidentsCityStepAtNoon)->Unit(benchmark::kMicrosecond);

// The step at 20:00 in which every resident still out turns home and plans
// its first walk; the residents are spawned out again (untimed) before each.
void BM_ResidentsCityStepAtEightInTheEvening(benchmark::State& state) {
    testing::ResidentsCity city;
    GameSession& s = *city.session;
    size_t planned = 0;
    for (auto _ : state) {
        state.PauseTiming();
        s.DespawnResidents();
        city.SetTime(19, 59);
        s.SyncResidents(false);
        city.SetTime(20, 0);
        state.ResumeTiming();
        s.SyncResidents(false);
        s.world.Update(1.0 / 60.0);
        s.SyncResidents(false);
        state.PauseTiming();
        planned = 0;
        for (const auto& [id, entity] : s.level.trackedHumans) {
            const auto* person = dynamic_cast<const HumanEntity*>(s.world.FindEntity(entity));
            if (person != nullptr && !person->path.empty()) ++planned;
        }
        state.ResumeTiming();
    }
    state.counters["planned"] = static_cast<double>(planned);
}
BENCHMARK(BM_ResidentsCityStepAtEightInTheEvening)->Unit(benchmark::kMillisecond)->Iterations(5);

// Residents walking home at 20:05, each replanning when its path runs out or
// it is stuck (every 3 s at most).
void BM_ResidentsCityStepWalkingHome(benchmark::State& state) {
    testing::ResidentsCity city;
    GameSession& s = *city.session;
    city.SetTime(19, 59);
    s.SyncResidents(false);
    city.SetTime(20, 5);
    for (int i = 0; i < 60; ++i) {
        s.SyncResidents(false);
        s.world.Update(1.0 / 60.0);
        s.SyncResidents(false);
    }
    for (auto _ : state) {
        s.SyncResidents(false);
        s.world.Update(1.0 / 60.0);
        s.SyncResidents(false);
    }
    state.counters["live"] = static_cast<double>(s.level.trackedHumans.size());
}
BENCHMARK(BM_ResidentsCityStepWalkingHome)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vantrel
