/*
 * Carries quests from offer to completion, failure or cancellation, and moves the parcels,
 * requested items and gold that go with them. Refreshing, accepting, turning in and cancelling
 * first run ExpireQuests, so they decide on up-to-date states. Accepting and turning in a town
 * quest work on copies of the quest log, item store and inventory; CommitItems puts the item
 * copies in place and only then is the log replaced, so a refusal halfway leaves the live ones
 * untouched. Contracts are handed on to AcceptContract and TurnInContract once the common checks
 * pass. The recorded creature states decide who counts as dead.
 */
#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/math/hash.h"
#include "core/world/sound_cue.h"
#include "rules/items/item_registry.h"
#include "session/game_session.h"
#include "session/quests/contract_offers.h"
#include "sites/building/settlement_building.h"
#include "sites/dungeon/dungeon_macro.h"
#include "sites/dungeon/dungeon_world.h"
#include "sites/settlement/generation/settlement_world_build.h"
#include "sites/settlement/settlement_world.h"
#include "town/quests/town_quest_generation.h"
#include "town/services/conversation.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {

namespace {

GameDate Now(const GameClock& clock) {
    return {clock.day, clock.second};
}

void PlayCue(const std::string& cue) {
    CueSink(cue);
}

// Every objective of every stage.
template <typename QuestT, typename F>
void ForEachObjective(QuestT& quest, F&& f) {
    for (auto& stage : quest.stages) {
        for (auto& objective : stage.objectives) f(objective);
    }
}

}  // namespace

// A creature without a record counts as not killed; only a record with health exactly 0 does.
bool GameSession::IsRecordedKilled(uint64_t key) const {
    const auto record = creatureStates.find(key);
    return record != creatureStates.end() && record->second.health == 0;
}

// Fails overdue quests, then withdraws contracts whose contact is gone and settles failed
// contracts. It can be called as often as needed, because failureProcessed keeps a settled
// contract from being settled again.
void GameSession::ExpireQuests() {
    quests.FailOverdue(Now(clock), [this](uint64_t itemId) {
        // An overdue parcel leaves the inventory; one lying elsewhere stays.
        if (const ItemInstance* carried = inventory.Find(itemId)) {
            inventory.Consume(itemId, carried->quantity, itemRegistry);
        }
    });
    for (Quest& quest : quests.quests) {
        // Town quests need nothing beyond FailOverdue: the proofs, bound items and reputation
        // below concern contracts.
        if (quest.kind == kContractTownQuest) continue;
        // A contactId of 0 means there is no contact to lose. Setting Failed here lets the same
        // pass go on to the clean-up below, while withdrawn spares the player the reputation loss.
        if (quest.state == QuestState::Active && quest.contactId != 0 &&
            (!population || population->Find(quest.contactId) == nullptr || IsRecordedKilled(quest.contactId))) {
            quest.state = QuestState::Failed;
            quest.withdrawn = true;
            quest.outcome = "Contract withdrawn: the resident or contact is unavailable. No penalty.";
        }
        if (quest.state != QuestState::Failed || quest.failureProcessed) continue;
        // Issued proofs and the bound item are removed wherever they lie, not just from the
        // inventory. The quest's own references are cleared afterwards so that it names no erased
        // item.
        std::vector<uint64_t> items;
        for (const auto& [proof, creature] : quest.issuedProofs) items.push_back(proof);
        if (quest.boundItemId != 0) items.push_back(quest.boundItemId);
        for (uint64_t id : items) RemoveItemEverywhere(id);
        quest.issuedProofs.clear();
        quest.boundItemId = 0;
        if (!quest.withdrawn) {
            AdjustStanding(quest.giverId, quest.organisation, -1, -1);
            quest.outcome = "Contract expired or cancelled. Giver and organisation reputation -1.";
        }
        // Set last, once items and standing are dealt with; without it each later call would take
        // another point of reputation.
        quest.failureProcessed = true;
        statusMessage = quest.outcome;
    }
}

