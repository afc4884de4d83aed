// Sea lanes between the ports of a generated world: the uncached search a
// boat quote runs once per pair of ports, and the memoised answer after it.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "sites/settlement/generation/settlement_world_build.h"
#include "sites/settlement/settlement_world.h"
#include "town/travel/travel_routes.h"
#include "worldgen/civilisation/world_sites.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {
namespace {

struct PortWorld {
    std::unique_ptr<MacroWorld> macro;
    std::vector<WorldPosition> waterPoints;
};

const PortWorld& SharedPorts() {
    static const PortWorld world = [] {
        PortWorld w;
        w.macro = std::make_unique<MacroWorld>(1, 5, false);
        const WorldSites layout(*w.macro, CivilisationCounts{});
        const auto settlements = BuildSettlementWorld(*w.macro, layout);
        for (const TravelStop& stop : settlements->travelStops) {
            if (stop.port != 0) w.waterPoints.push_back(stop.pad);
        }
        return w;
    }();
    return world;
}

// Every ordered pair of ports, searched afresh.
void BM_AllPortPairsSearched(benchmark::State& state) {
    const PortWorld& world = SharedPorts();
    int64_t joined = 0;
    for (auto _ : state) {
        joined = 0;
        for (const WorldPosition& a : world.waterPoints) {
            for (const WorldPosition& b : world.waterPoints) {
                if (&a != &b) joined += SearchSeaLane(*world.macro, a, b) >= 0.0 ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(joined);
    }
    state.counters["ports"] = static_cast<double>(world.waterPoints.size());
    state.counters["joined_pairs"] = static_cast<double>(joined);
}
BENCHMARK(BM_AllPortPairsSearched)->Unit(benchmark::kMillisecond);

// The same pairs answered from the memo.
void BM_AllPortPairsMemoised(benchmark::State& state) {
    const PortWorld& world = SharedPorts();
    auto askAll = [&world] {
        for (const WorldPosition& a : world.waterPoints) {
            for (const WorldPosition& b : world.waterPoints) {
                if (&a != &b) benchmark::DoNotOptimize(SeaRouteDistance(*world.macro, a, b));
            }
        }
    };
    askAll();  // the first quotes fill the memo
    for (auto _ : state) askAll();
}
BENCHMARK(BM_AllPortPairsMemoised)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vantrel
