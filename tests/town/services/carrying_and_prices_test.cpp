/*
 * Checks carried weight, the carrying limit, buying and selling prices and shop hours. A tiny
 * registry with round weights and values stands in for the game's catalogue, so each expected
 * figure can be worked out by hand. The carrying tests fill an Inventory backed by an ItemStore;
 * the price and hours tests need no state beyond that registry.
 */
#include <gtest/gtest.h>

#include <string>

#include "rules/items/inventory.h"
#include "rules/items/item_registry.h"
#include "town/services/carrying.h"
#include "town/services/trade_terms.h"

namespace vantrel {
namespace {

// A maxStack of 1, the default, also makes the item unstackable.
ItemDefinition Misc(const std::string& id, int32_t value, float weight, uint32_t maxStack = 1) {
    ItemDefinition d;
    d.id = id;
    d.name = "Test item";
    d.description = "Test item.";
    d.value = value;
    d.weight = weight;
    d.stackable = maxStack > 1;
    d.maxStack = maxStack;
    return d;
}

// A small catalogue: gold (heavy on paper, so its exemption shows), a
// sword of value 7, a pebble of value 1 and stackable stones.
const ItemRegistry& Items() {
    // Built on the first call, then shared by the tests. Every Define must come before Freeze, and
    // a failed one is reported in whichever test called first.
    static const ItemRegistry registry = [] {
        ItemRegistry r;
        std::string error;
        for (const ItemDefinition& d : {Misc("gold", 1, 5.0f, 100000), Misc("sword", 7, 2.5f), Misc("pebble", 1, 0.1f),
                                        Misc("stone", 3, 1.0f, 50)}) {
            EXPECT_TRUE(r.Define(d, error)) << d.id << ": " << error;
        }
        r.Freeze();
        return r;
    }();
    return registry;
}

TEST(Carrying, GoldWeighsNothingAndAlwaysFits) {
    ItemStore store;
    Inventory inventory(store);
    std::string error;
    ASSERT_TRUE(inventory.AddNew(Items(), "gold", 500, error)) << error;
    ASSERT_TRUE(inventory.AddNew(Items(), "sword", 1, error)) << error;
    ASSERT_TRUE(inventory.AddNew(Items(), "stone", 4, error)) << error;
    // One sword at 2.5 and four stones at 1.0. The 500 gold would add 2500 if its listed weight of
    // 5.0 counted.
    EXPECT_FLOAT_EQ(CarriedWeight(inventory, Items()), 6.5f);

    // Fits even with a capacity of 0 and 6.5 already carried.
    EXPECT_TRUE(CanCarry(inventory, Items(), 0.0f, "gold", 100000));
    // Amounts of zero are refused, even for gold, and so are unknown ids, although 53.5 of the
    // capacity is free.
    EXPECT_FALSE(CanCarry(inventory, Items(), 60.0f, "gold", 0));
    EXPECT_FALSE(CanCarry(inventory, Items(), 60.0f, "stone", 0));
    EXPECT_FALSE(CanCarry(inventory, Items(), 60.0f, "unknown", 1));
}

TEST(Carrying, CapacityBoundary) {
    ItemStore store;
    Inventory inventory(store);
    std::string error;
    ASSERT_TRUE(inventory.AddNew(Items(), "stone", 10, error)) << error;  // 10
    EXPECT_TRUE(CanCarry(inventory, Items(), 15.0f, "sword", 2));         // exactly 15
    // The load is 10 + 2 * 2.5 = 15. Being over by about 0.000005 is forgiven, being over by
    // 0.0001 is not, so the tolerance lies between the two.
    EXPECT_TRUE(CanCarry(inventory, Items(), 14.999995f, "sword", 2));    // within the tolerance
    EXPECT_FALSE(CanCarry(inventory, Items(), 14.9999f, "sword", 2));
    EXPECT_FALSE(CanCarry(inventory, Items(), 15.0f, "stone", 6));
}

TEST(TradeTerms, PricesBuyAtValueAndSellAtHalfRoundedDown) {
    EXPECT_EQ(ItemPrice(Items(), "sword", true), 7);
    // Half of 7 is 3.5 and becomes 3. By the same rounding the pebble of value 1 sells for 0.
    EXPECT_EQ(ItemPrice(Items(), "sword", false), 3);
    EXPECT_EQ(ItemPrice(Items(), "pebble", true), 1);
    EXPECT_EQ(ItemPrice(Items(), "pebble", false), 0);
    // An unknown id has a price of 0 in both directions, so a price of 0 does not prove that the
    // item exists.
    EXPECT_EQ(ItemPrice(Items(), "unknown", true), 0);
    EXPECT_EQ(ItemPrice(Items(), "unknown", false), 0);
}

TEST(TradeTerms, RetailHoursRunFromEightToTwenty) {
    struct Case {
        uint32_t second;
        bool open;
    };
    // Opening is inclusive and closing exclusive: 8 * 3600 = 28800 is open, 20 * 3600 = 72000 is
    // already closed.
    for (const Case c : {Case{0, false}, Case{28799, false}, Case{28800, true}, Case{71999, true}, Case{72000, false},
                         Case{86399, false}}) {
        EXPECT_EQ(IsRetailHours(c.second), c.open) << c.second;
    }
}

}  // namespace
}  // namespace vantrel
