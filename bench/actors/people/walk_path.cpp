// Walk planning through a town of houses on a 20-unit lattice (8 x 10 each,
// streets 12 and 10 wide between them): the typical walk home, about 56
// units across a 60 x 60 grid, and the worst request still searched, corner
// to corner of a 600 x 600 grid.
#include <benchmark/benchmark.h>

#include "actors/people/walk_path.h"
#include "sites/settlement/settlement_geometry.h"
#include "sites/settlement/settlement_world.h"
#include "tests/sites/settlement_fixtures.h"

namespace vantrel {
namespace {

SettlementWorld LatticeTown(double extent) {
    SettlementWorld world;
    world.settlements.push_back(testing::MakeSettlement(kSiteCity, 0.0, 0.0, 10.0f));
    for (double x = -extent; x <= extent; x += 20.0) {
        for (double z = -extent; z <= extent; z += 20.0) {
            SettlementBuilding house;
            house.kind = kBuildingHouse;
            house.width = 8.0f;
            house.depth = 10.0f;
            house.id = world.buildings.size() + 1;
            testing::PlaceBuilding(world, 0, house, x + 10.0, z + 10.0);
        }
    }
    world.IndexTiles();
    return world;
}

void BM_WalkPathTypical(benchmark::State& state) {
    const SettlementWorld world = LatticeTown(100.0);
    const WorldPosition from = PositionAtWorld(-40.0, -40.0, 0.0f);
    const WorldPosition to = PositionAtWorld(0.0, 0.0, 0.0f);
    for (auto _ : state) benchmark::DoNotOptimize(FindWalkPath(world, from, to));
}
BENCHMARK(BM_WalkPathTypical)->Unit(benchmark::kMicrosecond);

void BM_WalkPathWorst(benchmark::State& state) {
    const SettlementWorld world = LatticeTown(600.0);
    const WorldPosition from = PositionAtWorld(-560.0, -560.0, 0.0f);
    const WorldPosition to = PositionAtWorld(560.0, 560.0, 0.0f);
    for (auto _ : state) benchmark::DoNotOptimize(FindWalkPath(world, from, to));
}
BENCHMARK(BM_WalkPathWorst)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vantrel
