// IsBlockedAt, MoveEntity and RayCast on one crowded tile: 100, 1,000 and
// 5,000 entities (props, turned props, creatures) plus 200 static boxes,
// through the entity grid (index 1) and by scanning every entity (index 0).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/math/hash.h"
#include "core/world/world.h"

namespace vantrel {
namespace {

// Hashes a counter that goes up by one per draw, so a seed fixes the whole sequence and adding or
// reordering a draw changes every later value.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}
    float Uniform(float lo, float hi) {
        // The shift leaves 24 bits, which a float holds exactly, and 16777216 is 2^24, so the
        // fraction lies in [0, 1). Bits of 8388608 give 0.5, and Uniform(-63, 63) then returns 0.
        return lo + (hi - lo) * static_cast<float>(HashMix64(state_++) >> 40) / 16777216.0f;
    }

private:
    uint64_t state_;
};

WorldPosition InTile(Random& r, float y) {
    WorldPosition p;
    p.localX = r.Uniform(-63, 63);
    p.localY = y;
    p.localZ = r.Uniform(-63, 63);
    return p;
}

struct Level {
    World world;
    EntityID player = 0;
    std::vector<WorldPosition> spots;
};

// One fixed seed and one order of draws give the indexed and the scanning run identical levels.
// The boxes are drawn first, so they also match across entity counts, while the player and the
// spots shift with the count.
std::unique_ptr<Level> MakeLevel(int entities, bool indexed) {
    auto level = std::make_unique<Level>();
    World& world = level->world;
    Random r(7);
    world.groundHeight = [](const WorldPosition&) { return 0.0f; };
    for (int i = 0; i < 200; ++i) {
        StaticBox b;
        b.centre = InTile(r, 1);
        b.size = {r.Uniform(0.5f, 8), 2, r.Uniform(0.5f, 8)};
        world.AddStaticBox(b);
    }
    for (int i = 0; i < entities; ++i) {
        // Every fifth entity is a creature that is mobile and blocks bodies but is not solid; the
        // rest are solid scenery. Shape follows odd and even instead, so both groups mix the two:
        // creature 0 is a Box, creature 5 a YawBox.
        auto e = std::make_unique<Entity>(i % 5 == 0 ? EntityType::Creature : EntityType::Scenery);
        e->SetPosition(InTile(r, 1));
        e->SetScale({r.Uniform(0.3f, 2), r.Uniform(0.5f, 2), r.Uniform(0.3f, 2)});
        e->SetYaw(r.Uniform(0, 360));
        e->SetColliderShape(i % 2 ? ColliderShape::YawBox : ColliderShape::Box);
        e->SetCollidable(true);
        e->solid = i % 5 != 0;
        e->mobile = e->bodyBlocks = i % 5 == 0;
        world.AddEntity(std::move(e));
    }
    auto player = std::make_unique<Entity>(EntityType::PlayerBody);
    player->SetPosition(InTile(r, 1.65f));
    player->SetScale({0.56f, 1.65f, 0.56f});
    player->SetColliderOffset({0, -0.5f, 0});
    player->SetCollidable(true);
    player->mobile = true;
    player->rayHittable = false;
    // The raw pointer is taken before the move empties the unique_ptr, because the id is read
    // after AddEntity.
    Entity* raw = player.get();
    world.AddEntity(std::move(player));
    level->player = raw->id;
    // The count must stay a power of two: the benchmarks wrap their index with & 1023, so step
    // 1024 returns to spot 0.
    for (int i = 0; i < 1024; ++i) level->spots.push_back(InTile(r, 1.65f));
    world.UseEntityIndex(indexed);
    return level;
}

void BM_IsBlockedAt(benchmark::State& state) {
    auto level = MakeLevel(static_cast<int>(state.range(0)), state.range(1) != 0);
    size_t i = 0;
    int blocked = 0;
    for (auto _ : state) {
        blocked += level->world.IsBlockedAt(level->player, level->spots[i++ & 1023], true);
    }
    state.counters["blocked%"] = 100.0 * blocked / static_cast<double>(state.iterations());
}
BENCHMARK(BM_IsBlockedAt)->ArgsProduct({{100, 1000, 5000}, {1, 0}})->ArgNames({"entities", "index"});

// One simulation step of walking: 0.21 units, three sub-steps, each axis
// tried apart.
void BM_MoveEntity(benchmark::State& state) {
    auto level = MakeLevel(static_cast<int>(state.range(0)), state.range(1) != 0);
    World& world = level->world;
    Entity* player = world.FindEntity(level->player);
    size_t i = 0;
    for (auto _ : state) {
        // The player walks 64 steps from each spot, then jumps to the next, which keeps it from
        // drifting out of the crowd. Step 128 starts from spot 2.
        if ((i & 63) == 0) player->SetPosition(level->spots[(i >> 6) & 1023]);
        // 37 shares no factor with 360, so the heading takes each whole degree once before
        // repeating: step 10 gives 370, which wraps to 10.
        player->SetYaw(static_cast<float>((i * 37) % 360));
        world.MoveEntity(level->player, 1, 0.3f, 1, 0.05f, true);
        ++i;
    }
}
BENCHMARK(BM_MoveEntity)->ArgsProduct({{100, 1000, 5000}, {1, 0}})->ArgNames({"entities", "index"});

void BM_RayCast(benchmark::State& state) {
    auto level = MakeLevel(static_cast<int>(state.range(0)), state.range(1) != 0);
    const float reach = static_cast<float>(state.range(2));
    size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        const WorldPosition& from = level->spots[i & 1023];
        Ray ray;
        ray.originX = from.localX;
        ray.originY = from.localY;
        ray.originZ = from.localZ;
        // The remainder is cast to int before the subtraction, since unsigned 0 - 3 would wrap to
        // a huge value. The added 0.5 on Z keeps the direction from ever being purely vertical: i
        // = 2 gives (-1, -0.2, 0.5).
        ray.dirX = static_cast<float>(static_cast<int>(i % 7) - 3);
        ray.dirY = -0.2f;
        ray.dirZ = static_cast<float>(static_cast<int>(i % 5) - 2) + 0.5f;
        RayHit hit;
        hits += level->world.RayCast(ray, reach, hit, MakeQueryFilter(level->player, QueryMode::SolidOrInteractable));
        ++i;
    }
    state.counters["hit%"] = 100.0 * hits / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RayCast)
    ->ArgsProduct({{100, 1000, 5000}, {1, 0}, {3, 40}})
    ->ArgNames({"entities", "index", "reach"});

}  // namespace
}  // namespace vantrel
