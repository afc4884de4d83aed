/*
 * Exercises the store that holds item instances and hands out their ids, and the edit object that
 * groups changes to it. The fixture gives each test its own empty store and error string, while
 * the definitions come from the shared registry returned by GameItems(). The tests create, change,
 * erase and restore instances, then read back through Find, Snapshot and NextId, so that refusals
 * are seen to leave the state as it was. Edits work on their own view and reach the store on
 * Commit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "rules/items/item_store.h"
#include "rules/magic/enchantments.h"
#include "tests/rules/item_test_support.h"

namespace vantrel {
namespace {

using testing::GameItems;

// Create gives one message for the different causes of refusal tested here, so a caller cannot
// tell from the text which rule failed.
constexpr const char* kCreateRefused = "Invalid item or exhausted item allocator/store";

class ItemStoreTest : public ::testing::Test {
protected:
    ItemStore store;
    std::string error;

    uint64_t Create(const char* id, uint32_t quantity = 1) { return store.Create(GameItems(), id, quantity, error); }
};

TEST_F(ItemStoreTest, IdsCountUpAndAreNeverReused) {
    EXPECT_EQ(Create("iron_sword"), 1u);
    EXPECT_EQ(Create("arrow", 40), 2u);
    EXPECT_EQ(store.NextId(), 3u);
    EXPECT_TRUE(store.Erase(1));
    EXPECT_FALSE(store.Erase(1));
    // Id 1 is free after the erase, but the counter stands at 3 and does not go back.
    EXPECT_EQ(Create("iron_sword"), 3u);
    EXPECT_EQ(error, "");

    const ItemInstance* arrows = store.Find(2);
    ASSERT_NE(arrows, nullptr);
    EXPECT_EQ(*arrows, (ItemInstance{2, "arrow", 40, 0, "", 0.0f}));
    EXPECT_EQ(store.Find(1), nullptr);
}

TEST_F(ItemStoreTest, EnchantedItemsStartFullyCharged) {
    const uint64_t ring = Create("ring_healing");
    ASSERT_NE(ring, 0u);
    EXPECT_EQ(store.Find(ring)->enchantmentId, "healing_use");
    EXPECT_EQ(store.Find(ring)->charge, FindEnchantment("healing_use")->chargeCapacity);
    EXPECT_EQ(store.Find(Create("ring_ward"))->charge, 0.0f);  // constant effect: no charge
}

TEST_F(ItemStoreTest, CreateRefusals) {
    EXPECT_EQ(Create("iron_sword", 5), 0u);
    EXPECT_EQ(error, kCreateRefused);
    error.clear();
    EXPECT_EQ(Create("arrow", 0), 0u);
    EXPECT_EQ(error, kCreateRefused);
    EXPECT_EQ(Create("arrow", 1000), 0u);
    EXPECT_EQ(Create("no_such_item"), 0u);
    EXPECT_EQ(error, kCreateRefused);

    // The id and quantity are fine; this registry has not been frozen, and that alone makes Create
    // refuse.
    ItemRegistry open = ItemRegistry::LoadCompiledDefaults();
    EXPECT_EQ(store.Create(open, "iron_sword", 1, error), 0u);
    EXPECT_EQ(error, kCreateRefused);

    // A restored counter at the last id can hand out nothing more.
    ASSERT_TRUE(store.Restore({}, std::numeric_limits<uint64_t>::max(), GameItems(), error));
    EXPECT_EQ(Create("iron_sword"), 0u);
    EXPECT_EQ(error, kCreateRefused);
    EXPECT_EQ(store.Size(), 0u);
    // The counter stays at its maximum instead of wrapping to 0, which is the value Create returns
    // for failure.
    EXPECT_EQ(store.NextId(), std::numeric_limits<uint64_t>::max());
}

TEST_F(ItemStoreTest, FullStoreRefusesUntilAnErase) {
    std::vector<ItemInstance> records;
    // Fills the store with ids from 1 to the maximum while the next id is still usable, so the
    // count is the one thing left to refuse.
    for (uint64_t id = 1; id <= kMaxItemInstances; ++id) records.push_back({id, "gem", 1, 0, "", 0.0f});
    ASSERT_TRUE(store.Restore(records, kMaxItemInstances + 1, GameItems(), error)) << error;
    EXPECT_EQ(Create("gem"), 0u);
    EXPECT_EQ(error, kCreateRefused);
    ASSERT_TRUE(store.Erase(17));
    // Id 17 is not handed out again, and the refused call above used up no id.
    EXPECT_EQ(Create("gem"), kMaxItemInstances + 1);
}

TEST_F(ItemStoreTest, SetQuantityKeepsTheInstanceValid) {
    const uint64_t arrows = Create("arrow", 10);
    const uint64_t sword = Create("iron_sword");
    EXPECT_TRUE(store.SetQuantity(arrows, 999, GameItems()));
    EXPECT_EQ(store.Find(arrows)->quantity, 999u);
    // An arrow stack tops out at 999, so 1000 is refused rather than cut down, and the old
    // quantity stays.
    EXPECT_FALSE(store.SetQuantity(arrows, 1000, GameItems()));
    EXPECT_FALSE(store.SetQuantity(arrows, 0, GameItems()));
    EXPECT_FALSE(store.SetQuantity(sword, 2, GameItems()));
    EXPECT_FALSE(store.SetQuantity(99, 1, GameItems()));
    EXPECT_EQ(store.Find(arrows)->quantity, 999u);
}

TEST_F(ItemStoreTest, SetChargeWithinCapacityOnly) {
    const uint64_t ring = Create("ring_healing");
    const uint64_t sword = Create("iron_sword");
    const float capacity = FindEnchantment("healing_use")->chargeCapacity;
    EXPECT_TRUE(store.SetCharge(ring, 0.0f));
    EXPECT_TRUE(store.SetCharge(ring, capacity));
    // NaN compares false with both bounds, so a check written as two rejections would let it
    // through.
    for (float bad : {capacity + 0.5f, -0.1f, std::nanf(""), INFINITY}) {
        EXPECT_FALSE(store.SetCharge(ring, bad)) << bad;
    }
    EXPECT_EQ(store.Find(ring)->charge, capacity);
    EXPECT_FALSE(store.SetCharge(sword, 0.0f));
    EXPECT_FALSE(store.SetCharge(42, 1.0f));
}

TEST_F(ItemStoreTest, RecoverChargesByRateUpToCapacity) {
    // rank_1_2: capacity 100, 5 per hour. ring_ward is a constant effect.
    const uint64_t low = Create("rank_sword_1_2");
    const uint64_t high = Create("rank_axe_1_2");
    const uint64_t ward = Create("ring_ward");
    // Item ids put the rank before the element and enchantment ids the element before the rank, so
    // rank_sword_1_2 carries rank_2_1.
    ASSERT_EQ(FindEnchantment("rank_2_1")->chargeCapacity, 100.0f);
    ASSERT_TRUE(store.SetCharge(low, 60.0f));
    ASSERT_TRUE(store.SetCharge(high, 98.0f));

    for (double hours : {0.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity()}) store.RecoverCharges(hours);
    EXPECT_EQ(store.Find(low)->charge, 60.0f);

    // Two hours at 5 add 10: 60 becomes 70, while 98 would reach 108 and stops at the capacity of
    // 100.
    store.RecoverCharges(2.0);
    EXPECT_EQ(store.Find(low)->charge, 70.0f);
    EXPECT_EQ(store.Find(high)->charge, 100.0f);
    EXPECT_EQ(store.Find(ward)->charge, 0.0f);
}

TEST_F(ItemStoreTest, RestoreIsAllOrNothing) {
    ASSERT_NE(Create("gem", 3), 0u);
    const std::vector<ItemInstance> before = store.Snapshot();

    struct Case {
        const char* what;
        std::vector<ItemInstance> records;
        uint64_t nextId;
        const char* message;
    };
    const float capacity = FindEnchantment("rank_3_3")->chargeCapacity;
    // The oversized list holds blank records yet expects the size message, so the count is judged
    // before the records are looked at.
    const std::vector<Case> cases = {
        {"next id 0", {}, 0, "Invalid item store size, registry or allocator"},
        {"too many", std::vector<ItemInstance>(kMaxItemInstances + 1), 20000,
         "Invalid item store size, registry or allocator"},
        {"id equal to the next id", {{5, "gem", 1, 0, "", 0.0f}}, 5, "Invalid or duplicate item instance"},
        {"id twice", {{1, "gem", 1, 0, "", 0.0f}, {1, "vase", 1, 0, "", 0.0f}}, 5,
         "Invalid or duplicate item instance"},
        {"id 0", {{0, "gem", 1, 0, "", 0.0f}}, 5, "Invalid or duplicate item instance"},
        {"key number on a non-key", {{1, "gem", 1, 7, "", 0.0f}}, 5, "Invalid or duplicate item instance"},
        {"foreign enchantment", {{1, "ring", 1, 0, "healing_use", 0.0f}}, 5, "Invalid or duplicate item instance"},
        {"missing enchantment", {{1, "ring_healing", 1, 0, "", 0.0f}}, 5, "Invalid or duplicate item instance"},
        {"overcharged", {{1, "rank_sword_3_3", 1, 0, "rank_3_3", capacity + 1.0f}}, 5,
         "Invalid or duplicate item instance"},
        {"unknown definition", {{1, "nothing", 1, 0, "", 0.0f}}, 5, "Invalid or duplicate item instance"},
        {"too many units", {{1, "gem", 21, 0, "", 0.0f}}, 5, "Invalid or duplicate item instance"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(store.Restore(c.records, c.nextId, GameItems(), error)) << c.what;
        EXPECT_EQ(error, c.message) << c.what;
        EXPECT_EQ(store.Snapshot(), before) << c.what;
        // The one gem took id 1, so a next id of 2 must survive each failed restore.
        EXPECT_EQ(store.NextId(), 2u) << c.what;
    }
    ItemRegistry open = ItemRegistry::LoadCompiledDefaults();
    EXPECT_FALSE(store.Restore({}, 5, open, error));
    EXPECT_EQ(error, "Invalid item store size, registry or allocator");

    // The records are given out of id order. The key number is allowed on lock_key although the
    // gem above was refused one, and a charge equal to the capacity still counts as valid.
    const std::vector<ItemInstance> good = {{4, "lock_key", 1, 7, "", 0.0f},
                                            {2, "rank_sword_3_3", 1, 0, "rank_3_3", capacity}};
    ASSERT_TRUE(store.Restore(good, 5, GameItems(), error)) << error;
    EXPECT_EQ(error, "");
    EXPECT_EQ(store.Snapshot(), (std::vector<ItemInstance>{good[1], good[0]}));  // id order
    EXPECT_EQ(Create("gem"), 5u);
}

TEST_F(ItemStoreTest, EditChangesNothingUntilCommitted) {
    const uint64_t gems = Create("gem", 3);
    {
        ItemStoreEdit edit(store);
        EXPECT_TRUE(edit.SetQuantity(gems, 5, GameItems()));
        const uint64_t vase = edit.Create(GameItems(), "vase", 2, error);
        // The edit continues the store's numbering, but dropping it gives the number back: the
        // second edit below gets 2 again, and its commit is what moves the store's counter to 3.
        EXPECT_EQ(vase, 2u);
        EXPECT_EQ(edit.Find(gems)->quantity, 5u);
        EXPECT_TRUE(edit.Erase(vase));
        EXPECT_EQ(edit.Find(vase), nullptr);
        // Dropped without committing.
    }
    EXPECT_EQ(store.Find(gems)->quantity, 3u);
    EXPECT_EQ(store.NextId(), 2u);

    ItemStoreEdit edit(store);
    EXPECT_TRUE(edit.Erase(gems));
    EXPECT_EQ(edit.Create(GameItems(), "vase", 2, error), 2u);
    edit.Commit();
    EXPECT_EQ(store.Find(gems), nullptr);
    EXPECT_EQ(store.Find(2)->quantity, 2u);
    EXPECT_EQ(store.NextId(), 3u);
}

}  // namespace
}  // namespace vantrel
