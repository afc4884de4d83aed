// The civilisation layout behind the loading screen: one long route search
// over the road grid, and the whole layout of a version-5 continent.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "worldgen/civilisation/layout_terrain.h"
#include "worldgen/civilisation/road_grid.h"
#include "worldgen/civilisation/world_sites.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {
namespace {

constexpr uint64_t kSeed = 1;

const MacroWorld& SharedWorld() {
    static const auto world = std::make_unique<MacroWorld>(kSeed, 5, false);
    return *world;
}

// The westernmost and easternmost nodes of the largest road network, so the
// search crosses the continent.
struct Crossing {
    // Declared before the grid that is built from it, so it is destroyed after the grid. Being on
    // the heap, it also keeps its address when the struct is moved.
    std::unique_ptr<MacroLayoutTerrain> terrain;
    std::unique_ptr<RoadGrid> grid;
    WorldPosition west;
    WorldPosition east;
};

Crossing& SharedCrossing() {
    static Crossing crossing = [] {
        Crossing c;
        c.terrain = std::make_unique<MacroLayoutTerrain>(SharedWorld());
        c.grid = std::make_unique<RoadGrid>(*c.terrain, 0);
        // Labels must be assigned before ComponentLabel is read below.
        c.grid->LabelComponents();
        // Labels serve as indices, and the extra slot leaves room for 0 as well as one label per
        // node, up to kNodeCount.
        std::vector<int> sizes(RoadGrid::kNodeCount + 1, 0);
        for (int32_t n = 0; n < RoadGrid::kNodeCount; ++n) ++sizes[static_cast<size_t>(c.grid->ComponentLabel(n))];
        // Label 0 is emptied so that its nodes cannot win as the largest network. Between networks
        // of equal size, max_element takes the lowest label.
        sizes[0] = 0;
        const auto largest = static_cast<int32_t>(std::max_element(sizes.begin(), sizes.end()) - sizes.begin());
        int32_t west = -1;
        int32_t east = -1;
        for (int32_t n = 0; n < RoadGrid::kNodeCount; ++n) {
            if (c.grid->ComponentLabel(n) != largest) continue;
            // The remainder is the node's column. With a side of 10, node 37 is in column 7 and
            // node 12 in column 2, so 12 is further west. The strict comparisons keep the lower
            // index when columns tie.
            if (west < 0 || n % RoadGrid::kSide < west % RoadGrid::kSide) west = n;
            if (east < 0 || n % RoadGrid::kSide > east % RoadGrid::kSide) east = n;
        }
        c.west = RoadGrid::NodePosition(west);
        c.east = RoadGrid::NodePosition(east);
        return c;
    }();
    return crossing;
}

void BM_RouteSearchAcrossContinent(benchmark::State& state) {
    Crossing& c = SharedCrossing();
    size_t points = 0;
    for (auto _ : state) {
        const auto route = c.grid->FindRoute(c.west, c.east);
        points = route.size();
        benchmark::DoNotOptimize(route.data());
    }
    state.counters["route_points"] = static_cast<double>(points);
    // The straight-line distance between the two ends, not the length of the route found.
    state.counters["span_units"] = WorldPosition::PlanarDistance(c.west, c.east);
}
BENCHMARK(BM_RouteSearchAcrossContinent)->Unit(benchmark::kMillisecond);

// Arg: threads (0: one per core).
void BM_WholeLayoutVersion5(benchmark::State& state) {
    const MacroWorld& world = SharedWorld();
    for (auto _ : state) {
        // The layout only reads the shared world, so one terrain serves both thread counts. Its
        // destruction at the end of each pass is timed too.
        WorldSites layout(world, CivilisationCounts{20, 6}, static_cast<unsigned>(state.range(0)));
        benchmark::DoNotOptimize(layout.roads.data());
        state.counters["sites"] = static_cast<double>(layout.sites.size());
        state.counters["roads"] = static_cast<double>(layout.roads.size());
    }
}
BENCHMARK(BM_WholeLayoutVersion5)->ArgName("threads")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace vantrel