// Returns the ids of the partner's open offers, making new ones only when there are none and no
// quest from this partner is active. An empty list can therefore mean that a quest is still under
// way.
std::vector<uint64_t> GameSession::RefreshQuestOffers() {
    ExpireQuests();
    if (vitals.health <= 0 || !PartnerOffersService(kServiceWork) || !population) return {};
    const HumanIdentity partner = *ConversationPartner();

    // Offers that can no longer be done are dropped.
    std::erase_if(quests.quests, [this, &partner](const Quest& quest) {
        if (quest.state != QuestState::Offered || quest.giverId != partner.id) return false;
        // The check for an empty list matters: all_of is true for an empty range, so an offer with
        // no designated creatures would otherwise be dropped as already done.
        if ((quest.kind == kContractGuildFort || quest.kind == kContractTempleRelic) &&
            !quest.designatedCreatures.empty() &&
            std::all_of(quest.designatedCreatures.begin(), quest.designatedCreatures.end(),
                        [this](uint64_t key) { return IsRecordedKilled(key); })) {
            return true;
        }
        bool recipientDied = false;
        ForEachObjective(quest, [&](const QuestObjective& objective) {
            recipientDied = recipientDied || IsRecordedKilled(objective.residentId);
        });
        if (recipientDied) Log("Quest offer retired: recipient died");
        return recipientDied;
    });

    std::vector<uint64_t> offers;
    bool underWay = false;
    for (const Quest& quest : quests.quests) {
        if (quest.giverId != partner.id) continue;
        if (quest.state == QuestState::Offered) offers.push_back(quest.id);
        underWay = underWay || quest.state == QuestState::Active;
    }
    // Existing offers are returned unchanged, so asking again does not reroll them.
    if (!offers.empty() || underWay) return offers;

    std::vector<Quest> generated;
    if (OrganisationOf(partner) != 0) {
        generated = GenerateContractOffers(*this, partner);
    } else if (const SettlementWorld* settlements = Settlements()) {
        // The same day, building and next quest id give the same seed, so a repeated request under
        // unchanged conditions does not produce a different draw. A new day changes it.
        const uint64_t offerSeed =
            HashMix64(seed ^ static_cast<uint64_t>(clock.day) ^ partner.homeBuildingId ^ quests.nextId);
        generated = GenerateTownQuests(
            partner, population->Identities(), *settlements, itemRegistry, DefaultTownQuestRequest(partner), offerSeed,
            [this](uint64_t resident) { return !IsRecordedKilled(resident); },
            [this](const std::string& line) { Log(line); });
    }
    for (Quest& quest : generated) {
        // An id of 0 means the log did not take the quest, so it is not listed.
        if (const uint64_t id = quests.Add(std::move(quest)); id != 0) offers.push_back(id);
    }
    return offers;
}

// Accepts an offer from the current conversation partner and hands out its parcels. With the LAN
// hook set, the request is only passed on, and true means it was sent, not that the quest was
// accepted.
bool GameSession::AcceptQuest(uint64_t id) {
    if (lanActionHook) {
        lanActionHook("accept_quest", id);
        return true;
    }
    ExpireQuests();
    const HumanIdentity* partner = ConversationPartner();
    const Quest* offer = quests.Find(id);
    if (vitals.health <= 0 || partner == nullptr || !PartnerOffersService(kServiceWork) || offer == nullptr ||
        offer->giverId != partner->id || offer->state != QuestState::Offered) {
        return ShowErrorNotice("Quest offer unavailable");
    }
    bool targetDead = false;
    ForEachObjective(*offer, [&](const QuestObjective& objective) {
        targetDead = targetDead || IsRecordedKilled(objective.residentId);
    });
    if (targetDead) return ShowErrorNotice("Quest target is no longer alive");
    if (offer->kind != kContractTownQuest) return AcceptContract(id);

    // From here on the work is done on copies. The trial inventory is built over the copied store,
    // so parcels created below exist only there until CommitItems, and each early return simply
    // discards them.
    QuestLog log = quests;
    if (!log.Accept(id, Now(clock), PlayCue)) return ShowErrorNotice("Quest time limit reached");
    ItemStore store = itemStore;
    Inventory carried(store);
    std::string error;
    if (!carried.Restore(inventory.List(), error)) return ShowErrorNotice(error);

    double weight = CarriedWeight();
    Quest& quest = *log.Find(id);
    // Parcels for all stages are handed out now, not just those of the first. Their weights add
    // up: with a capacity of 100 and a load of 95, two parcels of 3 give 98 and then 101, so the
    // whole quest is refused and neither parcel is kept.
    for (QuestStage& stage : quest.stages) {
        for (QuestObjective& objective : stage.objectives) {
            if (objective.kind != kObjectiveDeliver) continue;
            // Offers are made only while the parcel exists; one that has
            // gone from the catalogue since cannot be handed out.
            const ItemDefinition* parcel = itemRegistry.Find(objective.itemId);
            if (parcel == nullptr) return ShowErrorNotice("Quest item unavailable");
            weight += parcel->weight;
            if (weight > static_cast<double>(economy.carryCapacity)) {
                return ShowErrorNotice("Too heavy for the parcel");
            }
            const uint64_t item = store.Create(itemRegistry, objective.itemId, 1, error);
            if (item == 0) return ShowErrorNotice(error);
            // Ties the objective to this very item; the delivery check and the turn-in look the
            // parcel up by this id.
            objective.carriedItemId = item;
            if (!carried.PickUp(item, itemRegistry, error)) return ShowErrorNotice(error);
        }
    }
    // Items go first because that step can be refused. The log is replaced only after it succeeds,
    // so an active quest never lacks its parcels. The offer pointer refers to the old log and must
    // not be used after the move.
    if (!CommitItems(store, carried, error)) return ShowErrorNotice(error);
    quests = std::move(log);
    statusMessage = "Quest accepted - 30 days remaining";
    return true;
}

