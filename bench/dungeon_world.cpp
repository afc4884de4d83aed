// Placing every wilderness dungeon of a continent, and generating the layout
// of one site of each kind and version.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/hash.h"
#include "sites/dungeon_macro.h"
#include "sites/prefab_generator.h"
#include "sites/seeded_spots.h"

namespace vantrel {
namespace {

constexpr uint64_t kSeed = 0x5EED0F3A11CE5EEDull;

// Neutral terrain shaping: clearing weight is zero, heights pass through unchanged and no square
// is walkable, so the natural ground is what the dungeon placement sees. The float pointer is left
// unwritten.
struct NoSettlements : SettlementTerrain {
    float ClearingWeight(const WorldPosition&, float*) const override { return 0.0f; }
    float ShapedHeightAt(const WorldPosition&, float natural) const override { return natural; }
    float RefineShapedHeight(const WorldPosition&, float h) const override { return h; }
    bool IsWalkableSquare(const WorldPosition&, float) const override { return false; }
};

// No settlements or roads to keep clear of: every other test runs as in game.
struct EmptyCivilisation : DungeonCivilisation {
    bool NearSettlement(const WorldPosition&, float) const override { return false; }
    bool NearRoad(const WorldPosition&, float) const override { return false; }
    bool IsSettlementBuildingId(uint64_t) const override { return false; }
};

// Built on the first call and kept for the process. Shaping is applied before the world is
// published as const, and callers fetch it ahead of their timed loop.
const MacroWorld& SharedWorld() {
    static const auto world = [] {
        auto w = std::make_unique<MacroWorld>(kSeed, 5, false);
        w->ShapeForSettlements(std::make_shared<NoSettlements>());
        return w;
    }();
    return *world;
}

// The game's limits: 300 sites from up to 40,000 attempts.
void BM_DungeonWorldPlacement(benchmark::State& state) {
    const EmptyCivilisation civilisation;
    const MacroDungeonTerrain terrain(SharedWorld(), civilisation);
    size_t sites = 0;
    for (auto _ : state) {
        // Placement happens in the constructor, so each iteration repeats it in full, and the
        // destructor is timed as well.
        DungeonWorld world(terrain, DungeonPlacementLimits{});
        sites = world.Sites().size();
        benchmark::DoNotOptimize(world.Sites().data());
    }
    state.counters["sites"] = static_cast<double>(sites);
}
BENCHMARK(BM_DungeonWorldPlacement)->Unit(benchmark::kMillisecond)->Iterations(5);

// Forces the draw to one kind and one size: each comparison yields 1 for the chosen entry and 0
// for the others, so kind 2 gives weights {0, 0, 1, 0}. Kind must be 0 to 3 and size 0 to 2, or
// all weights are zero.
DungeonSite SiteOf(int32_t kind, int32_t version, int32_t size) {
    DungeonPlacementLimits limits;
    limits.layoutVersion = version;
    limits.kindWeights = {kind == 0, kind == 1, kind == 2, kind == 3};
    limits.sizeWeights = {size == 0, size == 1, size == 2};
    limits.secondLevelChance = 1.0f;
    // Versions below 16 keep the mixed value distinct per kind and version: kind 1, version 3
    // gives 19. Size is not mixed in, so two sizes of the same pair start from the same hash and
    // differ through the weights alone.
    return DrawDungeonSite(HashMix64(kSeed ^ static_cast<uint64_t>(kind * 16 + version)), kSeed, limits);
}

// Args: kind, layout version, size class.
void BM_DungeonLayout(benchmark::State& state) {
    const DungeonSite site = SiteOf(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)),
                                    static_cast<int32_t>(state.range(2)));
    size_t modules = 0;
    for (auto _ : state) {
        DungeonLayout layout = GenerateDungeonLayout(site, DungeonGenerationLimits{});
        modules = layout.modules.size();
        benchmark::DoNotOptimize(layout.modules.data());
    }
    state.counters["modules"] = static_cast<double>(modules);
}
// The product runs 12 cases at size 1; the two extra cases add size 2 for kind 1, version 3 and
// for kind 0, version 1.
BENCHMARK(BM_DungeonLayout)
    ->ArgNames({"kind", "version", "size"})
    ->ArgsProduct({{0, 1, 2, 3}, {1, 2, 3}, {1}})
    ->Args({1, 3, 2})
    ->Args({0, 1, 2})
    ->Unit(benchmark::kMicrosecond);

// Treasure spots rebuild the layout's geometry in a scratch world each call.
void BM_TreasureSpots(benchmark::State& state) {
    // The layout is generated once before the loop, at version 3 and size 2, so its cost stays out
    // of the measured time.
    const DungeonLayout layout =
        GenerateDungeonLayout(SiteOf(static_cast<int32_t>(state.range(0)), 3, 2), DungeonGenerationLimits{});
    for (auto _ : state) benchmark::DoNotOptimize(TreasureSpots(layout, 0.55f));
}
BENCHMARK(BM_TreasureSpots)->ArgNames({"kind"})->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vantrel
