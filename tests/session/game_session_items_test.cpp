/*
 * Checks how a GameSession gives, equips and unequips items, and which notices, log lines and
 * spells follow from that. Each test gets a fresh session from ItemsTest with its log captured,
 * and mostly puts items in through GiveItem, which reports a refusal by returning false and
 * filling the error string. Items exist in the item store, are held by the inventory and are worn
 * by id in the equipment, so several tests compare these three after one action. Tests that
 * compare the log as a whole clear it once their items are in place.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "rules/items/item_registry.h"
#include "session/game_session.h"
#include "tests/support/session_fixture.h"

namespace vantrel {
namespace {

using testing::LogLines;
using testing::MakeFlatSession;

// A flat session whose log is kept; the construction lines are dropped.
struct ItemsTest : ::testing::Test {
    // Declared before the session because the session is built with this log's hook; the session
    // is also destroyed first, while the log still exists.
    LogLines log;
    std::unique_ptr<GameSession> session = MakeFlatSession(SavedGame(), log.Hook());

    ItemsTest() { log.lines.clear(); }

    // Gives one item and returns the inventory slot it went to.
    uint32_t Give(const std::string& id) {
        std::string error;
        EXPECT_TRUE(session->GiveItem(id, 1, error)) << error;
        for (const InventoryEntry& entry : session->inventory.List()) {
            // Returns the first slot with this definition, so when the same item is given twice it
            // may not be the newest one.
            if (session->itemStore.Find(entry.id)->definitionId == id) return entry.slot;
        }
        ADD_FAILURE() << id;
        // Slot 0 is a real slot, but the failure recorded above has already failed the test.
        return 0;
    }
};

TEST_F(ItemsTest, GoldGoesToThePurseUpToItsLimit) {
    std::string error;
    session->economy.gold = 999999999;
    // 999999999 + 2 would pass the limit of 1000000000, and nothing is added in part: the purse
    // stays as it was. Adding 1 lands exactly on the limit and is allowed.
    EXPECT_FALSE(session->GiveItem("gold", 2, error));
    EXPECT_EQ(error, "Gold limit reached");
    EXPECT_EQ(session->economy.gold, 999999999u);
    EXPECT_TRUE(session->GiveItem("gold", 1, error));
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(session->economy.gold, 1000000000u);
    EXPECT_FALSE(session->GiveItem("gold", 1, error));

    session->economy.gold = 0;
    // An amount of zero is refused with the same message, even with an empty purse.
    EXPECT_FALSE(session->GiveItem("gold", 0, error));
    EXPECT_EQ(error, "Gold limit reached");
    // Gold goes to the purse alone: it takes no inventory slot and writes no log line, whether
    // given or refused.
    EXPECT_TRUE(session->inventory.List().empty());
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(ItemsTest, QuestParcelsAreNeverGiven) {
    std::string error;
    EXPECT_FALSE(session->GiveItem("quest_parcel", 1, error));
    EXPECT_EQ(error, "Parcels are issued by quests");
    // The prefix "quest_" is enough for the refusal, even though it names no item.
    EXPECT_FALSE(session->GiveItem("quest_", 1, error));
    EXPECT_EQ(error, "Parcels are issued by quests");
    // "quest" is no parcel: the ordinary rules take it, and the weight test
    // (which knows no such item) refuses it.
    EXPECT_FALSE(session->GiveItem("quest", 1, error));
    EXPECT_EQ(error, "Too heavy.");
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(ItemsTest, GivingLogsWhatWasAddedOrRefused) {
    std::string error;
    EXPECT_TRUE(session->GiveItem("lockpick", 3, error));
    // Lockpicks stack, so three of them take a single slot.
    EXPECT_EQ(session->inventory.ItemAt(0)->quantity, 3u);
    // Lifts the weight limit out of the way, so that the slots run out first.
    session->economy.carryCapacity = 100000.0f;
    // One slot of lockpicks and 19 swords fill 20 slots; the next sword is the one refused.
    for (int i = 0; i < 19; ++i) ASSERT_TRUE(session->GiveItem("iron_sword", 1, error)) << i;
    EXPECT_FALSE(session->GiveItem("iron_sword", 1, error));
    EXPECT_EQ(error, "INVENTORY FULL");
    EXPECT_EQ(log.lines.front(), "Inventory added lockpick x3");
    EXPECT_EQ(log.lines[1], "Inventory added iron_sword x1");
    EXPECT_EQ(log.lines.back(), "Inventory add failed: INVENTORY FULL");
}

TEST_F(ItemsTest, WeightLimitRefusesWithoutChange) {
    std::string error;
    session->economy.carryCapacity = 1.0f;
    EXPECT_FALSE(session->GiveItem("iron_sword", 1, error));
    EXPECT_EQ(error, "Too heavy.");
    EXPECT_TRUE(session->inventory.List().empty());
    // The refused sword leaves nothing behind in the item store either.
    EXPECT_EQ(session->itemStore.Size(), 0u);
}

TEST_F(ItemsTest, EquippingAWornItemTakesItOff) {
    const uint32_t slot = Give("iron_sword");
    log.lines.clear();
    EXPECT_TRUE(session->EquipFromSlot(slot));
    EXPECT_EQ(session->statusMessage, "ITEM EQUIPPED");
    EXPECT_EQ(session->statusTimer, 2.5f);
    EXPECT_NE(session->equipment.At(kEquipmentSlotMainHand), 0u);

    // The same call on a slot whose item is worn takes it off. The item stays in its inventory
    // slot throughout, since wearing does not move it.
    EXPECT_TRUE(session->EquipFromSlot(slot));
    EXPECT_EQ(session->statusMessage, "ITEM UNEQUIPPED");
    EXPECT_EQ(session->equipment.At(kEquipmentSlotMainHand), 0u);
    EXPECT_NE(session->inventory.ItemAt(slot), nullptr);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"ITEM EQUIPPED from inventory slot " + std::to_string(slot),
                                                   "ITEM UNEQUIPPED from Main Hand"}));
}

TEST_F(ItemsTest, RefusalsShowTheirNotice) {
    const uint32_t slot = Give("lockpick");
    log.lines.clear();
    EXPECT_FALSE(session->EquipFromSlot(slot));
    EXPECT_EQ(session->statusMessage, "ITEM CANNOT BE EQUIPPED");
    EXPECT_EQ(session->statusTimer, 2.5f);
    EXPECT_FALSE(session->UnequipSlot(kEquipmentSlotBody));
    EXPECT_EQ(session->statusMessage, "EMPTY EQUIPMENT SLOT");
    EXPECT_EQ(log.lines, (std::vector<std::string>{"ITEM CANNOT BE EQUIPPED", "EMPTY EQUIPMENT SLOT"}));
}

TEST_F(ItemsTest, SlotNumbersBeyondTheInventoryDoNotWrap) {
    const uint32_t slot = Give("iron_sword");
    ASSERT_EQ(slot, 0u);
    // Cut to 32 bits, 1 << 32 becomes 0, which is the sword's slot. The wide number has to be
    // range checked before any narrowing, or the sword would be equipped.
    EXPECT_FALSE(session->EquipFromSlot(uint64_t{1} << 32));
    EXPECT_EQ(session->equipment.At(kEquipmentSlotMainHand), 0u);
    EXPECT_EQ(session->statusMessage, "ITEM CANNOT BE EQUIPPED");
}

TEST_F(ItemsTest, OffHandOfATwoHandedWeaponTakesTheWeaponOff) {
    ASSERT_TRUE(session->EquipFromSlot(Give("bow")));
    ASSERT_TRUE(session->equipment.TwoHanded());
    // The bow is worn once, but the off hand reports it too because it needs both hands.
    EXPECT_EQ(session->EquippedItemDefinition(kEquipmentSlotOffHand)->id, "bow");
    log.lines.clear();
    EXPECT_TRUE(session->UnequipSlot(kEquipmentSlotOffHand));
    EXPECT_EQ(session->equipment.At(kEquipmentSlotMainHand), 0u);
    // The log names the slot that was asked for, although the main hand is the one emptied.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"ITEM UNEQUIPPED from Off Hand"}));
}

TEST_F(ItemsTest, ItemLeavingTheInventoryIsUnequippedQuietly) {
    const uint32_t ring = Give("ring_healing");
    ASSERT_TRUE(session->EquipFromSlot(ring));
    const uint64_t id = session->inventory.ItemAt(ring)->id;
    session->selectedSpell = 8;  // granted by the ring
    EXPECT_EQ(session->SpellSelection().selected, 8u);
    // Cleared so that the checks below show the removal itself gave no notice and wrote no log
    // line.
    session->statusMessage.clear();
    log.lines.clear();

    // Removed straight from the inventory, not through a session call, so the session must react
    // to the inventory's change by unequipping the ring and dropping the spell it granted.
    ASSERT_TRUE(session->inventory.Remove(id));
    EXPECT_FALSE(session->equipment.IsEquipped(id));
    EXPECT_EQ(session->selectedSpell, 0u);
    EXPECT_TRUE(session->statusMessage.empty());
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(ItemsTest, CastableSpellsFollowTheCharacterAndWornItems) {
    std::vector<uint32_t> expected = DefaultSpellbook();
    EXPECT_EQ(session->CastableSpellIds(), expected);
    session->profile.power = 7;  // Second Life
    ASSERT_TRUE(session->EquipFromSlot(Give("amulet_open")));
    // Order counts in the comparison: the default spellbook first, then the spell from the
    // character's power, then the one from the worn amulet.
    expected.push_back(65001);
    expected.push_back(9);
    EXPECT_EQ(session->CastableSpellIds(), expected);

    session->selectedSpell = 65001;
    session->profile.power = 1;
    // With the power changed, 65001 can no longer be cast, so the selection falls back to 0.
    EXPECT_EQ(session->SpellSelection().selected, 0u);
}

TEST_F(ItemsTest, LanClientForwardsEquipActions) {
    std::vector<std::pair<std::string, uint64_t>> forwarded;
    // While this hook is set, equip actions are handed to it and not carried out here.
    session->lanActionHook = [&forwarded](const std::string& action, uint64_t argument) {
        forwarded.emplace_back(action, argument);
    };
    const uint32_t slot = Give("iron_sword");
    EXPECT_TRUE(session->EquipFromSlot(slot));
    EXPECT_TRUE(session->UnequipSlot(kEquipmentSlotOffHand));
    // Equipping passes the inventory slot, unequipping the number of the equipment slot, which is
    // 2 for the off hand.
    EXPECT_EQ(forwarded, (std::vector<std::pair<std::string, uint64_t>>{{"equip", slot}, {"unequip", 2}}));
    // Both calls returned true, yet nothing is worn here and no notice appears: true only means
    // the action was forwarded.
    EXPECT_EQ(session->equipment.At(kEquipmentSlotMainHand), 0u);
    EXPECT_TRUE(session->statusMessage.empty());
}

TEST_F(ItemsTest, QuestItems) {
    std::string error;
    // Made directly in the item store, since GiveItem refuses parcels.
    const uint64_t parcel = session->itemStore.Create(session->itemRegistry, "quest_parcel", 1, error);
    ASSERT_NE(parcel, 0u) << error;
    EXPECT_TRUE(session->IsQuestItem(parcel));
    EXPECT_FALSE(session->IsQuestItem(session->inventory.ItemAt(Give("iron_sword"))->id));
    // An id the store does not know is simply no quest item.
    EXPECT_FALSE(session->IsQuestItem(987654));
}

}  // namespace
}  // namespace vantrel
