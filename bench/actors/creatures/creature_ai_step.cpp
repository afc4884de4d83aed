// The creature AI step: 10 to 1,000 grizzly bears on flat ground around one
// player body, each of them noticing it, running at it and crowding round it
// for two seconds (40 World updates of 0.05 s). Every step a creature takes
// asks for the bodies near the spot it steps to; with the world's entity
// index that is a look at its neighbours, without it (the "scan" variant) a
// walk over every entity of the level.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "actors/creatures/creature_entity.h"
#include "actors/player/player_entity.h"
#include "core/math/hash.h"
#include "core/world/world.h"
#include "tests/support/character_art_fixture.h"

namespace vantrel {
namespace {

WorldPosition At(float x, float y, float z) {
    WorldPosition p;
    p.localX = x;
    p.localY = y;
    p.localZ = z;
    p.Normalize();
    return p;
}

// Bears on a disc of radius 12 (all of them see the player) or, past 150
// bears, wide enough to keep about one bear per 3 square units.
std::unique_ptr<World> Level(int count, bool index) {
    auto world = std::make_unique<World>();
    world->UseEntityIndex(index);
    auto body = std::make_unique<PlayerEntity>();
    body->SetPosition(At(0.0f, kPlayerStandingHeight, 0.0f));
    world->AddEntity(std::move(body));
    const float radius = std::max(12.0f, std::sqrt(static_cast<float>(count) * 3.0f / 3.14159f));
    for (int i = 0; i < count; ++i) {
        const uint64_t h = HashMix64(static_cast<uint64_t>(i) + 1);
        const float angle = static_cast<float>(h % 3600) * 0.1f;
        const float r = 2.0f + (radius - 2.0f) * std::sqrt(static_cast<float>((h >> 16) % 1000) / 1000.0f);
        const float a = angle * 3.14159f / 180.0f;
        const WorldPosition p = At(std::cos(a) * r, 0.0f, std::sin(a) * r);
        // Facing the player, so every bear notices it at once.
        const float yaw = std::atan2(-p.localX, p.localZ) * 180.0f / 3.14159f;
        auto bear = std::make_unique<CreatureEntity>(p, p, h, yaw);
        CreatureEntity& ref = *bear;
        world->AddEntity(std::move(bear));
        ref.Bind(*world, 1, {}, SpawnProfile(), -1);
        ref.Configure(CreatureKind::GrizzlyBear, DefaultCreatureProfile(CreatureKind::GrizzlyBear), [](int32_t, uint64_t) {});
    }
    return world;
}

void Hunt(benchmark::State& state, bool index) {
    testing::LoadShippedCharacterArt();
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<World> world = Level(count, index);
        state.ResumeTiming();
        for (int step = 0; step < 40; ++step) world->Update(0.05);
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count * 40);
}

void BM_CreatureAiStep(benchmark::State& state) { Hunt(state, true); }
void BM_CreatureAiStepScan(benchmark::State& state) { Hunt(state, false); }
BENCHMARK(BM_CreatureAiStep)->Arg(10)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreatureAiStepScan)->Arg(10)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vantrel
