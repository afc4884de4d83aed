/*
 * Exercises trading with merchants and the yearly renewal of dungeon chests, both of which replace
 * the contents of a SavedContainer and keep their schedule in refinement. A trade runs in a fixed
 * order: Talk picks the partner, OpenTrade creates or renews the stock and sets tradeOffer, and
 * TradeItem then buys or sells one unit by slot. Trading depends on the clock, so the tests move
 * clock.day and clock.second by hand to reach due dates and closing time. A refused call returns
 * false, leaves its reason in statusMessage and, apart from a due restock, leaves goods and gold
 * alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "rules/items/item_registry.h"
#include "tests/session/town_services_fixture.h"
#include "town/services/conversation.h"
#include "town/services/merchant_stock.h"

namespace vantrel {
namespace {

using testing::MakePerson;
using testing::ServicesSession;

// Every merchant here has this id and the stock key is made from nothing else, so the key is the
// same whatever the role or building.
constexpr uint64_t kMerchant = 601;

// Absolute game time in seconds, counted from day 0: day 10 at 08:00 is 10 * 86400 + 28800 =
// 892800. The day is turned into a double first, so a large day cannot overflow an integer
// product.
double TradeTime(int64_t day, uint32_t second) {
    return static_cast<double>(day) * 86400.0 + second;
}

// (definition id, quantity) of each occupied slot in slot order.
std::vector<std::pair<std::string, uint32_t>> TradeContents(const GameSession& session,
                                                       const std::vector<InventoryEntry>& entries) {
    std::vector<std::pair<std::string, uint32_t>> items;
    for (const InventoryEntry& entry : entries) {
        // An entry whose item is missing from the store becomes ("?", 0), so a comparison fails
        // visibly instead of reading through a null pointer.
        const ItemInstance* item = session.itemStore.Find(entry.id);
        items.emplace_back(item ? item->definitionId : "?", item ? item->quantity : 0);
    }
    return items;
}

// A town with one merchant's stock key at hand. Unless a test moves it, the clock stands at day 3,
// 08:00, the opening second, which is why restock times fall on days 10, 17 and 24.
struct Shop : ServicesSession {
    uint64_t key = MerchantStockKey(kMerchant);

    // Talks to a merchant of `role` living in `home` and opens the trade.
    SavedContainer& Open(uint32_t role, uint64_t home, std::vector<int32_t> services = {0}) {
        // Talk has to come first, since OpenTrade works on the current partner. The result is the
        // live record in the session, so changes through it alter the stock that later trades use;
        // if opening fails and leaves no record, at() throws.
        Talk(MakePerson(kMerchant, role, home, std::move(services)));
        EXPECT_TRUE(session->OpenTrade()) << session->statusMessage;
        return session->containers.at(key);
    }
};

TEST(GameSessionTrade, StockIsRenewedOnTheWeeklyGridOfTheFirstVisit) {
    Shop shop;
    const size_t itemsBefore = shop.session->itemStore.Size();
    SavedContainer& stock = shop.Open(kRoleInnkeeper, shop.buildings.inn, {1, 3});
    // Day 3 at 08:00: first stock, next restock day 10 at 08:00.
    EXPECT_EQ(shop.session->refinement.merchantRestock.at(shop.key), (ScheduledCount{TradeTime(10, 28800), 0}));
    EXPECT_EQ(TradeContents(*shop.session, stock.contents),
              (std::vector<std::pair<std::string, uint32_t>>(5, {"bread", 20})));
    EXPECT_EQ(stock.kind, kContainerMerchant);
    EXPECT_EQ(stock.owner, kMerchant);
    EXPECT_EQ(stock.spaceKind, kSpaceBuilding);
    EXPECT_EQ(stock.spaceId, shop.buildings.inn);
    EXPECT_EQ(shop.session->tradeOffer, shop.key);

    // Within the week the stock stays as it is.
    const auto firstStock = stock.contents;
    shop.session->clock.day = 9;
    ASSERT_TRUE(shop.session->OpenTrade());
    EXPECT_EQ(shop.session->containers.at(shop.key).contents, firstStock);

    // Day 23: two weeks have come round; the next restock is day 24.
    shop.session->clock.day = 23;
    ASSERT_TRUE(shop.session->OpenTrade());
    // The due dates 10 and 17 have both passed, so the count rises by 2 in one visit, and the next
    // date stays on the grid: 10 + 7 + 7 = 24, not 23 + 7 = 30.
    EXPECT_EQ(shop.session->refinement.merchantRestock.at(shop.key), (ScheduledCount{TradeTime(24, 28800), 2}));
    EXPECT_NE(shop.session->containers.at(shop.key).contents, firstStock);
    EXPECT_EQ(shop.session->itemStore.Size(), itemsBefore + 5);  // the old stock is gone
}

TEST(GameSessionTrade, StockLinesOfSingleItemsMakeOneInstanceEach) {
    Shop shop;
    const SavedContainer& stock = shop.Open(kRoleShopkeeper, shop.buildings.blacksmith);
    const auto items = TradeContents(*shop.session, stock.contents);
    ASSERT_EQ(items.size(), 14u);  // eleven instances for seven lines, and three ranked goods
    EXPECT_EQ(items[0], (std::pair<std::string, uint32_t>{"bow", 1}));
    EXPECT_EQ(items[1], (std::pair<std::string, uint32_t>{"bow", 1}));
    // Arrows stack, so 120 of them take one slot, while two bows or two swords take a slot each.
    EXPECT_EQ(items[2], (std::pair<std::string, uint32_t>{"arrow", 120}));
    EXPECT_EQ(items[3], (std::pair<std::string, uint32_t>{"iron_sword", 1}));
    EXPECT_EQ(items[4], (std::pair<std::string, uint32_t>{"iron_sword", 1}));
    for (size_t i = 11; i < 14; ++i) EXPECT_EQ(items[i].first.substr(0, 5), "rank_") << items[i].first;
}

TEST(GameSessionTrade, TheGeneralStoreFillsNineteenSlots) {
    Shop shop;
    const auto items = TradeContents(*shop.session, shop.Open(kRoleShopkeeper, shop.buildings.generalStore).contents);
    ASSERT_EQ(items.size(), 19u);
    EXPECT_EQ(items[14], (std::pair<std::string, uint32_t>{"dagger", 1}));
    EXPECT_EQ(items[15], (std::pair<std::string, uint32_t>{"dagger", 1}));
    EXPECT_EQ(items[18], (std::pair<std::string, uint32_t>{"ring_ward", 1}));
}

TEST(GameSessionTrade, OpeningIsRefusedOutOfHoursAndByThoseWhoDoNotTrade) {
    Shop shop;
    shop.Talk(MakePerson(kMerchant, kRoleCivilian, shop.buildings.inn, {}));
    // At 08:00 the role is what refuses this partner. One second before opening the same partner
    // gets the closing message, so the hours are checked before the role.
    EXPECT_FALSE(shop.session->OpenTrade());
    EXPECT_EQ(shop.session->statusMessage, "Trade unavailable");
    shop.session->clock.second = 28799;
    EXPECT_FALSE(shop.session->OpenTrade());
    EXPECT_EQ(shop.session->statusMessage, "Shop closed. Retail hours: 08:00-20:00. Bed rental remains available.");
    EXPECT_TRUE(shop.session->containers.empty());
    EXPECT_EQ(shop.session->tradeOffer, 0u);
}

TEST(GameSessionTrade, AQuestObjectInTheOldStockDefersTheRestock) {
    Shop shop;
    SavedContainer& stock = shop.Open(kRoleInnkeeper, shop.buildings.inn, {1, 3});
    std::string error;
    const uint64_t parcel = shop.session->itemStore.Create(shop.session->itemRegistry, "quest_parcel", 1, error);
    ASSERT_NE(parcel, 0u) << error;
    stock.contents.push_back({19, parcel});
    const auto before = stock.contents;
    // Day 10 at 08:00 is exactly the due time and already counts as due. The parcel stops the
    // whole restock: the bread stays too, and the count remains 0 because no renewal took place.
    shop.session->clock.day = 10;
    EXPECT_FALSE(shop.session->OpenTrade());
    EXPECT_EQ(shop.session->statusMessage, "Restock deferred: protected quest object in legacy stock.");
    EXPECT_EQ(shop.session->containers.at(shop.key).contents, before);
    EXPECT_EQ(shop.session->refinement.merchantRestock.at(shop.key).count, 0u);
}

TEST(GameSessionTrade, BuyingPaysAndMovesOneUnit) {
    Shop shop;
    SavedContainer& stock = shop.Open(kRoleShopkeeper, shop.buildings.potionShop);
    const ItemDefinition& potion = *shop.session->itemRegistry.Find("health_potion");
    const uint64_t price = static_cast<uint64_t>(potion.value);
    shop.session->economy.gold = price - 1;
    EXPECT_FALSE(shop.session->TradeItem(true, 0));
    EXPECT_EQ(shop.session->statusMessage, "Not enough Gold.");

    shop.session->economy.gold = price;
    shop.session->economy.carryCapacity = potion.weight;  // exactly at the capacity
    ASSERT_TRUE(shop.session->TradeItem(true, 0)) << shop.session->statusMessage;
    EXPECT_EQ(shop.session->statusMessage, "Item bought");
    EXPECT_EQ(shop.session->economy.gold, 0u);
    EXPECT_EQ(TradeContents(*shop.session, shop.session->inventory.List()),
              (std::vector<std::pair<std::string, uint32_t>>{{"health_potion", 1}}));
    const uint32_t stack = shop.session->itemRegistry.Find("health_potion")->maxStack;
    // The stock slot began as a full stack, so one sale leaves stack - 1.
    EXPECT_EQ(shop.session->itemStore.Find(stock.contents[0].id)->quantity, stack - 1);

    // Gold is refilled so that only weight can refuse: one potion already fills the capacity, and
    // a second would double it.
    shop.session->economy.gold = price;
    EXPECT_FALSE(shop.session->TradeItem(true, 0));
    EXPECT_EQ(shop.session->statusMessage, "Too heavy.");
    EXPECT_FALSE(shop.session->TradeItem(true, 19));
    EXPECT_EQ(shop.session->statusMessage, "Empty slot");
    // A slot number far out of range gets the same answer as an empty slot.
    EXPECT_FALSE(shop.session->TradeItem(true, 1u << 31));
    EXPECT_EQ(shop.session->statusMessage, "Empty slot");
}

TEST(GameSessionTrade, BuyingTheLastUnitEmptiesTheSlot) {
    Shop shop;
    SavedContainer& stock = shop.Open(kRoleShopkeeper, shop.buildings.potionShop);
    ASSERT_TRUE(shop.session->itemStore.Find(stock.contents[0].id));
    shop.session->itemStore.SetQuantity(stock.contents[0].id, 1, shop.session->itemRegistry);
    shop.session->economy.gold = 1000;
    ASSERT_TRUE(shop.session->TradeItem(true, 0));
    // The entry for slot 0 is removed, and the rest keep their slot numbers instead of moving up,
    // so the first entry is now slot 1.
    EXPECT_EQ(shop.session->containers.at(shop.key).contents.front().slot, 1u);
}

// Nothing on loading checks that no item has two holders, so a saved stock
// can list the potion the player carries. Buying it takes the last unit out
// of the store while the player's slot still names it: the slot list the
// purchase would leave is refused, and the trade changes nothing.
TEST(GameSessionTrade, APurchaseWhoseSlotListIsRefusedChangesNothing) {
    Shop shop;
    std::string error;
    ASSERT_TRUE(shop.session->GiveItem("health_potion", 1, error)) << error;
    const uint64_t carried = shop.session->inventory.ItemAt(0)->id;
    SavedContainer& stock = shop.Open(kRoleShopkeeper, shop.buildings.potionShop);
    // Gives one instance two holders. The potion the stock held before stays in the store without
    // a holder, so the snapshots below are taken after this change.
    stock.contents[0].id = carried;
    const std::vector<InventoryEntry> stockBefore = stock.contents;
    const std::vector<InventoryEntry> inventoryBefore = shop.session->inventory.List();
    const size_t itemsBefore = shop.session->itemStore.Size();
    const uint64_t nextIdBefore = shop.session->itemStore.NextId();
    shop.session->economy.gold = 1000;

    EXPECT_FALSE(shop.session->TradeItem(true, 0));
    EXPECT_EQ(shop.session->statusMessage, "Invalid inventory slot/reference");
    EXPECT_EQ(shop.session->economy.gold, 1000u);
    EXPECT_EQ(shop.session->inventory.List(), inventoryBefore);
    EXPECT_EQ(shop.session->containers.at(shop.key).contents, stockBefore);
    ASSERT_NE(shop.session->itemStore.Find(carried), nullptr);
    EXPECT_EQ(shop.session->itemStore.Find(carried)->quantity, 1u);
    EXPECT_EQ(shop.session->itemStore.Size(), itemsBefore);
    // The id counter is compared as well: a refused purchase must not use up an id.
    EXPECT_EQ(shop.session->itemStore.NextId(), nextIdBefore);
}

TEST(GameSessionTrade, SellingTakesOneUnitThatTheMerchantDoesNotKeep) {
    Shop shop;
    std::string error;
    ASSERT_TRUE(shop.session->GiveItem("health_potion", 3, error)) << error;
    // A copy here, not a reference, so it still shows the stock before the sale; the sold potion
    // does not appear in the merchant's slots.
    const SavedContainer stock = shop.Open(kRoleShopkeeper, shop.buildings.potionShop);
    const int32_t price = shop.session->ItemPrice("health_potion", false);
    ASSERT_GT(price, 0);
    ASSERT_TRUE(shop.session->TradeItem(false, 0)) << shop.session->statusMessage;
    EXPECT_EQ(shop.session->statusMessage, "Item sold");
    EXPECT_EQ(shop.session->economy.gold, static_cast<uint64_t>(price));
    EXPECT_EQ(shop.session->inventory.ItemAt(0)->quantity, 2u);
    EXPECT_EQ(shop.session->containers.at(shop.key).contents, stock.contents);

    // With this much gold the sale would end at kMaxGold + 1 and is refused; one gold less lands
    // exactly on kMaxGold, which is allowed.
    shop.session->economy.gold = EconomyState::kMaxGold - static_cast<uint64_t>(price) + 1;
    EXPECT_FALSE(shop.session->TradeItem(false, 0));
    EXPECT_EQ(shop.session->statusMessage, "Gold limit reached");
    shop.session->economy.gold = EconomyState::kMaxGold - static_cast<uint64_t>(price);
    ASSERT_TRUE(shop.session->TradeItem(false, 0));
    EXPECT_EQ(shop.session->economy.gold, EconomyState::kMaxGold);
}

TEST(GameSessionTrade, SellingAnItemAQuestNeedsWithdrawsTheQuest) {
    Shop shop;
    std::string error;
    ASSERT_TRUE(shop.session->GiveItem("mana_potion", 1, error)) << error;
    Quest quest;
    quest.id = 1;
    quest.state = QuestState::Active;
    QuestObjective deliver;
    deliver.kind = kObjectiveDeliver;
    // The objective names this one instance, not the kind of item. Selling its only unit takes
    // away what the quest has to deliver, so the quest leaves the Active state.
    deliver.carriedItemId = shop.session->inventory.ItemAt(0)->id;
    quest.stages.push_back({"Bring the potion.", {deliver}});
    shop.session->quests.quests.push_back(quest);
    shop.Open(kRoleShopkeeper, shop.buildings.potionShop);
    ASSERT_TRUE(shop.session->TradeItem(false, 0)) << shop.session->statusMessage;
    EXPECT_EQ(shop.session->statusMessage, "Item sold - dependent quest failed");
    EXPECT_NE(shop.session->quests.quests[0].state, QuestState::Active);
    EXPECT_TRUE(shop.session->inventory.List().empty());
}

TEST(GameSessionTrade, SellingRefusesGoldQuestObjectsAndGoodsTheMerchantDoesNotBuy) {
    Shop shop;
    std::string error;
    ASSERT_TRUE(shop.session->GiveItem("iron_sword", 1, error)) << error;
    // The sword is in slot 0 and the parcel in slot 1, and the sales below rely on that order.
    ASSERT_TRUE(shop.session->inventory.AddNew(shop.session->itemRegistry, "quest_parcel", 1, error)) << error;
    shop.Open(kRoleShopkeeper, shop.buildings.potionShop);
    EXPECT_FALSE(shop.session->TradeItem(false, 0));
    EXPECT_EQ(shop.session->statusMessage, "This merchant does not buy that category.");
    EXPECT_FALSE(shop.session->TradeItem(false, 1));
    EXPECT_EQ(shop.session->statusMessage, "Quest objects cannot be sold.");
    EXPECT_EQ(shop.session->inventory.List().size(), 2u);
    EXPECT_EQ(shop.session->economy.gold, 0u);
}

TEST(GameSessionTrade, WhatMerchantsBuy) {
    const ItemRegistry& items = testing::GameItems();
    const struct {
        uint32_t role;
        // A pointer to member, since each row is run in its own town and the building's id is read
        // only once that town exists.
        uint64_t testing::TownBuildings::*home;
        const char* item;
        bool buys;
    } cases[] = {
        {kRoleShopkeeper, &testing::TownBuildings::blacksmith, "rank_greataxe_2_0", true},
        {kRoleShopkeeper, &testing::TownBuildings::blacksmith, "rank_heavy_1_0", true},
        {kRoleShopkeeper, &testing::TownBuildings::blacksmith, "gem", false},
        {kRoleShopkeeper, &testing::TownBuildings::clothesShop, "leather_armour", true},
        {kRoleShopkeeper, &testing::TownBuildings::potionShop, "mana_potion", true},
        {kRoleShopkeeper, &testing::TownBuildings::potionShop, "dagger", false},
        {kRoleShopkeeper, &testing::TownBuildings::potionShop, "gold", false},
        {kRoleInnkeeper, &testing::TownBuildings::blacksmith, "iron_sword", false},  // innkeepers buy bread only
    };
    for (const auto& c : cases) {
        ServicesSession town;
        town.Talk(MakePerson(kMerchant, c.role, town.buildings.*c.home, {0}));
        EXPECT_EQ(town.session->MerchantBuys(*items.Find(c.item)), c.buys) << c.item;
    }
}

TEST(GameSessionTrade, ADueRestockInterruptsThePurchase) {
    Shop shop;
    shop.Open(kRoleShopkeeper, shop.buildings.potionShop);
    shop.session->economy.gold = 1000;
    shop.session->clock.day = 10;
    // The restock is handled before the purchase, and slot 0 may now hold something other than
    // what the player chose, so nothing is bought. The same call works the second time because the
    // next date has moved to day 17.
    EXPECT_FALSE(shop.session->TradeItem(true, 0));
    EXPECT_EQ(shop.session->statusMessage, "Stock renewed. Select your purchase again.");
    EXPECT_EQ(shop.session->refinement.merchantRestock.at(shop.key), (ScheduledCount{TradeTime(17, 28800), 1}));
    EXPECT_EQ(shop.session->economy.gold, 1000u);
    EXPECT_TRUE(shop.session->inventory.List().empty());
    EXPECT_TRUE(shop.session->TradeItem(true, 0));
}

TEST(GameSessionTrade, TradingNeedsTheOpenTradeOfThePartnerInShopHours) {
    Shop shop;
    shop.Open(kRoleShopkeeper, shop.buildings.potionShop);
    shop.session->economy.gold = 1000;
    // 72000 is 20:00, the closing second itself, which is already closed, whereas the opening
    // second 28800 is open. Each condition is put back before the next is broken, so a single one
    // explains each refusal.
    shop.session->clock.second = 72000;
    EXPECT_FALSE(shop.session->TradeItem(true, 0));
    EXPECT_EQ(shop.session->statusMessage, "Shop closed. Return during daylight.");
    shop.session->clock.second = 50000;
    shop.session->tradeOffer = 5;
    EXPECT_FALSE(shop.session->TradeItem(true, 0));
    EXPECT_EQ(shop.session->statusMessage, "Trade unavailable");
    shop.session->tradeOffer = shop.key;
    shop.session->vitals.health = 0;
    EXPECT_FALSE(shop.session->TradeItem(true, 0));
    EXPECT_EQ(shop.session->statusMessage, "Trade unavailable");
}

TEST(GameSessionTrade, TheStableSellsNoGoodsAndBuysNothing) {
    Shop shop;
    const SavedContainer& stock = shop.Open(kRoleShopkeeper, shop.buildings.stable);
    EXPECT_TRUE(stock.contents.empty());
    EXPECT_TRUE(shop.session->IsStableKeeperConversation());
    // The player carries nothing, so getting the stable's own message shows that it is checked
    // before the slot.
    EXPECT_FALSE(shop.session->TradeItem(false, 0));
    EXPECT_EQ(shop.session->statusMessage, "The stable sells horses; visit another merchant to sell items.");
}

TEST(GameSessionTrade, LanClientsForwardTradeActions) {
    Shop shop;
    std::vector<std::pair<std::string, uint64_t>> sent;
    // With the hook set, actions are sent out instead of carried out. True then means only that
    // the action was passed on: nobody has been spoken to and no stock appears.
    shop.session->lanActionHook = [&sent](const std::string& a, uint64_t v) { sent.emplace_back(a, v); };
    EXPECT_TRUE(shop.session->OpenTrade());
    EXPECT_TRUE(shop.session->TradeItem(true, 4));
    EXPECT_TRUE(shop.session->TradeItem(false, 2));
    EXPECT_EQ(sent, (std::vector<std::pair<std::string, uint64_t>>{{"open_trade", 0}, {"buy", 4}, {"sell", 2}}));
    EXPECT_TRUE(shop.session->containers.empty());
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

// A treasure chest of the dungeon holding loot and one stored gem.
struct Chest : testing::ServicesSession {
    uint64_t key = 0x7357;
    uint64_t loot = 0;
    uint64_t gem = 0;
    // The session belongs to the base class and is ready before this member is initialised, so the
    // dungeon exists when the constructor body uses site.id.
    const DungeonSite& site = testing::InstallDungeon(*session);

    Chest() {
        std::string error;
        ItemStore& store = session->itemStore;
        loot = store.Create(session->itemRegistry, "goblet", 1, error);
        gem = store.Create(session->itemRegistry, "gem", 5, error);
        SavedContainer chest;
        chest.id = key;
        chest.kind = kContainerChest;
        chest.spaceKind = kSpaceDungeon;
        chest.spaceId = site.id;
        chest.contents = {{0, loot}, {3, gem}};
        session->containers[key] = chest;
        // A renewal must cut the stack to this number instead of keeping or removing all of it.
        session->refinement.storedQuantities[gem] = 3;  // two of the five were in the chest before
    }

    std::vector<std::pair<std::string, uint32_t>> Items() const {
        return TradeContents(*session, session->containers.at(key).contents);
    }
};

TEST(GameSessionChestRenewal, AYearAfterFirstHandlingTheLootIsRenewedAndStoredItemsStay) {
    Chest chest;
    GameSession& s = *chest.session;
    // The first call finds no date and only sets one, so the loot is still there.
    s.RestockChest(chest.key);
    EXPECT_EQ(s.refinement.chestRenewal.at(chest.key), (ScheduledCount{TradeTime(3, 28800) + kChestRenewalSeconds, 0}));
    EXPECT_EQ(chest.Items().size(), 2u);

    // A year is 360 days here: 359 days after the first call nothing happens, and one more day
    // brings the renewal.
    s.clock.day += 359;
    s.RestockChest(chest.key);
    EXPECT_EQ(chest.Items().size(), 2u);

    s.clock.day += 1;
    s.RestockChest(chest.key);
    const auto items = chest.Items();
    // Entries are in slot order, so with slots 0 to 2 filled the gem in slot 3 is also entry 3.
    ASSERT_EQ(items.size(), 4u);
    // The stored gem keeps its slot (3) and the quantity the player stored;
    // the new loot fills the free slots from the first.
    EXPECT_EQ(items[3], (std::pair<std::string, uint32_t>{"gem", 3}));
    EXPECT_EQ(s.itemStore.Find(chest.loot), nullptr);
    EXPECT_EQ(items[0].first, "gold");
    EXPECT_GE(items[0].second, 7u);
    EXPECT_LE(items[0].second, 32u);
    EXPECT_EQ(items[1], (std::pair<std::string, uint32_t>{"health_potion", 1}));
    EXPECT_EQ(items[2].first.substr(0, 11), "rank_sword_");
    EXPECT_EQ(s.refinement.chestRenewal.at(chest.key), (ScheduledCount{TradeTime(3, 28800) + 2 * kChestRenewalSeconds, 1}));
}

TEST(GameSessionChestRenewal, AQuestOnTheDungeonOrAFullChestHoldsTheRenewal) {
    Chest chest;
    GameSession& s = *chest.session;
    s.RestockChest(chest.key);
    // 400 days is past the due date, so only the quest or the lack of room can hold the renewal
    // back.
    s.clock.day += 400;
    Quest quest;
    quest.state = QuestState::Active;
    quest.targetId = chest.site.id;
    s.quests.quests.push_back(quest);
    s.RestockChest(chest.key);
    EXPECT_EQ(chest.Items().size(), 2u);
    s.quests.quests.clear();

    // Twenty stored items leave no room: nothing changes and it stays due.
    std::string error;
    SavedContainer& record = s.containers.at(chest.key);
    record.contents.clear();
    for (uint32_t slot = 0; slot < kInventorySlotCount; ++slot) {
        const uint64_t id = s.itemStore.Create(s.itemRegistry, "dagger", 1, error);
        record.contents.push_back({slot, id});
        // Each dagger is marked as stored, so none counts as old loot that a renewal could clear
        // away for space.
        s.refinement.storedQuantities[id] = 1;
    }
    const auto before = record.contents;
    // Counted after the chest is filled; an unchanged size shows that no new loot was created and
    // left without a slot.
    const size_t storeSize = s.itemStore.Size();
    s.RestockChest(chest.key);
    EXPECT_EQ(s.containers.at(chest.key).contents, before);
    EXPECT_EQ(s.itemStore.Size(), storeSize);
    EXPECT_EQ(s.refinement.chestRenewal.at(chest.key).count, 0u);
}

}  // namespace
}  // namespace vantrel
