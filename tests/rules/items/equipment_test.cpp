/*
 * Tests how worn items are chosen, displaced and restored. The fixture joins an item store, an
 * inventory over that store and an equipment set that pairs equipment slots with instance ids; an
 * item stays in the inventory while it is worn. EquipFromInventory() and Unequip() move other
 * items aside as needed, whereas Assign() takes a complete list at once and refuses a bad one
 * without repairing it. After a refusal the tests compare the worn list with the one before,
 * because nothing may have changed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/items/equipment.h"
#include "rules/items/inventory.h"
#include "tests/rules/item_test_support.h"

namespace vantrel {
namespace {

using testing::GameItems;

// GoogleTest builds a new fixture for each test. The store is declared first because members are
// constructed in that order and the inventory is built from it.
class EquipmentTest : public ::testing::Test {
protected:
    ItemStore store;
    Inventory inventory{store};
    Equipment equipment;
    std::string error;

    // Adds one item to the inventory; returns its slot.
    uint32_t Add(const char* id, uint32_t quantity = 1) {
        EXPECT_TRUE(inventory.AddNew(GameItems(), id, quantity, error)) << error;
        // AddNew() does not say where the item landed, so the entry with the highest id is taken
        // as the new one. This needs ids that rise and a call that makes a new instance: a
        // quantity merged wholly into an older stack would make this return some other item's
        // slot.
        InventoryEntry newest;
        for (const InventoryEntry& e : inventory.List()) {
            if (e.id > newest.id) newest = e;
        }
        return newest.slot;
    }

    // The slot must be occupied, as the pointer is not checked. Equipping does not move items
    // between inventory slots, so a slot number from Add() keeps naming the same item.
    uint64_t IdAt(uint32_t slot) const { return inventory.ItemAt(slot)->id; }

    bool Equip(uint32_t slot) { return equipment.EquipFromInventory(slot, inventory, GameItems(), error); }
};

TEST_F(EquipmentTest, SecondOneHandedWeaponIsDualWieldedAndMovesUpWhenTheFirstGoes) {
    const uint32_t first = Add("iron_sword");
    const uint32_t second = Add("axe");
    ASSERT_TRUE(Equip(first)) << error;
    ASSERT_TRUE(Equip(second)) << error;
    EXPECT_EQ(equipment.At(kEquipmentSlotMainHand), IdAt(first));
    EXPECT_EQ(equipment.At(kEquipmentSlotOffHand), IdAt(second));
    EXPECT_TRUE(equipment.DualWielding());

    // The axe moves up because a weapon alone in the off hand is not an allowed state; Assign()
    // refuses it as orphaned.
    EXPECT_TRUE(equipment.Unequip(IdAt(first)));
    EXPECT_EQ(equipment.At(kEquipmentSlotMainHand), IdAt(second));
    EXPECT_EQ(equipment.At(kEquipmentSlotOffHand), 0u);
    EXPECT_FALSE(equipment.DualWielding());

    // Both hands full: a third one-handed weapon replaces the main hand.
    const uint32_t dagger = Add("dagger");
    // The axe still holds the main hand, so the sword goes to the off hand. The dagger then takes
    // the axe's place and the sword stays put.
    ASSERT_TRUE(Equip(first));
    ASSERT_TRUE(Equip(dagger));
    EXPECT_EQ(equipment.At(kEquipmentSlotMainHand), IdAt(dagger));
    EXPECT_EQ(equipment.At(kEquipmentSlotOffHand), IdAt(first));
}

TEST_F(EquipmentTest, TwoHandedWeaponsAndShieldsDisplaceEachOther) {
    // One melee and one ranged weapon go through the same steps, since both need two hands.
    for (const char* twoHander : {"greatsword", "bow"}) {
        Equipment fresh;
        equipment = fresh;
        const uint32_t sword = Add("iron_sword");
        const uint32_t shield = Add("wooden_shield");
        const uint32_t big = Add(twoHander);
        ASSERT_TRUE(Equip(sword));
        ASSERT_TRUE(Equip(shield));
        ASSERT_TRUE(Equip(big)) << twoHander;
        // A two-hander is listed once, under the main hand. TwoHanded() is what tells that the
        // other hand is taken as well.
        EXPECT_EQ(equipment.List(), (std::vector<EquipmentEntry>{{kEquipmentSlotMainHand, IdAt(big)}}));
        EXPECT_TRUE(equipment.TwoHanded());

        // The shield needs a hand, so the two-hander comes off and the main hand is left empty. A
        // shield may be worn alone, unlike an off-hand weapon.
        ASSERT_TRUE(Equip(shield));
        EXPECT_EQ(equipment.List(), (std::vector<EquipmentEntry>{{kEquipmentSlotOffHand, IdAt(shield)}}));
        EXPECT_FALSE(equipment.TwoHanded());

        // A one-handed weapon beside the shield; then the two-hander again.
        ASSERT_TRUE(Equip(sword));
        EXPECT_EQ(equipment.List().size(), 2u);
        ASSERT_TRUE(Equip(big));
        std::string message;
        // No entry is listed for the off hand, yet clearing it succeeds and takes off the weapon
        // that fills both hands.
        ASSERT_TRUE(equipment.UnequipSlot(kEquipmentSlotOffHand, message));  // the off hand of a two-hander
        EXPECT_TRUE(equipment.List().empty()) << twoHander;
        EXPECT_FALSE(equipment.TwoHanded());
        // Empties the pack so that the second weapon starts from the same free slots.
        ASSERT_TRUE(inventory.Restore({}, error));
    }
}

TEST_F(EquipmentTest, RingsFillTwoSlotsThenTheThirdReplacesSlotThree) {
    const uint32_t a = Add("ring");
    const uint32_t b = Add("ring_ward");
    const uint32_t c = Add("ring_healing");
    ASSERT_TRUE(Equip(a));
    ASSERT_TRUE(Equip(b));
    ASSERT_TRUE(Equip(c));
    // Rings a and b take the two ring slots in turn. With both taken, c replaces a in the first.
    EXPECT_EQ(equipment.At(kEquipmentSlotRing), IdAt(c));
    EXPECT_EQ(equipment.At(kEquipmentSlotSecondRing), IdAt(b));
    EXPECT_FALSE(equipment.IsEquipped(IdAt(a)));
    EXPECT_NE(inventory.ItemAt(a), nullptr);  // a replaced item stays carried

    ASSERT_TRUE(Equip(b));  // already equipped: no change
    EXPECT_EQ(equipment.At(kEquipmentSlotSecondRing), IdAt(b));

    const uint32_t cape = Add("cape");
    const uint32_t robe = Add("robe_blue");
    const uint32_t armour = Add("steel_armour");
    ASSERT_TRUE(Equip(cape));
    ASSERT_TRUE(Equip(robe));
    ASSERT_TRUE(Equip(armour));
    EXPECT_EQ(equipment.At(kEquipmentSlotCape), IdAt(cape));
    EXPECT_EQ(equipment.At(kEquipmentSlotBody), IdAt(armour));
}

TEST_F(EquipmentTest, RefusalsChangeNothing) {
    const uint32_t sword = Add("iron_sword");
    ASSERT_TRUE(Equip(sword));
    const auto before = equipment.List();
    // The braced list is evaluated from left to right before the loop starts, so all three items
    // are carried by then. Slot 19 is the last slot and empty here, and 25 is past the end; both
    // get the same message as an item that cannot be worn.
    for (uint32_t slot : {Add("gem", 3), Add("arrow", 1), Add("bread", 1), 19u, 25u}) {
        EXPECT_FALSE(Equip(slot)) << slot;
        EXPECT_EQ(error, "ITEM CANNOT BE EQUIPPED");
    }
    EXPECT_FALSE(equipment.UnequipSlot(kEquipmentSlotCape, error));
    EXPECT_EQ(error, "EMPTY EQUIPMENT SLOT");
    EXPECT_FALSE(equipment.UnequipSlot(7, error));
    EXPECT_EQ(error, "EMPTY EQUIPMENT SLOT");
    // At() returns 0 for an empty slot, so an id of 0 must not be matched against the empty slots.
    EXPECT_FALSE(equipment.Unequip(0));
    EXPECT_FALSE(equipment.Unequip(99));
    EXPECT_EQ(equipment.List(), before);
}

TEST_F(EquipmentTest, AssignChecksSlotsReferencesAndHands) {
    const uint64_t sword = IdAt(Add("iron_sword"));
    const uint64_t dagger = IdAt(Add("dagger"));
    const uint64_t great = IdAt(Add("greatsword"));
    const uint64_t shield = IdAt(Add("wooden_shield"));
    const uint64_t ring = IdAt(Add("ring"));
    const uint64_t gems = IdAt(Add("gem", 2));
    const uint64_t cape = IdAt(Add("cape"));

    struct Case {
        const char* what;
        std::vector<EquipmentEntry> entries;
        const char* message;
    };
    // The two messages mark two kinds of fault. The first is for an entry that is wrong in itself
    // or repeats a slot or an id. The second is for entries that are each acceptable but leave the
    // hands in an impossible state: a dagger fits the off hand, but not while the main hand is
    // empty.
    const std::vector<Case> refused = {
        {"slot 7", {{7, ring}}, "Invalid equipment reference or slot"},
        {"unknown id", {{kEquipmentSlotRing, 999}}, "Invalid equipment reference or slot"},
        {"ring on the cape slot", {{kEquipmentSlotCape, ring}}, "Invalid equipment reference or slot"},
        {"cape in a ring slot", {{kEquipmentSlotSecondRing, cape}}, "Invalid equipment reference or slot"},
        {"stack", {{kEquipmentSlotRing, gems}}, "Invalid equipment reference or slot"},
        {"two-hander in the off hand", {{kEquipmentSlotOffHand, great}}, "Invalid equipment reference or slot"},
        {"weapon on the body", {{kEquipmentSlotBody, sword}}, "Invalid equipment reference or slot"},
        {"slot twice", {{kEquipmentSlotMainHand, sword}, {kEquipmentSlotMainHand, dagger}},
         "Invalid equipment reference or slot"},
        {"id twice", {{kEquipmentSlotRing, ring}, {kEquipmentSlotSecondRing, ring}},
         "Invalid equipment reference or slot"},
        {"dagger alone in the off hand", {{kEquipmentSlotOffHand, dagger}}, "Conflicting or orphaned hand equipment"},
        {"shield beside a two-hander", {{kEquipmentSlotMainHand, great}, {kEquipmentSlotOffHand, shield}},
         "Conflicting or orphaned hand equipment"},
    };
    // The cape is worn first so that a refused Assign() which cleared the list or wrote part of it
    // would show.
    ASSERT_TRUE(equipment.Assign(std::vector<EquipmentEntry>{{kEquipmentSlotCape, cape}}, store, GameItems(), error));
    for (const Case& c : refused) {
        EXPECT_FALSE(equipment.Assign(c.entries, store, GameItems(), error)) << c.what;
        EXPECT_EQ(error, c.message) << c.what;
        EXPECT_EQ(equipment.List(), (std::vector<EquipmentEntry>{{kEquipmentSlotCape, cape}})) << c.what;
    }

    // The off hand comes before the main hand on purpose: the hands have to be judged on the whole
    // list, not entry by entry.
    const std::vector<EquipmentEntry> dual = {
        {kEquipmentSlotOffHand, dagger}, {kEquipmentSlotMainHand, sword}, {kEquipmentSlotSecondRing, ring}};
    ASSERT_TRUE(equipment.Assign(dual, store, GameItems(), error)) << error;
    // The refusals above left a message behind; success clears it.
    EXPECT_EQ(error, "");
    EXPECT_TRUE(equipment.DualWielding());
    EXPECT_EQ(equipment.List(), (std::vector<EquipmentEntry>{
                                    {kEquipmentSlotMainHand, sword}, {kEquipmentSlotOffHand, dagger},
                                    {kEquipmentSlotSecondRing, ring}}));
}

}  // namespace
}  // namespace vantrel
