/*
 * Checks what merchants stock, what they buy, when restocking is due and which skills trainers
 * teach. Stock and skills are chosen from a person's role, the building, which may be null, and
 * for stock an organisation number. The helpers set only the role or the shop kind and leave the
 * rest at defaults, so a result can be traced to those inputs.
 */
#include "town/services/merchant_stock.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/math/hash.h"
#include "rules/factions/faction_standing.h"
#include "rules/items/item_registry.h"
#include "sites/building/settlement_building.h"
#include "sites/settlement/population/settlement_population.h"
#include "tests/rules/item_test_support.h"
#include "town/services/trainers.h"

namespace vantrel {
namespace {

using Lines = std::vector<std::pair<std::string, uint32_t>>;

// Copies each id into a std::string, so that lists compare by content and in order, and print
// readably on failure.
Lines AsLines(const std::vector<StockLine>& stock) {
    Lines lines;
    for (const StockLine& line : stock) lines.emplace_back(std::string(line.definitionId), line.count);
    return lines;
}

// A person with a role and nothing else: no id, home or organisation is set.
HumanIdentity Person(uint32_t role) {
    HumanIdentity person;
    person.role = role;
    return person;
}

SettlementBuilding Shop(int32_t shopKind) {
    SettlementBuilding building;
    building.kind = kBuildingShop;
    building.shopKind = shopKind;
    return building;
}

// The rules are tried in a fixed order and the first that applies wins. Each check sets up two
// that compete, such as a temple healer in a stable, to show which one comes first.
TEST(MerchantStock, ListsByRoleThenStableThenOrganisationThenShopKind) {
    const SettlementBuilding stable = Shop(kShopHorseStable);
    const SettlementBuilding general = Shop(kShopGeneralStore);
    const SettlementBuilding gems = Shop(kShopGems);
    // An innkeeper sells bread wherever it lives; a stable sells no goods.
    EXPECT_EQ(AsLines(MerchantStockList(Person(kRoleInnkeeper), &stable, 0)), (Lines{{"bread", 100}}));
    EXPECT_TRUE(MerchantStockList(Person(kRoleShopkeeper), &stable, 0).empty());
    // Organisation 1 has a list, as the general store case below shows, yet the stable rule comes
    // first and leaves nothing to sell.
    EXPECT_TRUE(MerchantStockList(Person(kRoleTemple), &stable, 1).empty());
    // A temple healer in a general store sells the temple's goods.
    EXPECT_EQ(AsLines(MerchantStockList(Person(kRoleTemple), &general, 1)),
              (Lines{{"health_potion", 15}, {"scroll_healing", 6}, {"amulet", 3}, {"bread", 20}}));
    // Organisation lists need no building, so a null one is fine here.
    EXPECT_EQ(MerchantStockList(Person(kRoleGuildLeader), nullptr, 2).size(), 7u);
    EXPECT_EQ(AsLines(MerchantStockList(Person(kRoleGuildLeader), nullptr, 3)).back(),
              (std::pair<std::string, uint32_t>{"robe_blue", 2}));
    // With organisation 0 the choice falls through to the shop kind.
    EXPECT_EQ(AsLines(MerchantStockList(Person(kRoleShopkeeper), &gems, 0)),
              (Lines{{"gem", 8}, {"ring", 4}, {"amulet", 4}}));
    // No building counts as a general store.
    EXPECT_EQ(AsLines(MerchantStockList(Person(kRoleShopkeeper), nullptr, 0)),
              AsLines(MerchantStockList(Person(kRoleShopkeeper), &general, 0)));
    // An unrecognised shop kind gives an empty list; it is not treated as a general store the way
    // a missing building is.
    const SettlementBuilding odd = Shop(9);
    EXPECT_TRUE(MerchantStockList(Person(kRoleShopkeeper), &odd, 0).empty());
}

// Stock lines name items by id, so a misspelt id would surface only at lookup. This looks up every
// line a shopkeeper gets for shop kinds 0 to 5 and organisations 0 to 3.
TEST(MerchantStock, EveryStockedItemIsInTheCatalogue) {
    const ItemRegistry& items = testing::GameItems();
    for (int32_t shop = 0; shop <= 5; ++shop) {
        const SettlementBuilding building = Shop(shop);
        for (int32_t organisation = 0; organisation <= 3; ++organisation) {
            for (const StockLine& line : MerchantStockList(Person(kRoleShopkeeper), &building, organisation)) {
                EXPECT_NE(items.Find(line.definitionId), nullptr) << line.definitionId;
            }
        }
    }
}

TEST(MerchantStock, WhatAStockLineAccepts) {
    const ItemRegistry& items = testing::GameItems();
    // Takes the stocked item first and the offered one second. Both results of Find are
    // dereferenced, so the ids must exist in the catalogue.
    auto accepts = [&items](const char* stocked, const char* offered) {
        return StockLineAccepts(*items.Find(stocked), *items.Find(offered));
    };
    EXPECT_TRUE(accepts("health_potion", "health_potion"));
    // Sharing a purpose is not enough: one potion on the list does not bring in another.
    EXPECT_FALSE(accepts("health_potion", "mana_potion"));
    EXPECT_TRUE(accepts("iron_sword", "rank_sword_3_3"));  // same weapon type
    EXPECT_FALSE(accepts("iron_sword", "bow"));
    EXPECT_TRUE(accepts("leather_armour", "rank_light_2_0"));  // same armour class
    EXPECT_FALSE(accepts("leather_armour", "steel_armour"));
    EXPECT_TRUE(accepts("ring", "ring_ward"));  // worn in the same slot, no armour class
    // The offered armour is heavy, and clothes on the list do not make the merchant take it.
    EXPECT_FALSE(accepts("body_clothes", "steel_armour"));
}

// Steel and leather get opposite answers from the blacksmith and the clothes shop, since the two
// divide armour by class. A potion shop does not take a sword, nor a general store light armour,
// on the strength of the shop kind.
TEST(MerchantStock, WhatShopsBuyBeyondTheirLists) {
    const ItemRegistry& items = testing::GameItems();
    const ItemDefinition& sword = *items.Find("rank_sword_1_0");
    const ItemDefinition& heavy = *items.Find("steel_armour");
    const ItemDefinition& light = *items.Find("leather_armour");
    EXPECT_TRUE(ShopKindAccepts(kShopBlacksmith, sword));
    EXPECT_TRUE(ShopKindAccepts(kShopBlacksmith, heavy));
    EXPECT_FALSE(ShopKindAccepts(kShopBlacksmith, light));
    EXPECT_TRUE(ShopKindAccepts(kShopClothes, light));
    EXPECT_FALSE(ShopKindAccepts(kShopClothes, heavy));
    EXPECT_FALSE(ShopKindAccepts(kShopPotions, sword));
    EXPECT_FALSE(ShopKindAccepts(kShopGeneralStore, light));
}

TEST(MerchantStock, KeysAndSchedules) {
    // Mixing in the tag keeps these keys apart from other hashes of the same person id, and
    // setting the lowest bit means a key is never 0.
    EXPECT_EQ(MerchantStockKey(42), HashMix64(42 ^ TagValue("MERCHANT")) | 1);
    // Arguments are the time now, the time due and the period. The due moment itself counts as
    // one, then one more for each full period since: 16.9 is 6.9 late and still gives 1, 17.0 is
    // exactly 7 late and gives 2.
    EXPECT_EQ(PeriodsDue(10.0, 10.0, 7.0), 1u);
    EXPECT_EQ(PeriodsDue(16.9, 10.0, 7.0), 1u);
    EXPECT_EQ(PeriodsDue(17.0, 10.0, 7.0), 2u);
    // Day 23 against a restock due on day 10 at 08:00: two weeks.
    EXPECT_EQ(PeriodsDue(23 * 86400.0 + 28800, 10 * 86400.0 + 28800, kMerchantRestockSeconds), 2u);
}

// The role decides whether a person teaches at all; the hall's branch matters only for a guild
// leader. The expected lists also fix the order of the skills.
TEST(Trainers, SkillsByRoleAndHall) {
    SettlementBuilding mages;
    mages.kind = kBuildingGuildHall;
    mages.guildBranch = kGuildMages;
    // A copy of the mages' hall in which only the branch changes, so the branch alone explains the
    // different skills.
    SettlementBuilding fighters = mages;
    fighters.guildBranch = kGuildFighters;
    using Skills = std::vector<SkillId>;
    EXPECT_EQ(TrainerSkills(Person(kRoleTemple), nullptr), (Skills{12, 13}));
    EXPECT_EQ(TrainerSkills(Person(kRoleGuildLeader), &mages), (Skills{4, 18, 12, 13, 19, 20, 24}));
    EXPECT_EQ(TrainerSkills(Person(kRoleGuildLeader), &fighters), (Skills{15, 16, 14, 1, 3, 8, 10}));
    // Without a building a guild leader teaches the same list as in the fighters' hall.
    EXPECT_EQ(TrainerSkills(Person(kRoleGuildLeader), nullptr), (Skills{15, 16, 14, 1, 3, 8, 10}));
    EXPECT_EQ(TrainerSkills(Person(kRoleDiscreetContact), nullptr), (Skills{23, 17, 2, 11, 9, 22, 5}));
    // A plain member teaches nothing, even in a hall whose leader does.
    EXPECT_TRUE(TrainerSkills(Person(kRoleGuildMember), &mages).empty());
    EXPECT_TRUE(TrainerSkills(Person(kRoleShopkeeper), nullptr).empty());
}

}  // namespace
}  // namespace vantrel
