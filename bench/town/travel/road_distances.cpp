// Road distances of a whole generated world: what pricing every carriage stop
// against every other, or the contract offers' port links, ask of the roads.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "town/travel/travel_routes.h"
#include "worldgen/civilisation/world_sites.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {
namespace {

const WorldSites& SharedLayout() {
    static const auto layout = [] {
        const MacroWorld world(1, 5, false);
        return std::make_unique<WorldSites>(world, CivilisationCounts{});
    }();
    return *layout;
}

// Every ordered pair of sites, one search each.
void BM_AllPairsRoadDistances(benchmark::State& state) {
    const WorldSites& layout = SharedLayout();
    const auto n = static_cast<int32_t>(layout.sites.size());
    int64_t joined = 0;
    for (auto _ : state) {
        joined = 0;
        for (int32_t a = 0; a < n; ++a) {
            for (int32_t b = 0; b < n; ++b) joined += RoadDistanceBetweenSites(layout, a, b) >= 0.0 ? 1 : 0;
        }
        benchmark::DoNotOptimize(joined);
    }
    state.counters["sites"] = n;
    state.counters["roads"] = static_cast<double>(layout.roads.size());
    state.counters["joined_pairs"] = static_cast<double>(joined);
    state.counters["pairs_per_s"] =
        benchmark::Counter(static_cast<double>(n) * n, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_AllPairsRoadDistances)->Unit(benchmark::kMillisecond);

// The same table from one search per site.
void BM_AllPairsBySingleSourceSearches(benchmark::State& state) {
    const WorldSites& layout = SharedLayout();
    const auto n = static_cast<int32_t>(layout.sites.size());
    for (auto _ : state) {
        for (int32_t a = 0; a < n; ++a) benchmark::DoNotOptimize(RoadDistancesFromSite(layout, a).data());
    }
    state.counters["pairs_per_s"] =
        benchmark::Counter(static_cast<double>(n) * n, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_AllPairsBySingleSourceSearches)->Unit(benchmark::kMillisecond);

// One carriage quote: city 0 to the site farthest from it by road.
void BM_OneRoadDistance(benchmark::State& state) {
    const WorldSites& layout = SharedLayout();
    const std::vector<double> fromCity = RoadDistancesFromSite(layout, 0);
    const auto farthest = static_cast<int32_t>(std::max_element(fromCity.begin(), fromCity.end()) - fromCity.begin());
    double d = 0.0;
    for (auto _ : state) {
        d = RoadDistanceBetweenSites(layout, 0, farthest);
        benchmark::DoNotOptimize(d);
    }
    state.counters["units"] = d;
}
BENCHMARK(BM_OneRoadDistance)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vantrel
