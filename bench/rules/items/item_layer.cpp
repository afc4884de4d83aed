// The item layer: building the registry at start-up, and one player action
// on the inventory with a crowded item store, beside what copying the whole
// store for that action would cost.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "rules/items/inventory.h"
#include "rules/items/item_registry.h"

namespace vantrel {
namespace {

const ItemRegistry& Items() {
    static const ItemRegistry registry = [] {
        ItemRegistry r = ItemRegistry::LoadCompiledDefaults();
        r.AddRankedVariants();
        r.Freeze();
        return r;
    }();
    return registry;
}

// A store near its limit, as a long game with many containers would have.
ItemStore CrowdedStore(size_t count) {
    std::vector<ItemInstance> records;
    for (uint64_t id = 1; id <= count; ++id) records.push_back({id, id % 2 ? "gem" : "rank_sword_3_1", 1, 0, "", 0.0f});
    for (ItemInstance& r : records) {
        if (r.definitionId != "gem") {
            r.enchantmentId = "rank_1_3";
            r.charge = 10.0f;
        }
    }
    ItemStore store;
    std::string error;
    if (!store.Restore(records, count + 1, Items(), error)) throw std::runtime_error(error);
    return store;
}

void BM_BuildItemRegistry(benchmark::State& state) {
    for (auto _ : state) {
        ItemRegistry r = ItemRegistry::LoadCompiledDefaults();
        r.AddRankedVariants();
        r.Freeze();
        benchmark::DoNotOptimize(r.size());
    }
}
BENCHMARK(BM_BuildItemRegistry)->Unit(benchmark::kMicrosecond);

// Adding a stack of potions and drinking it again: two transactional changes.
void BM_AddNewThenConsume(benchmark::State& state) {
    ItemStore store = CrowdedStore(static_cast<size_t>(state.range(0)));
    Inventory inventory(store);
    std::string error;
    for (auto _ : state) {
        if (!inventory.AddNew(Items(), "health_potion", 5, error)) state.SkipWithError(error.c_str());
        const uint64_t id = inventory.ItemAt(0)->id;
        inventory.Consume(id, 5, Items());
    }
}
BENCHMARK(BM_AddNewThenConsume)->Arg(100)->Arg(9000)->Unit(benchmark::kMicrosecond);

// Picking up an item from a world stack into a matching carried stack.
void BM_PickUpMerge(benchmark::State& state) {
    ItemStore store = CrowdedStore(static_cast<size_t>(state.range(0)));
    Inventory inventory(store);
    std::string error;
    inventory.AddNew(Items(), "arrow", 1, error);
    const uint64_t carried = inventory.ItemAt(0)->id;
    for (auto _ : state) {
        const uint64_t loose = store.Create(Items(), "arrow", 3, error);
        if (!inventory.PickUp(loose, Items(), error)) state.SkipWithError(error.c_str());
        store.SetQuantity(carried, 1, Items());
    }
}
BENCHMARK(BM_PickUpMerge)->Arg(100)->Arg(9000)->Unit(benchmark::kMicrosecond);

// What a transaction that copies the whole store would pay before any work.
void BM_CopyWholeStore(benchmark::State& state) {
    const ItemStore store = CrowdedStore(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        ItemStore copy = store;
        benchmark::DoNotOptimize(copy.Size());
    }
}
BENCHMARK(BM_CopyWholeStore)->Arg(100)->Arg(9000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vantrel
