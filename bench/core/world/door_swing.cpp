// One 0.05 s step of a swinging wooden door (about 42 obstruction checks) in
// a tile crowded with 100, 1,000 and 5,000 entities, through the entity grid
// (index 1) and by scanning every entity (index 0).
#include <benchmark/benchmark.h>

#include <memory>

#include "core/definitions/object_definitions.h"
#include "core/math/hash.h"
#include "core/world/door_entity.h"
#include "core/world/object_placement.h"
#include "core/world/world.h"

namespace vantrel {
namespace {

float Unit(uint64_t i) { return static_cast<float>(HashMix64(i) >> 40) / 16777216.0f; }

void BM_DoorSwingStep(benchmark::State& state) {
    // Built and frozen once, then shared by all runs and never deleted, so it stays valid for each
    // world made here.
    static const ObjectDefinitionRegistry* registry = [] {
        auto* r = new ObjectDefinitionRegistry();
        r->Freeze();
        return r;
    }();
    World world;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto e = std::make_unique<Entity>(i % 5 == 0 ? EntityType::Creature : EntityType::Scenery);
        WorldPosition p;
        // Indices 3i and 3i + 1 never coincide between entities or axes, so each coordinate hashes
        // its own number. A value of 0.5 lands on 0, and 0 on -63.
        p.localX = Unit(3 * i) * 126 - 63;
        p.localY = 1;
        p.localZ = Unit(3 * i + 1) * 126 - 63;
        e->SetPosition(p);
        e->SetScale({0.5f, 1.6f, 0.5f});
        e->SetCollidable(true);
        e->mobile = i % 5 == 0;
        world.AddEntity(std::move(e));
    }
    ObjectPlacement at;
    at.localY = 1.4f;
    // The cast is unchecked and relies on this definition spawning a DoorEntity.
    auto* door = static_cast<DoorEntity*>(
        world.FindEntity(World::SpawnDefinedObject(world, *registry, "wooden_door", at, {0, 0})));
    world.UseEntityIndex(state.range(1) != 0);
    const EntityID actor = 1;
    for (auto _ : state) {
        // A door at rest or obstructed is set going again before the step, so the loop does not
        // end up timing an idle door. In those iterations the Interact call is timed too.
        if (door->State() == DoorState::Open || door->State() == DoorState::Closed || door->Obstructed()) {
            door->Interact(world, actor);
        }
        door->Update(0.05f);
    }
}
BENCHMARK(BM_DoorSwingStep)->ArgsProduct({{100, 1000, 5000}, {1, 0}})->ArgNames({"entities", "index"});

}  // namespace
}  // namespace vantrel
