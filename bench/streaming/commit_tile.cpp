// The main thread's share of one streamed tile: CommitPreparedTile (content
// entities, outdoor dressing, site entities of the settlements it reaches,
// residency reconciliation) for the tiles around a city's centre, each
// committed once into a streamer whose worker wants them. Goal: under 4 ms
// per tile, so that a frame never hitches.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>
#include <vector>

#include "bench/streaming/streaming_bench_world.h"
#include "core/definitions/object_definitions.h"
#include "core/world/world.h"
#include "streaming/streamer/tile_streamer.h"

namespace vantrel {
namespace {

void BM_CommitPreparedTile(benchmark::State& state) {
    const bench::DressingBenchWorld& w = bench::SharedDressingBenchWorld();
    const auto materials = bench::BenchTerrainMaterials();
    const TileCoord centre = bench::ScenarioTile(w, state.range(0) == 0 ? 0 : 3);
    World world;
    world.groundHeight = [&w](const WorldPosition& p) { return w.macro->GroundHeight(p, w.sites); };
    TileStreamer streamer(world, ObjectDefinitionRegistry::BuiltIn(), w.macro->Seed());
    streamer.SetMacroWorld(w.macro);
    streamer.SetWorldSites(w.sites);
    streamer.StartWorker(materials);
    WorldPosition player;
    player.tileX = centre.x;
    player.tileZ = centre.z;
    streamer.UpdateFocus(player);
    // The worker prepares its two tiles ahead and then waits untouched.
    while (streamer.Worker()->Stats().prepared < 2) std::this_thread::sleep_for(std::chrono::milliseconds(5));

    std::vector<std::unique_ptr<PreparedTile>> tiles;
    for (TileCoord tile : streamer.LoadOrder()) {
        tiles.push_back(PrepareTile(*w.macro, w.sites, w.macro->Seed(), tile, *materials, streamer.Worker()->Generation()));
    }
    size_t next = 0;
    for (auto _ : state) {
        streamer.CommitPreparedTile(std::move(tiles[next++]));
    }
    state.counters["entities"] = static_cast<double>(world.LiveEntityCount());
    streamer.StopWorker();
}
// Each iteration commits another tile of the 25 around the centre.
BENCHMARK(BM_CommitPreparedTile)->ArgName("open_city")->DenseRange(0, 1)->Iterations(25)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vantrel