// Hands over what the current stage asks of this conversation partner, who need not be the giver.
// Every open objective naming the partner is settled in one go, and a shortage in one leaves all
// of them as they were.
bool GameSession::TurnInQuest(uint64_t id) {
    if (lanActionHook) {
        lanActionHook("turn_quest", id);
        return true;
    }
    ExpireQuests();
    const HumanIdentity* partner = ConversationPartner();
    const Quest* active = quests.Find(id);
    // The stage index is checked here because the stage list is indexed with it further down.
    if (vitals.health <= 0 || partner == nullptr || active == nullptr || active->state != QuestState::Active ||
        active->stageIndex >= active->stages.size()) {
        return ShowErrorNotice("Quest is not active");
    }
    if (active->kind != kContractTownQuest) return TurnInContract(id);

    QuestLog log = quests;
    ItemStore store = itemStore;
    Inventory carried(store);
    std::string error;
    if (!carried.Restore(inventory.List(), error)) return ShowErrorNotice(error);
    Quest& quest = *log.Find(id);
    bool matched = false;
    for (QuestObjective& objective : quest.stages[quest.stageIndex].objectives) {
        if (objective.done || objective.residentId != partner->id || objective.buildingId != partner->homeBuildingId) {
            continue;
        }
        matched = true;
        // Counting in the trial inventory sees what earlier objectives have already taken. If two
        // objectives each want 3 of the same item and the player has 5, the first leaves 2 and the
        // second is refused.
        if (HeldForObjective(carried, objective) < objective.quantity) {
            return ShowErrorNotice("Not enough requested items");
        }
        if (objective.kind != kObjectiveDeliver) {
            // The amount may be spread over several stacks: 5 owed against stacks of 3 and 4 takes
            // 3 from the first and 2 from the second.
            uint32_t owed = objective.quantity;
            for (const InventoryEntry& entry : carried.List()) {
                const ItemInstance* stack = carried.Find(entry.id);
                if (owed == 0 || stack == nullptr || stack->definitionId != objective.itemId) continue;
                const uint32_t taken = std::min(stack->quantity, owed);
                if (!carried.Consume(entry.id, taken, itemRegistry)) {
                    return ShowErrorNotice("Resource transfer failed");
                }
                owed -= taken;
            }
            if (owed > 0) return ShowErrorNotice("Not enough requested items");
        } else {
            if (!carried.Consume(objective.carriedItemId, 1, itemRegistry)) return ShowErrorNotice("Parcel missing");
            objective.carriedItemId = 0;
        }
        objective.done = true;
    }
    if (!matched) return ShowErrorNotice("This is not the quest recipient");
    const bool completed = log.CompleteStage(id, PlayCue);
    const uint64_t reward = quest.reward;
    // The room left is compared with the reward instead of adding first, so the sum cannot
    // overflow. If the limit were 1000, 950 gold would leave room for 50 and a reward of 60 would
    // be refused, with the items still in the player's hands. The min makes the room 0 when gold
    // is already over the limit.
    if (completed && reward > EconomyState::kMaxGold - std::min(economy.gold, EconomyState::kMaxGold)) {
        return ShowErrorNotice("Gold limit reached");
    }
    if (!CommitItems(store, carried, error)) return ShowErrorNotice(error);
    quests = std::move(log);
    if (completed) {
        economy.gold += reward;
        statusMessage = "QUEST COMPLETED +" + std::to_string(reward) + " Gold";
    } else {
        statusMessage = "Quest stage progressed";
    }
    return true;
}

