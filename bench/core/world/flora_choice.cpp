// The per-candidate work of tile flora: one seeded variant choice per layer
// and one size roll, as run thousands of times per tile on the workers; plus
// the id lookup the world scene makes per placed prop.
#include <benchmark/benchmark.h>

#include "content/catalogue/decoration_lookup.h"
#include "core/math/hash.h"

namespace vantrel {
namespace {

void BM_ChooseFloraVariant(benchmark::State& state) {
    const uint64_t layer = static_cast<uint64_t>(state.range(0));
    uint64_t seed = 1;
    for (auto _ : state) {
        seed = HashMix64(seed);
        const float density = static_cast<float>(seed & 0xFF) / 255.0f * 0.92f;
        benchmark::DoNotOptimize(ChooseFloraVariant(layer, seed, density, false));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ChooseFloraVariant)->DenseRange(0, 3)->ArgName("layer");

void BM_RollScale(benchmark::State& state) {
    const DecorationAsset& tree = *FloraPickListEntry(3, 13);
    uint64_t seed = 1;
    for (auto _ : state) {
        seed = HashMix64(seed);
        benchmark::DoNotOptimize(tree.RollScale(seed, true));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RollScale);

void BM_FindDecorationAsset(benchmark::State& state) {
    const auto& rows = DecorationCatalogue();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FindDecorationAsset(rows[i].id));
        i = (i + 97) % rows.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindDecorationAsset);

}  // namespace
}  // namespace vantrel
