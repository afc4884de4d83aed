/*
 * Tests a pack of twenty slots in which each entry pairs a slot with the id of an instance kept in
 * a separate store. Quantities live in the store, so picking up, adding, consuming and moving can
 * change the store and the slot list together, and the tests look at both. A refused call has to
 * leave both as they were, so several tests copy the state first and compare. A listener collects
 * the ids that leave the pack, in the order they are reported.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "rules/items/inventory.h"
#include "tests/rules/item_test_support.h"

namespace vantrel {
namespace {

using testing::GameItems;

// health_potion stacks to 10; gem to 20; iron_sword does not stack.
class InventoryTest : public ::testing::Test {
protected:
    ItemStore store;
    Inventory inventory{store};
    std::string error;
    std::vector<uint64_t> removed;

    // Registered before anything is carried, so `removed` covers the whole test. A test that wants
    // a new count clears it first.
    void SetUp() override {
        inventory.SetRemovalListener([this](uint64_t id) { removed.push_back(id); });
    }

    // Makes an instance that is in the store but in no slot. Create() returns 0 when it fails, so
    // 0 does not stand for an item.
    uint64_t Loose(const char* id, uint32_t quantity) {
        const uint64_t instance = store.Create(GameItems(), id, quantity, error);
        EXPECT_NE(instance, 0u) << error;
        return instance;
    }

    // Carries one new instance per quantity, in the lowest empty slots.
    std::vector<uint64_t> Carry(const char* id, std::initializer_list<uint32_t> quantities) {
        std::vector<uint64_t> ids;
        // Edits a copy of the entries and sets the whole list with Restore(), because AddNew()
        // would top up older stacks. This is how a test gets two part-filled stacks side by side,
        // such as 9 and 6 potions.
        std::vector<InventoryEntry> entries = inventory.List();
        for (uint32_t q : quantities) {
            ids.push_back(Loose(id, q));
            uint32_t slot = 0;
            // Tries slot numbers from 0 upwards. `entries` grows with each turn, so slots given
            // out earlier in this call count as taken too. The search has no upper limit;
            // Restore() refuses a list that goes past the last slot.
            while (std::any_of(entries.begin(), entries.end(), [&](const InventoryEntry& e) { return e.slot == slot; })) {
                ++slot;
            }
            entries.push_back({slot, ids.back()});
        }
        EXPECT_TRUE(inventory.Restore(entries, error)) << error;
        return ids;
    }

    // An empty slot counts as 0, so tests can compare quantities without checking for null.
    uint32_t QuantityAt(uint32_t slot) const {
        const ItemInstance* item = inventory.ItemAt(slot);
        return item == nullptr ? 0 : item->quantity;
    }
};

TEST_F(InventoryTest, PickUpMergesIntoStacksInSlotOrderThenSlotsTheRest) {
    const auto stacks = Carry("health_potion", {9, 6});
    // With stacks of at most 10, the 7 potions split three ways: 1 lifts slot 0 from 9 to 10, 4
    // lift slot 1 from 6 to 10, and the last 2 take slot 2 under the id that was picked up.
    const uint64_t seven = Loose("health_potion", 7);
    ASSERT_TRUE(inventory.PickUp(seven, GameItems(), error)) << error;
    EXPECT_EQ(QuantityAt(0), 10u);
    EXPECT_EQ(QuantityAt(1), 10u);
    EXPECT_EQ(inventory.ItemAt(2)->id, seven);
    EXPECT_EQ(QuantityAt(2), 2u);

    // Fully merged: the picked-up instance is gone from the store.
    ASSERT_TRUE(store.SetQuantity(stacks[0], 9, GameItems()));
    // With the stacks back at 9 and 6 there is room for exactly 1 + 4 = 5 potions, so nothing is
    // left for the picked-up instance to hold.
    ASSERT_TRUE(store.SetQuantity(stacks[1], 6, GameItems()));
    ASSERT_TRUE(inventory.Restore(std::vector<InventoryEntry>{{0, stacks[0]}, {1, stacks[1]}}, error));
    const uint64_t five = Loose("health_potion", 5);
    ASSERT_TRUE(inventory.PickUp(five, GameItems(), error)) << error;
    EXPECT_EQ(QuantityAt(0), 10u);
    EXPECT_EQ(QuantityAt(1), 10u);
    EXPECT_EQ(store.Find(five), nullptr);
    EXPECT_EQ(inventory.List().size(), 2u);
}

TEST_F(InventoryTest, FullInventoryRefusesWithoutTouchingTheStacks) {
    Carry("health_potion", {9});
    // Nineteen swords and the potion stack fill all twenty slots, while the stack still has room
    // for one more potion.
    Carry("iron_sword", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    const std::vector<ItemInstance> storeBefore = store.Snapshot();
    const std::vector<InventoryEntry> slotsBefore = inventory.List();

    const uint64_t three = Loose("health_potion", 3);
    // One of the 3 potions would fit the stack, but the other 2 have no slot. A pickup is all or
    // nothing, so the stack stays at 9 and the loose instance at 3.
    EXPECT_FALSE(inventory.PickUp(three, GameItems(), error));
    EXPECT_EQ(error, "INVENTORY FULL");
    EXPECT_EQ(QuantityAt(0), 9u);
    EXPECT_EQ(store.Find(three)->quantity, 3u);

    EXPECT_FALSE(inventory.AddNew(GameItems(), "health_potion", 2, error));
    EXPECT_EQ(error, "INVENTORY FULL");
    EXPECT_EQ(inventory.List(), slotsBefore);
    std::vector<ItemInstance> storeAfter = store.Snapshot();
    // This relies on the snapshot listing the newest instance last.
    storeAfter.pop_back();  // the loose potions
    EXPECT_EQ(storeAfter, storeBefore);
}

TEST_F(InventoryTest, PickUpRefusals) {
    const uint64_t sword = Carry("iron_sword", {1}).front();
    EXPECT_FALSE(inventory.PickUp(sword, GameItems(), error));
    EXPECT_EQ(error, "Invalid pickup item");
    EXPECT_FALSE(inventory.PickUp(999, GameItems(), error));
    EXPECT_EQ(error, "Invalid pickup item");
    // Freshly loaded defaults are not frozen. The gem exists in them, so the refusal comes from
    // the open registry and not from an unknown item.
    ItemRegistry open = ItemRegistry::LoadCompiledDefaults();
    EXPECT_FALSE(inventory.PickUp(Loose("gem", 1), open, error));
    EXPECT_EQ(error, "Invalid pickup item");
}

TEST_F(InventoryTest, AddNewTopsUpThenFillsTheLowestEmptySlots) {
    Carry("iron_sword", {1});
    // The sword holds slot 0, so 25 potions become stacks of 10, 10 and 5 in slots 1 to 3.
    ASSERT_TRUE(inventory.AddNew(GameItems(), "health_potion", 25, error)) << error;
    EXPECT_EQ(QuantityAt(1), 10u);
    EXPECT_EQ(QuantityAt(2), 10u);
    EXPECT_EQ(QuantityAt(3), 5u);

    // Of 7 more, 5 fill slot 3 up to 10 and 2 open a new stack in slot 4.
    ASSERT_TRUE(inventory.AddNew(GameItems(), "health_potion", 7, error)) << error;
    EXPECT_EQ(QuantityAt(3), 10u);
    EXPECT_EQ(QuantityAt(4), 2u);

    // Two of an item that does not stack are refused, not spread over two slots. A caller has to
    // add them one at a time.
    EXPECT_FALSE(inventory.AddNew(GameItems(), "iron_sword", 2, error));
    EXPECT_EQ(error, "Unknown item or invalid quantity");
    EXPECT_FALSE(inventory.AddNew(GameItems(), "health_potion", 0, error));
    EXPECT_EQ(error, "Unknown item or invalid quantity");
    EXPECT_FALSE(inventory.AddNew(GameItems(), "no_such_item", 1, error));
    EXPECT_EQ(error, "Unknown item or invalid quantity");
    ItemRegistry open = ItemRegistry::LoadCompiledDefaults();
    EXPECT_FALSE(inventory.AddNew(open, "gem", 1, error));
    EXPECT_EQ(error, "Unknown item or invalid quantity");

    ASSERT_TRUE(inventory.AddNew(GameItems(), "iron_sword", 1, error)) << error;
    EXPECT_EQ(inventory.ItemAt(5)->definitionId, "iron_sword");
    EXPECT_EQ(error, "");
}

TEST_F(InventoryTest, AddNewLeavesTheStoreUntouchedWhenCreationFails) {
    // A store one instance short of full: the second new stack cannot be made.
    std::vector<ItemInstance> records;
    // Ids 1 to kMaxItemInstances - 1 are in use, which leaves room for a single instance, and the
    // next id is kMaxItemInstances.
    for (uint64_t id = 1; id < kMaxItemInstances; ++id) records.push_back({id, "gem", 1, 0, "", 0.0f});
    ASSERT_TRUE(store.Restore(records, kMaxItemInstances, GameItems(), error));
    // 15 potions need two instances, 10 and 5, and only one can be made. The first must not be
    // left behind, so the size, the next id and the slot list are all compared with their earlier
    // values.
    EXPECT_FALSE(inventory.AddNew(GameItems(), "health_potion", 15, error));
    EXPECT_EQ(error, "Invalid item or exhausted item allocator/store");
    EXPECT_EQ(store.Size(), kMaxItemInstances - 1);
    EXPECT_EQ(store.NextId(), kMaxItemInstances);
    EXPECT_TRUE(inventory.List().empty());
}

TEST_F(InventoryTest, ConsumePartOrAllOfAStack) {
    const uint64_t potions = Carry("health_potion", {5}).front();
    EXPECT_FALSE(inventory.Consume(potions, 0, GameItems()));
    // Asking for 6 of 5 takes nothing; it does not use up the 5 that are there.
    EXPECT_FALSE(inventory.Consume(potions, 6, GameItems()));
    EXPECT_FALSE(inventory.Consume(Loose("health_potion", 5), 1, GameItems()));  // not carried
    EXPECT_TRUE(inventory.Consume(potions, 2, GameItems()));
    EXPECT_EQ(store.Find(potions)->quantity, 3u);
    // The listener hears about ids that leave the pack, not about a smaller quantity.
    EXPECT_TRUE(removed.empty());

    // Using the last 3 deletes the instance from the store, frees its slot and reports the id
    // once.
    EXPECT_TRUE(inventory.Consume(potions, 3, GameItems()));
    EXPECT_EQ(store.Find(potions), nullptr);
    EXPECT_EQ(inventory.ItemAt(0), nullptr);
    EXPECT_EQ(removed, std::vector<uint64_t>{potions});
}

TEST_F(InventoryTest, RemoveKeepsTheInstanceInTheStore) {
    const uint64_t sword = Carry("iron_sword", {1}).front();
    EXPECT_FALSE(inventory.Remove(0));
    // Only the slot entry goes; the instance lives on in the store, unlike one that Consume() uses
    // up. The second call fails because the sword is no longer carried, and it adds no second
    // report.
    EXPECT_TRUE(inventory.Remove(sword));
    EXPECT_FALSE(inventory.Remove(sword));
    EXPECT_NE(store.Find(sword), nullptr);
    EXPECT_EQ(inventory.Find(sword), nullptr);
    EXPECT_EQ(removed, std::vector<uint64_t>{sword});
}

TEST_F(InventoryTest, RestoreChecksEveryEntryAndReportsWhatLeft) {
    const auto ids = Carry("gem", {1, 2, 3});
    const std::vector<InventoryEntry> before = inventory.List();
    const uint64_t loose = Loose("gem", 4);

    std::vector<InventoryEntry> tooMany;
    // 21 entries are one more than the pack can hold. i % 20 keeps each slot number in range, and
    // the capacity message shows that the count is tested before the repeated ids and slots in the
    // same list.
    for (uint32_t i = 0; i < 21; ++i) tooMany.push_back({i % 20, ids[0]});
    EXPECT_FALSE(inventory.Restore(tooMany, error));
    EXPECT_EQ(error, "Invalid inventory capacity");

    // In the first two lists the first entry is good by itself, so they also show that nothing is
    // applied before the whole list has passed.
    const std::vector<std::vector<InventoryEntry>> bad = {
        {{0, ids[0]}, {1, ids[0]}},  // id twice
        {{0, ids[0]}, {0, ids[1]}},  // slot twice
        {{20, ids[0]}},              // no such slot
        {{0, 12345}},                // unknown id
        {{0, 0}},
    };
    for (const auto& entries : bad) {
        EXPECT_FALSE(inventory.Restore(entries, error));
        EXPECT_EQ(error, "Invalid inventory slot/reference");
        EXPECT_EQ(inventory.List(), before);
    }
    EXPECT_TRUE(removed.empty());

    // ids[1] moves from slot 1 to slot 7 and is still carried, so it is not reported; ids[0] and
    // ids[2] are. The entries are given as 7 then 3, and List() returns them by slot.
    ASSERT_TRUE(inventory.Restore(std::vector<InventoryEntry>{{7, ids[1]}, {3, loose}}, error));
    EXPECT_EQ(inventory.List(), (std::vector<InventoryEntry>{{3, loose}, {7, ids[1]}}));
    EXPECT_EQ(removed, (std::vector<uint64_t>{ids[0], ids[2]}));

    removed.clear();
    ASSERT_TRUE(inventory.Restore({}, error));
    EXPECT_EQ(removed, (std::vector<uint64_t>{loose, ids[1]}));  // old slot order
}

// MoveBetween() is static and works on two plain entry lists that share one store, so neither an
// Inventory object nor its listener takes part.
TEST(InventoryMoveBetween, MovesOneSlotBetweenLists) {
    ItemStore store;
    std::string error;
    const auto make = [&](const char* id, uint32_t q) { return store.Create(GameItems(), id, q, error); };
    const uint64_t chestPotions = make("health_potion", 7);
    const uint64_t chestSword = make("iron_sword", 1);
    const uint64_t packPotions = make("health_potion", 8);
    std::vector<InventoryEntry> chest = {{0, chestPotions}, {4, chestSword}};
    std::vector<InventoryEntry> pack = {{2, packPotions}};

    // The pack's 8 potions take 2 of the chest's 7. The other 5 keep their id and go to slot 0,
    // the lowest empty slot of the pack.
    ASSERT_TRUE(Inventory::MoveBetween(store, GameItems(), chest, pack, 0, error)) << error;
    EXPECT_EQ(chest, (std::vector<InventoryEntry>{{4, chestSword}}));
    EXPECT_EQ(pack, (std::vector<InventoryEntry>{{0, chestPotions}, {2, packPotions}}));
    EXPECT_EQ(store.Find(packPotions)->quantity, 10u);
    EXPECT_EQ(store.Find(chestPotions)->quantity, 5u);

    const auto chestBefore = chest;
    const auto packBefore = pack;
    EXPECT_FALSE(Inventory::MoveBetween(store, GameItems(), chest, pack, 1, error));
    EXPECT_EQ(error, "EMPTY SLOT");
    EXPECT_FALSE(Inventory::MoveBetween(store, GameItems(), chest, pack, 20, error));
    EXPECT_EQ(error, "EMPTY SLOT");
    // The potions already lie in the pack, so this list claims them a second time. The move asks
    // for the sword in slot 4, which is in order itself: both lists are checked as a whole, not
    // just the slot that moves.
    std::vector<InventoryEntry> shared = {{9, chestPotions}, {4, chestSword}};
    EXPECT_FALSE(Inventory::MoveBetween(store, GameItems(), shared, pack, 4, error));
    EXPECT_EQ(error, "DUPLICATE ITEM OWNERSHIP");
    std::vector<InventoryEntry> broken = {{0, 777}};
    EXPECT_FALSE(Inventory::MoveBetween(store, GameItems(), broken, pack, 0, error));
    EXPECT_EQ(error, "Invalid inventory slot/reference");

    std::vector<InventoryEntry> full;
    // Each gem is an instance of its own, so twenty of them fill the list although gems stack. A
    // sword cannot merge into them and finds no slot.
    for (uint32_t slot = 0; slot < 20; ++slot) full.push_back({slot, make("gem", 1)});
    EXPECT_FALSE(Inventory::MoveBetween(store, GameItems(), chest, full, 4, error));
    EXPECT_EQ(error, "INVENTORY FULL");
    EXPECT_EQ(chest, chestBefore);
    EXPECT_EQ(pack, packBefore);
    EXPECT_EQ(store.Find(chestPotions)->quantity, 5u);
}

}  // namespace
}  // namespace vantrel
