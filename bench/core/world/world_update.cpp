// World::Update and FindEntity over levels of 1,000 and 10,000 entities: a
// mix of scenery and creatures around one player body, as an outdoor level.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/math/hash.h"
#include "core/world/creature_hooks.h"
#include "core/world/world.h"

namespace vantrel {
namespace {

// Updates do no more than advance an animation clock, at half rate when distant, so the measured
// time is mostly the world's own walk over its entities.
class BenchCreature : public CreatureStateHooks {
public:
    BenchCreature() : CreatureStateHooks(EntityType::Creature) {}
    void Update(float dt) override { visual.animationTime += dt; }
    void UpdateDistant(float dt) override { visual.animationTime += dt * 0.5f; }
    int32_t BehaviourState() const override { return 0; }
    void EmitStateSound(World&, const WorldPosition&, int32_t, float) override {}
};

// The player body counts towards the total, hence the loop from 1. A count of 1,000 gives one
// body, 199 creatures and 800 pieces of scenery.
void Populate(World& world, int count) {
    auto body = std::make_unique<Entity>(EntityType::PlayerBody);
    world.AddEntity(std::move(body));
    for (int i = 1; i < count; ++i) {
        const uint64_t h = HashMix64(static_cast<uint64_t>(i));
        std::unique_ptr<Entity> e;
        if (i % 5 == 0) {
            e = std::make_unique<BenchCreature>();
        } else {
            e = std::make_unique<Entity>(EntityType::Scenery);
        }
        WorldPosition p;
        // Whole-number offsets from -1000 to 999; a remainder of 500 becomes -500. Z uses the hash
        // shifted by 20 bits so that it does not simply repeat X. Normalize runs before the
        // position is handed to the entity.
        p.localX = static_cast<float>(h % 2000) - 1000.0f;
        p.localZ = static_cast<float>((h >> 20) % 2000) - 1000.0f;
        p.Normalize();
        e->SetPosition(p);
        world.AddEntity(std::move(e));
    }
}

void BM_WorldUpdate(benchmark::State& state) {
    World world;
    Populate(world, static_cast<int>(state.range(0)));
    for (auto _ : state) world.Update(0.05);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WorldUpdate)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FindEntity(benchmark::State& state) {
    World world;
    const int count = static_cast<int>(state.range(0));
    Populate(world, count);
    uint64_t i = 0;
    for (auto _ : state) {
        // Remainders 0 to count - 1 become ids 1 to count, so 0 is never asked for. Hashing the
        // counter scatters the lookups instead of walking the ids in order.
        const EntityID id = static_cast<EntityID>(HashMix64(i++) % static_cast<uint64_t>(count) + 1);
        benchmark::DoNotOptimize(world.FindEntity(id));
    }
}
BENCHMARK(BM_FindEntity)->Arg(1000)->Arg(10000);

}  // namespace
}  // namespace vantrel