// Works on the live log rather than a copy. The quest is marked Failed first, and the second
// ExpireQuests then does the contract clean-up and takes the reputation penalty.
bool GameSession::CancelQuest(uint64_t id) {
    if (lanActionHook) {
        lanActionHook("cancel_quest", id);
        return true;
    }
    ExpireQuests();
    Quest* quest = quests.Find(id);
    // A quest that the call above has just failed is no longer active and is refused here as well.
    if (quest == nullptr || quest->state != QuestState::Active || quest->giverId != conversationPartner) {
        return ShowErrorNotice("Cancel with the original giver.");
    }
    quest->state = QuestState::Failed;
    ForEachObjective(*quest, [this](QuestObjective& objective) {
        if (objective.carriedItemId == 0) return;
        inventory.Consume(objective.carriedItemId, 1, itemRegistry);
        objective.carriedItemId = 0;
    });
    const bool contract = quest->kind != kContractTownQuest;
    ExpireQuests();
    // Written after ExpireQuests, which sets statusMessage itself when it settles a contract.
    statusMessage = contract ? "Contract cancelled. No further proof will be issued. Reputation penalty: 1."
                             : "Quest cancelled. No reward was paid.";
    return true;
}

uint32_t GameSession::ObjectiveItemCount(const QuestObjective& objective) const {
    // The items of a finished objective have been handed over, so counting the inventory would
    // show too few; the full quantity is reported instead.
    if (objective.done) return objective.quantity;
    return HeldForObjective(inventory, objective);
}

// Takes the inventory as a parameter so that TurnInQuest can count in its trial copy and
// ObjectiveItemCount in the live one. A delivery gives 0 or 1 and accepts only the item issued for
// it; another item of the same definition does not count.
uint32_t GameSession::HeldForObjective(const Inventory& carried, const QuestObjective& objective) const {
    if (objective.kind == kObjectiveDeliver) {
        const ItemInstance* parcel = objective.carriedItemId == 0 ? nullptr : carried.Find(objective.carriedItemId);
        return parcel != nullptr && parcel->definitionId == objective.itemId ? 1 : 0;
    }
    // Summed in 64 bits and capped: two stacks of 3000000000 report 4294967295 instead of wrapping
    // round to 1705032704.
    uint64_t count = 0;
    for (const InventoryEntry& entry : carried.List()) {
        const ItemInstance* stack = carried.Find(entry.id);
        if (stack != nullptr && stack->definitionId == objective.itemId) count += stack->quantity;
    }
    return static_cast<uint32_t>(std::min<uint64_t>(count, UINT32_MAX));
}

// Describes the first delivery of a local_delivery quest whose recipient is still found in the
// population. In other cases it falls back on the quest's own description, and an unknown id gives
// an empty string.
std::string GameSession::DeliveryObjectiveText(uint64_t id) {
    const Quest* quest = quests.Find(id);
    if (quest == nullptr) return {};
    const SettlementWorld* settlements = Settlements();
    if (quest->templateId == "local_delivery" && population && settlements != nullptr && !quest->stages.empty()) {
        for (const QuestObjective& objective : quest->stages.front().objectives) {
            if (objective.kind != kObjectiveDeliver) continue;
            const HumanIdentity* recipient = population->Find(objective.residentId);
            if (recipient == nullptr) continue;
            std::string text =
                "Deliver the sealed parcel to " + quest->recipientName + " at " + quest->recipientBuildingName;
            // The settlement is named only when the recipient lives outside the giver's, and only
            // if the index lies within the list.
            if (quest->giverSettlementId != recipient->settlementIdentity && recipient->settlementIndex >= 0 &&
                static_cast<size_t>(recipient->settlementIndex) < settlements->settlements.size()) {
                text += " in " + settlements->settlements[static_cast<size_t>(recipient->settlementIndex)].name;
            }
            return text + ".";
        }
    }
    return quest->description;
}

