// Per-frame tuning reads: gameplay keys (set and defaulted) and the actor
// lookups a crowd of creatures makes every update.
#include <benchmark/benchmark.h>

#include <string>

#include "core/tuning/actor_tuning.h"
#include "core/tuning/tuning_registry.h"

namespace vantrel {
namespace {

TuningRegistry& PreparedRegistry() {
    static TuningRegistry registry = [] {
        TuningRegistry r;
        RegisterGameplayTuningType(r);
        std::string message;
        r.SetPreview("gameplay", "far_range", 2000.0f, message);
        r.SetPreview("wolf", "walk", 1.5f, message);
        r.SetPreview("wolf", "animation_1", 1.25f, message);
        return r;
    }();
    return registry;
}

void BM_GameplayValueSet(benchmark::State& state) {
    const TuningRegistry& registry = PreparedRegistry();
    for (auto _ : state) benchmark::DoNotOptimize(registry.Get("gameplay", "far_range"));
}
BENCHMARK(BM_GameplayValueSet);

// A default found at the end of the descriptor list: the slowest fallback.
void BM_GameplayValueDefaultLast(benchmark::State& state) {
    const TuningRegistry& registry = PreparedRegistry();
    for (auto _ : state) benchmark::DoNotOptimize(registry.Get("gameplay", "camp_strength"));
}
BENCHMARK(BM_GameplayValueDefaultLast);

// One creature's reads per update: walk speed, animation rate and sprite tuning.
void BM_CreatureUpdateReads(benchmark::State& state) {
    const TuningRegistry& registry = PreparedRegistry();
    EntityVisual visual;
    visual.spriteSet = "wolf";
    for (auto _ : state) {
        benchmark::DoNotOptimize(MoveSpeedFor(registry, "wolf", 3.0f, false));
        benchmark::DoNotOptimize(AnimationRateFor(registry, "wolf", 1));
        benchmark::DoNotOptimize(CreatureSpriteTuning(registry, visual, "wolf"));
    }
}
BENCHMARK(BM_CreatureUpdateReads);

}  // namespace
}  // namespace vantrel
