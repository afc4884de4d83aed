/*
 * Checks the enchantment tables and the lookup by id that covers both of them. One table is
 * generated from three elements and five ranks, the other holds named entries. The last part of
 * the lookup tests walks both tables and holds each entry against the effect kinds it uses, so a
 * new entry must agree with the limits of its effects.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "rules/items/item_class.h"
#include "rules/magic/enchantments.h"

namespace vantrel {
namespace {

TEST(FindEnchantment, GeneratedRanksFollowElementAndRank) {
    // Generated ids read rank_element_rank, so rank_1_1 is fire at rank 1 and rank_3_5 is frost at
    // rank 5.
    const EnchantmentDefinition* fire1 = FindEnchantment("rank_1_1");
    ASSERT_NE(fire1, nullptr);
    EXPECT_EQ(fire1->name, "Fire Rank 1");
    EXPECT_EQ(fire1->effects.at(0).kind, kEffectKindFireball);
    EXPECT_EQ(fire1->effects.at(0).magnitude, 7);
    EXPECT_EQ(fire1->chargeCapacity, 100.0f);

    const EnchantmentDefinition* frost5 = FindEnchantment("rank_3_5");
    ASSERT_NE(frost5, nullptr);
    EXPECT_EQ(frost5->name, "Frost Rank 5");
    EXPECT_EQ(frost5->effects, (std::vector<SpellEffect>{{kEffectKindFrost, 19, 0.0f, 0.0f, kSpellTargetTouch}}));
    EXPECT_EQ(frost5->chargeCapacity, 200.0f);
    EXPECT_EQ(frost5->costPerUse, 10.0f);
    EXPECT_EQ(frost5->rechargeRate, 5.0f);
    EXPECT_EQ(frost5->trigger, kTriggerOnStrike);
    EXPECT_EQ(frost5->allowedItemClasses, 1u);

    EXPECT_EQ(FindEnchantment("rank_2_4")->name, "Lightning Rank 4");
    EXPECT_EQ(FindEnchantment("rank_2_4")->effects.at(0).kind, kEffectKindLightning);

    // Element-major order.
    ASSERT_EQ(GeneratedEnchantments().size(), 15u);
    // With five ranks to an element, the index is (element - 1) * 5 + (rank - 1), which gives 5
    // for rank_2_1.
    EXPECT_EQ(GeneratedEnchantments()[5].id, "rank_2_1");
}

TEST(FindEnchantment, NamedEntriesAndMisses) {
    const EnchantmentDefinition* fire = FindEnchantment("fire_strike");
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->name, "Flame Strike");
    EXPECT_EQ(fire->trigger, kTriggerOnStrike);
    EXPECT_EQ(FindEnchantment("opening_use")->allowedItemClasses, ItemClassBit(kItemClassAmulet));
    EXPECT_EQ(FindEnchantment("ward_constant")->chargeCapacity, 0.0f);

    // Ids match exactly: an element or rank out of range, a display name, a trailing space or
    // another letter case all miss.
    for (const char* id : {"rank_4_1", "rank_1_6", "rank_1_0", "", "Fire Rank 1", "fire_strike ", "FIRE_STRIKE"}) {
        EXPECT_EQ(FindEnchantment(id), nullptr) << '"' << id << '"';
    }
}

TEST(FindEnchantment, EveryEntryIsUsableOnTheClassesItNames) {
    std::set<std::string> ids;
    for (auto list : {GeneratedEnchantments(), NamedEnchantments()}) {
        for (const EnchantmentDefinition& d : list) {
            EXPECT_TRUE(ids.insert(d.id).second) << d.id;
            // Comparing addresses works because the lists are views of the very entries that
            // FindEnchantment returns, not copies of them.
            EXPECT_EQ(FindEnchantment(d.id), &d);
            EXPECT_TRUE(ValidateSpellEffects(d.effects)) << d.id;
            EXPECT_NE(d.allowedItemClasses, 0u) << d.id;
            EXPECT_EQ(d.allowedItemClasses & ~kAllItemClassesMask, 0u) << d.id;
            for (const SpellEffect& e : d.effects) {
                const SpellEffectKind* kind = FindSpellEffectKind(e.kind);
                // Triggers are bit positions in the kind's mask, so trigger 2 tests the bit with
                // value 4.
                EXPECT_NE(kind->allowedTriggers & (1u << d.trigger), 0u) << d.id;
                // Each effect kind must allow every class the entry names. Classes 0b101 against a
                // kind allowing 0b001 leave 0b001, and the check fails.
                EXPECT_EQ(kind->allowedItemClasses & d.allowedItemClasses, d.allowedItemClasses) << d.id;
            }
        }
    }
    // Fifteen generated entries and four named ones, with no id shared between the tables.
    EXPECT_EQ(ids.size(), 19u);
}

TEST(EnchantmentTriggerName, NamesTheThreeTriggers) {
    EXPECT_EQ(EnchantmentTriggerName(0), "Constant Effect");
    EXPECT_EQ(EnchantmentTriggerName(1), "On Use");
    EXPECT_EQ(EnchantmentTriggerName(2), "On Strike");
    EXPECT_EQ(EnchantmentTriggerName(3), "Unknown");
    EXPECT_EQ(EnchantmentTriggerName(-1), "Unknown");
}

}  // namespace
}  // namespace vantrel