// Checks that the people, buildings, dungeons and organisations named by the quests exist and
// agree with each other, and throws std::invalid_argument at the first mismatch. Without a
// population only an empty log passes.
void GameSession::ValidateQuestReferences() {
    if (!population) {
        if (quests.quests.empty()) return;
        throw std::invalid_argument("Quest population unavailable");
    }
    const SettlementWorld* settlements = Settlements();
    const std::shared_ptr<const DungeonWorld> dungeons = DungeonWorldOf(GetMacroWorld());
    // With no settlements each lookup gives null, which the checks below report as a missing
    // building.
    auto building = [settlements](uint64_t id) {
        return settlements == nullptr ? nullptr : settlements->FindBuilding(id);
    };
    // Because this throws, code after a failed check does not run; later lines may use pointers
    // that an earlier check found to be non-null.
    auto fail = [](const char* message) { throw std::invalid_argument(message); };
    for (const Quest& quest : quests.quests) {
        const HumanIdentity* giver = population->Find(quest.giverId);
        if (quest.kind != kContractTownQuest) {
            if (giver == nullptr || OrganisationOf(*giver) != quest.organisation) fail("Contract organisation missing");
            const HumanIdentity* contact = quest.contactId == 0 ? nullptr : population->Find(quest.contactId);
            if (quest.contactId != 0 && contact == nullptr) fail("Contract contact missing");
            // A contact is optional for other contracts, but these two kinds need one, and the
            // target must be that contact's home.
            if ((quest.kind == kContractGuildBasement || quest.kind == kContractGuildResearch) &&
                (building(quest.targetId) == nullptr || contact == nullptr ||
                 contact->homeBuildingId != quest.targetId)) {
                fail("Contract building missing");
            }
            if (quest.kind == kContractGuildFort || quest.kind == kContractTempleRelic) {
                const DungeonSite* site = dungeons == nullptr ? nullptr : dungeons->FindSite(quest.targetId);
                // A guild fort contract must point at an abandoned fort and a temple relic
                // contract at a crypt; an existing site of another kind is rejected too.
                const DungeonKind wanted =
                    quest.kind == kContractGuildFort ? DungeonKind::AbandonedFort : DungeonKind::Crypt;
                if (site == nullptr || site->kind != wanted) fail("Contract dungeon type mismatch");
            }
        }
        if (quest.factionId != 0 && (settlements == nullptr || !settlements->organisations.contains(quest.factionId) ||
                                     giver == nullptr || giver->organisationId != quest.factionId)) {
            fail("Quest faction identity missing");
        }
        // Applies to contracts and town quests alike: the giver must live in the recorded
        // building, which needs an interior, and belong to the recorded settlement.
        const SettlementBuilding* giverBuilding = building(quest.giverBuildingId);
        if (giver == nullptr || giverBuilding == nullptr || !giverBuilding->HasInterior() ||
            giver->homeBuildingId != quest.giverBuildingId || giver->settlementIdentity != quest.giverSettlementId) {
            fail("Quest giver identity missing");
        }
        // Residents are held to the same rules as the giver. A quest of settlement scope must also
        // keep its objectives in the giver's settlement.
        ForEachObjective(quest, [&](const QuestObjective& objective) {
            const HumanIdentity* resident = population->Find(objective.residentId);
            const SettlementBuilding* home = building(objective.buildingId);
            if (resident == nullptr || home == nullptr || !home->HasInterior() ||
                resident->homeBuildingId != objective.buildingId ||
                resident->settlementIdentity != objective.settlementId ||
                (quest.scope == QuestScope::Settlement && objective.settlementId != quest.giverSettlementId)) {
                fail("Quest objective identity missing");
            }
        });
    }
}

// The test against 0 is needed because contactId is 0 for a quest without a contact; with nobody
// in conversation, such a quest would otherwise match.
bool GameSession::IsQuestWithPartner(const Quest& quest) const {
    return quest.state == QuestState::Active && conversationPartner != 0 &&
           (conversationPartner == quest.giverId || conversationPartner == quest.contactId);
}

// An empty list answers false, although all_of alone would answer true, so a quest without
// designated creatures is not taken as cleared.
bool GameSession::AllDesignatedKilled(const Quest& quest) const {
    return !quest.designatedCreatures.empty() &&
           std::all_of(quest.designatedCreatures.begin(), quest.designatedCreatures.end(),
                       [this](uint64_t key) { return IsRecordedKilled(key); });
}

// Swaps the store in before restoring the slots, since the list may name items, such as new
// parcels, that exist only in the new store. After success the caller's store holds the old items.
bool GameSession::CommitItems(ItemStore& store, const Inventory& carried, std::string& error) {
    itemStore.Swap(store);
    if (inventory.Restore(carried.List(), error)) return true;
    itemStore.Swap(store);  // a refused slot list leaves the inventory as it was: so is the store
    return false;
}

// Removes the item from the inventory, containers and world, and erases its store record last, so
// that no place is left holding an id without an item.
void GameSession::RemoveItemEverywhere(uint64_t id) {
    inventory.Remove(id);
    for (auto& [key, container] : containers) {
        std::erase_if(container.contents, [id](const InventoryEntry& entry) { return entry.id == id; });
    }
    worldItems.erase(id);
    // Live entities are tracked in two maps, one for the current level and one for the session's
    // own world. Each entity must be retired in the world that its map belongs to.
    if (const auto live = level.liveWorldItems.find(id); live != level.liveWorldItems.end()) {
        CurrentWorld().RetireEntity(live->second);
        level.liveWorldItems.erase(live);
    }
    if (const auto live = liveWorldItems.find(id); live != liveWorldItems.end()) {
        world.RetireEntity(live->second);
        liveWorldItems.erase(live);
    }
    itemStore.Erase(id);
}

}  // namespace vantrel
