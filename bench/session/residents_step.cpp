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

}  // namespace
}  // namespace vantrel
