#include <algorithm>
#include <cmath>
#include <limits>

#include "core/math/hash.h"
#include "core/world/sound_cue.h"
#include "rules/items/item_registry.h"
#include "rules/items/ranked_items.h"
#include "rules/items/weighted_tier.h"
#include "session/game_session.h"
#include "sites/dungeon/dungeon_macro.h"
#include "sites/dungeon/dungeon_world.h"
#include "sites/settlement/settlement_world.h"
#include "town/services/conversation.h"
#include "town/services/merchant_stock.h"

namespace vantrel {
namespace {

constexpr double kWeightTolerance = 0.00001;

uint32_t SlotIndex(uint64_t slot) {
    // Numbers beyond the slots must not wrap onto a real one.
    return slot < kInventorySlotCount ? static_cast<uint32_t>(slot) : kInventorySlotCount;
}

}  // namespace

bool GameSession::IsStableKeeperConversation() {
    const HumanIdentity* partner = ConversationPartner();
    if (partner == nullptr) return false;
    const SettlementBuilding* home = HomeBuildingOf(*partner);
    return home != nullptr && home->kind == kBuildingShop && home->shopKind == kShopHorseStable;
}

bool GameSession::OpenTrade() {
    if (lanActionHook) {
        lanActionHook("open_trade", 0);
        return true;
    }
    if (!IsRetailHours()) {
        return ShowErrorNotice("Shop closed. Retail hours: 08:00-20:00. Bed rental remains available.");
    }
    if (!PartnerOffersService(kServiceTrade) && !PartnerOffersService(kServiceInn)) {
        return ShowErrorNotice("Trade unavailable");
    }
    const HumanIdentity* found = ConversationPartner();
    if (found == nullptr) return false;
    const HumanIdentity partner = *found;
    const uint64_t key = MerchantStockKey(partner.id);
    const double now = AbsoluteGameTime();

    const auto scheduled = refinement.merchantRestock.find(key);
    if (scheduled != refinement.merchantRestock.end() && now < scheduled->second.time) {
        tradeOffer = key;
        return true;
    }
    const auto existing = containers.find(key);
    if (existing == containers.end() && containers.size() >= SavedGame::kMaxContainers) {
        return ShowErrorNotice("Container limit reached");
    }
    ScheduledCount next{now + kMerchantRestockSeconds, 0};
    if (scheduled != refinement.merchantRestock.end()) {
        // Stays on the weekly grid of the first visit, however long the absence.
        const uint64_t due = PeriodsDue(now, scheduled->second.time, kMerchantRestockSeconds);
        next.count = scheduled->second.count + due;
        next.time = scheduled->second.time + static_cast<double>(due) * kMerchantRestockSeconds;
    }
    if (existing != containers.end()) {
        for (const InventoryEntry& entry : existing->second.contents) {
            if (IsQuestItem(entry.id)) {
                return ShowErrorNotice("Restock deferred: protected quest object in legacy stock.");
            }
        }
    }

    ItemStore work = itemStore;
    if (existing != containers.end()) {
        for (const InventoryEntry& entry : existing->second.contents) work.Erase(entry.id);
    }
    Inventory stock(work);
    const SettlementBuilding* home = HomeBuildingOf(partner);
    const uint32_t organisation = OrganisationOf(partner);
    std::string error;
    for (const StockLine& line : MerchantStockList(partner, home, static_cast<int32_t>(organisation))) {
        const ItemDefinition* definition = itemRegistry.Find(line.definitionId);
        if (definition == nullptr) return ShowErrorNotice("Merchant catalogue missing");
        const uint32_t calls = definition->stackable ? 1 : line.count;
        const uint32_t quantity = definition->stackable ? line.count : 1;
        for (uint32_t i = 0; i < calls; ++i) {
            if (!stock.AddNew(itemRegistry, line.definitionId, quantity, error)) return ShowErrorNotice(error);
        }
    }
    if (partner.role != kRoleInnkeeper && home != nullptr && organisation == 0 &&
        (home->shopKind == kShopBlacksmith || home->shopKind == kShopClothes)) {
        const uint64_t rankSeed = HashMix64(HashMix64(next.count) ^ key);
        for (const std::string& id :
             RollMerchantRankedStock(rankSeed, profile.Level(), home->shopKind == kShopClothes)) {
            if (!stock.AddNew(itemRegistry, id, 1, error)) return ShowErrorNotice(error);
        }
    }

    itemStore.Swap(work);
    SavedContainer& record = containers[key];
    record.id = key;
    record.kind = kContainerMerchant;
    record.owner = partner.id;
    record.spaceKind = kSpaceBuilding;
    record.spaceId = partner.homeBuildingId;
    record.position = partner.indoorSpot;
    record.contents = stock.List();
    refinement.merchantRestock[key] = next;
    tradeOffer = key;
    return true;
}

bool GameSession::MerchantBuys(const ItemDefinition& definition) {
    const HumanIdentity* found = ConversationPartner();
    if (found == nullptr || definition.id == "gold" || definition.value <= 0) return false;
    const HumanIdentity partner = *found;
    const SettlementBuilding* home = HomeBuildingOf(partner);
    const uint32_t organisation = OrganisationOf(partner);
    for (const StockLine& line : MerchantStockList(partner, home, static_cast<int32_t>(organisation))) {
        const ItemDefinition* stocked = itemRegistry.Find(line.definitionId);
        if (stocked != nullptr && StockLineAccepts(*stocked, definition)) return true;
    }
    if (home == nullptr || organisation != 0 || partner.role == kRoleInnkeeper) return false;
    return ShopKindAccepts(home->shopKind, definition);
}

bool GameSession::TradeItem(bool buying, uint64_t slot) {
    if (lanActionHook) {
        lanActionHook(buying ? "buy" : "sell", slot);
        return true;
    }
    if (!IsRetailHours()) return ShowErrorNotice("Shop closed. Return during daylight.");
    const bool serves = PartnerOffersService(kServiceTrade) || PartnerOffersService(kServiceInn);
    if (vitals.health <= 0 || !serves || tradeOffer == 0 || tradeOffer != MerchantStockKey(conversationPartner)) {
        return ShowErrorNotice("Trade unavailable");
    }
    if (IsStableKeeperConversation()) {
        if (!buying) return ShowErrorNotice("The stable sells horses; visit another merchant to sell items.");
        // A stable's stock is its stalls: the slot is the offered horse.
        return BuyHorse(static_cast<uint32_t>(std::min<uint64_t>(slot, std::numeric_limits<uint32_t>::max())));
    }
    if (const auto due = refinement.merchantRestock.find(tradeOffer);
        due != refinement.merchantRestock.end() && AbsoluteGameTime() >= due->second.time) {
        if (!OpenTrade()) return false;
        return ShowErrorNotice("Stock renewed. Select your purchase again.");
    }
    const auto container = containers.find(tradeOffer);
    if (container == containers.end()) return false;

    ItemStore work = itemStore;
    Inventory player(work);
    Inventory merchant(work);
    std::string error;
    if (!player.Restore(inventory.List(), error) || !merchant.Restore(container->second.contents, error)) {
        return ShowErrorNotice(error);
    }
    Inventory& source = buying ? merchant : player;
    const ItemInstance* item = source.ItemAt(SlotIndex(slot));
    if (item == nullptr) return ShowErrorNotice("Empty slot");
    const uint64_t itemId = item->id;
    const std::string definitionId = item->definitionId;
    if (definitionId == "gold") return ShowErrorNotice("Gold is currency");
    const ItemDefinition* definition = itemRegistry.Find(definitionId);
    if (!buying) {
        if (IsQuestItem(itemId)) return ShowErrorNotice("Quest objects cannot be sold.");
        if (definition == nullptr || !MerchantBuys(*definition)) {
            return ShowErrorNotice("This merchant does not buy that category.");
        }
    }
    const int32_t price = ItemPrice(definitionId, buying);
    const uint64_t amount = static_cast<uint64_t>(std::max(price, 0));

    if (buying) {
        if (economy.gold < amount) return ShowErrorNotice("Not enough Gold.");
        if (definition == nullptr || static_cast<double>(economy.carryCapacity) + kWeightTolerance <
                                         static_cast<double>(definition->weight) + CarriedWeight()) {
            return ShowErrorNotice("Too heavy.");
        }
        bool moved = false;
        if (definition->stackable) {
            moved = merchant.Consume(itemId, 1, itemRegistry) && player.AddNew(itemRegistry, definitionId, 1, error);
        } else {
            moved = merchant.Remove(itemId) && player.PickUp(itemId, itemRegistry, error);
        }
        if (!moved) return ShowErrorNotice(error.empty() ? "Transfer failed" : error);
    } else {
        if (economy.gold + amount > EconomyState::kMaxGold) return ShowErrorNotice("Gold limit reached");
        if (!player.Consume(itemId, 1, itemRegistry)) return ShowErrorNotice("Sale failed");
    }

    if (!CommitItems(work, player, error)) return ShowErrorNotice(error);
    container->second.contents = merchant.List();
    CueSink("coins");
    if (buying) {
        economy.gold -= amount;
        statusMessage = "Item bought";
    } else {
        economy.gold += amount;
        statusMessage = quests.FailForSoldItem(itemId) > 0 ? "Item sold - dependent quest failed" : "Item sold";
    }
    return true;
}

void GameSession::RestockChest(uint64_t chestKey) {
    const auto chest = containers.find(chestKey);
    if (chest == containers.end() || chest->second.kind != kContainerChest) return;
    const double now = AbsoluteGameTime();
    const auto scheduled = refinement.chestRenewal.find(chestKey);
    if (scheduled == refinement.chestRenewal.end()) {
        // The first renewal comes a year after the chest is first handled.
        refinement.chestRenewal[chestKey] = {now + kChestRenewalSeconds, 0};
        return;
    }
    if (now < scheduled->second.time) return;
    const uint64_t dungeon = chest->second.spaceId;
    for (const Quest& quest : quests.quests) {
        if (quest.state == QuestState::Active && quest.targetId == dungeon) return;
    }
    const std::shared_ptr<const DungeonWorld> dungeons = DungeonWorldOf(GetMacroWorld());
    if (dungeons == nullptr || dungeons->FindSite(dungeon) == nullptr) return;
    const uint64_t due = PeriodsDue(now, scheduled->second.time, kChestRenewalSeconds);
    const ScheduledCount next{scheduled->second.time + static_cast<double>(due) * kChestRenewalSeconds,
                              scheduled->second.count + due};

    ItemStore work = itemStore;
    std::vector<InventoryEntry> kept;
    for (const InventoryEntry& entry : chest->second.contents) {
        const ItemInstance* item = work.Find(entry.id);
        if (item == nullptr) continue;
        if (item->definitionId.starts_with("quest_")) return;
        const auto stored = refinement.storedQuantities.find(entry.id);
        if (stored == refinement.storedQuantities.end()) {
            work.Erase(entry.id);  // the old loot goes
            continue;
        }
        const uint32_t quantity = std::min(stored->second, item->quantity);
        if (quantity == 0 || !work.SetQuantity(entry.id, quantity, itemRegistry)) {
            work.Erase(entry.id);
            continue;
        }
        kept.push_back(entry);
    }
    Inventory renewed(work);
    std::string error;
    if (!renewed.Restore(kept, error)) return;
    const uint64_t renewalSeed = HashMix64(HashMix64(next.count) ^ chestKey);
    if (!renewed.AddNew(itemRegistry, "gold", static_cast<uint32_t>(renewalSeed % 26 + 7), error) ||
        !renewed.AddNew(itemRegistry, "health_potion", 1, error)) {
        return;
    }
    const uint32_t element = renewalSeed % 5 == 0 ? static_cast<uint32_t>(renewalSeed % 3 + 1) : 0;
    const int32_t rank = RollWeightedTier(renewalSeed, profile.Level());
    if (!renewed.AddNew(itemRegistry, RankedItemId("sword", static_cast<uint32_t>(rank), element), 1, error)) {
        statusMessage = "Chest renewal deferred: stored items leave insufficient room.";
        return;
    }
    itemStore.Swap(work);
    chest->second.contents = renewed.List();
    refinement.chestRenewal[chestKey] = next;
}

}  // namespace vantrel
