/*
 * Takes the player through a contract, from accepting an offer to handing in the result, and finds
 * the spot its map marker points to. Accepting fixes what the contract will be judged by: the
 * creatures to kill, the reward or the bound relic. Turning in checks those same records against
 * the kills and the inventory. Both work on copies of the quest log and item store and put them in
 * place at the end, so a refusal partway leaves the live ones as they were. With the LAN hook set,
 * both requests are passed on instead of being handled here.
 */
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "core/math/hash.h"
#include "core/world/sound_cue.h"
#include "rules/items/item_registry.h"
#include "session/game_session.h"
#include "session/interior/interior_space.h"
#include "session/records/world_item_record.h"
#include "sites/dungeon/dungeon_creature_spots.h"
#include "sites/dungeon/dungeon_macro.h"
#include "sites/dungeon/dungeon_world.h"
#include "sites/dungeon/prefab_generator.h"
#include "sites/settlement/generation/settlement_world_build.h"
#include "sites/settlement/settlement_world.h"
#include "town/contracts/contract_templates.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {
namespace {

// The limits a dungeon interior is built with; contracts generate the same
// layouts to know a site's creatures and chambers.
constexpr DungeonGenerationLimits kContractLayoutLimits{12, 64, 256, 32, 4, 4, 0.85f, 0.6f};

// Gives CueSink the plain function form that the quest log's Accept and CompleteStage take as a
// callback.
void PlayCue(const std::string& cue) {
    CueSink(cue);
}

}  // namespace

// Settles the contract's targets against the world as it is now, not as it was when offered. An
// unknown id or a quest that is no longer on offer returns false without a notice.
bool GameSession::AcceptContract(uint64_t id) {
    if (lanActionHook) {
        lanActionHook("accept_contract", id);
        return true;
    }
    const Quest* offer = quests.Find(id);
    if (offer == nullptr || offer->state != QuestState::Offered) return false;
    const uint32_t kind = offer->kind;
    const uint64_t target = offer->targetId;
    const bool dungeonContract = kind == kContractGuildFort || kind == kContractTempleRelic;
    // A site left long enough is renewed before its creatures are counted;
    // the one the player stands in is as it is.
    const bool inside = currentInterior && currentInterior->interior.id == target;
    if (dungeonContract && !inside && !RenewDungeonSite(target)) return ShowErrorNotice("Site renewal unavailable.");
    // Two active contracts on one dungeon or basement would count the same creatures, so a second
    // is refused. Other kinds may share a target.
    if ((dungeonContract || kind == kContractGuildBasement) &&
        std::any_of(quests.quests.begin(), quests.quests.end(), [target](const Quest& other) {
            return other.state == QuestState::Active && other.targetId == target;
        })) {
        return ShowErrorNotice("That site already has an active assignment.");
    }

    QuestLog log = quests;
    if (!log.Accept(id, {clock.day, clock.second}, PlayCue)) return ShowErrorNotice("Cannot accept this contract.");
    // Points into the copied log, so the changes below reach the player's quests when the copy is
    // moved in at the end.
    Quest& quest = *log.Find(id);
    // A basement has a single designated creature, whose key is computed from the contract, seed
    // and building, so no layout is needed.
    if (kind == kContractGuildBasement) quest.designatedCreatures = {BasementCreatureKey(id, seed, target)};
    const std::shared_ptr<const DungeonWorld> dungeons = DungeonWorldOf(GetMacroWorld());
    // site stays null without dungeons, for a zero target or for an unknown site. It points into
    // the dungeon world, which the shared pointer above keeps alive for the rest of the call.
    const DungeonSite* site = dungeons == nullptr || target == 0 ? nullptr : dungeons->FindSite(target);
    if (dungeonContract) {
        // The site's encounters as they are now (the same layout the player
        // will walk), less the creatures recorded killed.
        if (site != nullptr) {
            const DungeonLayout layout = GenerateDungeonLayout(*site, kContractLayoutLimits);
            quest.designatedCreatures.clear();
            for (const CreatureSpawnRecord& record : ListLevelEncounters(layout))
                quest.designatedCreatures.push_back(record.key);
        }
        // With eight encounters, three of them recorded killed, five stay designated. If none
        // remain, the contract is refused, as there would be nothing to do.
        std::erase_if(quest.designatedCreatures, [this](uint64_t key) { return IsRecordedKilled(key); });
        if (quest.designatedCreatures.empty()) {
            return ShowErrorNotice("This site is already cleared. Request another job.");
        }
        // A fort pays per creature: five designated at a proofPay of 40 make a reward of 200.
        // Turning in adds the pay up again from the insignias handed over.
        if (kind == kContractGuildFort) quest.reward = quest.designatedCreatures.size() * quest.proofPay;
    }
    if (kind == kContractTempleFlowers && !quest.stages.empty() && !quest.stages.front().objectives.empty()) {
        // Picked since the offer: the flowers asked for must still be there.
        const QuestObjective& objective = quest.stages.front().objectives.front();
        const SettlementWorld* settlements = Settlements();
        const SettlementBuilding* temple =
            settlements != nullptr ? settlements->FindBuilding(quest.giverBuildingId) : nullptr;
        if (temple != nullptr) {
            const auto counts = CountAvailableFlowers(temple->position.Tile());
            const auto available = counts.find(objective.itemId);
            // A flower missing from the counts means none are left nearby, which is refused just
            // like too few.
            if (available == counts.end() || available->second < static_cast<int32_t>(objective.quantity))
                return ShowErrorNotice("Those flowers are no longer available nearby. Request another offering.");
        }
    }

    // The relic is created in copies of the store and the world items, so a failure below leaves
    // no stray item behind.
    ItemStore store = itemStore;
    std::map<uint64_t, WorldItemRecord> placed = worldItems;
    if (kind == kContractTempleRelic) {
        if (site == nullptr) return ShowErrorNotice("Crypt unavailable. Nothing accepted.");
        const DungeonLayout layout = GenerateDungeonLayout(*site, kContractLayoutLimits);
        // tail is used as an index into the modules, so a negative or too large value has to be
        // refused before the lookup.
        if (layout.tail < 0 || static_cast<size_t>(layout.tail) >= layout.modules.size()) {
            return ShowErrorNotice("Crypt final chamber unavailable.");
        }
        std::string error;
        const uint64_t relic = store.Create(itemRegistry, "quest_relic", 1, error);
        if (relic == 0) return ShowErrorNotice(error);
        // Ties the contract to this very item; turning in looks it up by this id, so another relic
        // won't do.
        quest.boundItemId = relic;
        quest.objectIssued = true;
        const DungeonModule& chamber = layout.modules[static_cast<size_t>(layout.tail)];
        WorldPosition position;
        position.localX = chamber.x;
        position.localY = chamber.y + kWorldItemRestHeight;
        position.localZ = chamber.z;
        position.Normalize();
        // The record carries the site's id as well as the position, so the relic lies inside the
        // dungeon and not outdoors.
        placed.try_emplace(relic, WorldItemRecord{relic, position, target});
    }
    if (site != nullptr) {
        // try_emplace keeps an existing visit record and otherwise starts one at a count of 0. The
        // count at acceptance is stored per contract, which lets a later renewal of the site be
        // told apart.
        const ScheduledCount& visits =
            refinement.dungeonVisits.try_emplace(target, ScheduledCount{-1.0, 0}).first->second;
        refinement.contractSiteRenewals[id] = static_cast<uint32_t>(visits.count);
    }
    // Nothing after this point can refuse, so the log, the store and the placed items change
    // together.
    quests = std::move(log);
    itemStore.Swap(store);
    worldItems = std::move(placed);
    statusMessage = "Contract accepted. Deadline: 30 days. Its marked target does not unlock fast travel.";
    return true;
}

// What happens depends on who the player is talking to. A contact may give thanks or hand over
// papers; the contract itself is settled with the original giver.
bool GameSession::TurnInContract(uint64_t id) {
    if (lanActionHook) {
        lanActionHook("turn_contract", id);
        return true;
    }
    Quest* live = quests.Find(id);
    const HumanIdentity* partner = ConversationPartner();
    if (live == nullptr || partner == nullptr || live->state != QuestState::Active) {
        return ShowErrorNotice("Contract unavailable.");
    }
    const uint32_t kind = live->kind;

    if (partner->id == live->contactId && kind == kContractGuildBasement) {
        if (AllDesignatedKilled(*live)) {
            // The flag makes the gain in standing a one-time matter, though the thanks can be
            // heard again. Turning in to the guild also requires it.
            if (!live->residentThanked) {
                live->residentThanked = true;
                AdjustStanding(partner->id, 0, 2, 0);
            }
            statusMessage =
                "Thank you! My home is safe again. Tell your guild representative that you have my gratitude.";
        } else {
            statusMessage =
                "The creature is below my house. Use the basement stairs or hatch. Please come back when it is gone.";
        }
        return true;
    }
    if (partner->id == live->contactId && kind == kContractGuildResearch) {
        if (live->objectIssued) {
            return ShowErrorNotice("I already gave you the sealed papers. Return them to your guild contact.");
        }
        // The papers are created and picked up in copies, so a full or overloaded inventory leaves
        // no loose item in the store.
        ItemStore store = itemStore;
        Inventory carried(store);
        std::string error;
        if (!carried.Restore(inventory.List(), error)) return ShowErrorNotice(error);
        const uint64_t papers = store.Create(itemRegistry, "quest_papers", 1, error);
        if (papers == 0 || !carried.PickUp(papers, itemRegistry, error)) return ShowErrorNotice(error);
        if (!CommitItems(store, carried, error)) return ShowErrorNotice(error);
        // Written to the live quest once the items are committed; marking it earlier would block a
        // second try after a failure.
        live->boundItemId = papers;
        live->objectIssued = true;
        statusMessage =
            "Here are the sealed research papers your guild requested. Please deliver this original copy to " +
            live->giverName + ".";
        return true;
    }
    // The giver must be the same person, still tied to the same building, and the player must
    // belong to the contract's organisation.
    if (partner->id != live->giverId || partner->homeBuildingId != live->giverBuildingId ||
        !IsOrganisationMember(live->organisation)) {
        return ShowErrorNotice("Return to the original quest giver.");
    }
    if (kind == kContractGuildBasement && !(AllDesignatedKilled(*live) && live->residentThanked)) {
        return ShowErrorNotice(AllDesignatedKilled(*live)
                                   ? "Speak to the resident after the kill and receive their thanks first."
                                   : "The designated basement creature is still alive.");
    }
    if (kind == kContractTempleRelic && !AllDesignatedKilled(*live)) {
        return ShowErrorNotice("The crypt still contains designated undead.");
    }

    QuestLog log = quests;
    ItemStore store = itemStore;
    Inventory carried(store);
    std::string error;
    if (!carried.Restore(inventory.List(), error)) return ShowErrorNotice(error);
    Quest& quest = *log.Find(id);
    uint64_t payment = quest.reward;
    bool complete = true;
    if (kind == kContractGuildReagents || kind == kContractTempleFlowers) {
        const QuestObjective& wanted = quest.stages.front().objectives.front();
        // The total is checked before anything is taken, as the amount may be spread over several
        // stacks.
        if (HeldForObjective(carried, wanted) < wanted.quantity) {
            return ShowErrorNotice("You are not carrying enough of the exact requested ingredient or flower.");
        }
        // If five are wanted and the stacks hold three and four, the loop takes three, then two.
        // owed is then 0, and later stacks are skipped because taken comes out as 0.
        uint32_t owed = wanted.quantity;
        for (const InventoryEntry& entry : carried.List()) {
            const ItemInstance* stack = carried.Find(entry.id);
            if (stack == nullptr || stack->definitionId != wanted.itemId) continue;
            const uint32_t taken = std::min(stack->quantity, owed);
            if (taken == 0) continue;
            if (!carried.Consume(entry.id, taken, itemRegistry)) return ShowErrorNotice("Item transfer failed.");
            owed -= taken;
        }
        if (owed > 0) return ShowErrorNotice("Requested items missing.");
    } else if (kind == kContractTempleRelic || kind == kContractGuildResearch) {
        const ItemInstance* object = carried.Find(quest.boundItemId);
        const char* definition = kind == kContractTempleRelic ? "quest_relic" : "quest_papers";
        // Both the id and the definition must match, so neither a similar object nor a different
        // item under that id is accepted.
        if (quest.boundItemId == 0 || object == nullptr || object->definitionId != definition) {
            return ShowErrorNotice("Bring the original quest-bound object.");
        }
        if (!carried.Consume(quest.boundItemId, 1, itemRegistry)) return ShowErrorNotice("Object transfer failed.");
        quest.boundItemId = 0;
    } else if (kind == kContractGuildFort) {
        // Forts are paid by the insignia, possibly over several visits, so the sum starts from 0
        // and not from the full reward.
        payment = 0;
        for (auto proof = quest.issuedProofs.begin(); proof != quest.issuedProofs.end();) {
            const ItemInstance* insignia = carried.Find(proof->first);
            // Skips insignias the player isn't carrying and those whose creature has already been
            // paid for; paidProofs keeps one creature from paying twice.
            if (insignia == nullptr || insignia->definitionId != "quest_proof" ||
                quest.paidProofs.contains(proof->second)) {
                ++proof;
                continue;
            }
            if (!carried.Consume(proof->first, 1, itemRegistry)) return ShowErrorNotice("Proof transfer failed.");
            payment += quest.proofPay;
            quest.paidProofs.insert(proof->second);
            // erase returns the next entry, which is why the loop header has no increment of its
            // own.
            proof = quest.issuedProofs.erase(proof);
        }
        // Kills alone don't finish a fort. With five designated and a proofPay of 40, two
        // insignias pay 80 and leave it active; the other three pay 120 and complete it once all
        // five are dead.
        complete = AllDesignatedKilled(quest) && quest.paidProofs.size() == quest.designatedCreatures.size();
        if (payment == 0 && !complete) {
            return ShowErrorNotice(
                "Bring unpaid insignias from the assigned fort. Clear every designated bandit and return all proof.");
        }
        quest.proofPaid += payment;
    }
    // Compares with the room left instead of adding first, so the sum cannot overflow. The min
    // keeps the subtraction from wrapping when the purse is already above the cap.
    if (payment > EconomyState::kMaxGold - std::min(economy.gold, EconomyState::kMaxGold)) {
        return ShowErrorNotice("Gold limit reached. Nothing transferred.");
    }
    if (complete) {
        for (QuestObjective& objective : quest.stages.front().objectives) objective.done = true;
        log.CompleteStage(id, PlayCue);
        quest.rewardGranted = true;
        quest.outcome = "Completed. Payment and reputation granted once.";
    }
    // Copied out because quest refers into log, which is moved away before the standing is
    // adjusted.
    const uint64_t giver = quest.giverId;
    const uint32_t organisation = quest.organisation;
    // The items go first because this is the last step that can fail; the quest log and the gold
    // follow once it has succeeded.
    if (!CommitItems(store, carried, error)) return ShowErrorNotice(error);
    quests = std::move(log);
    economy.gold += payment;
    if (complete) {
        AdjustStanding(giver, organisation, 3, 2);
        statusMessage =
            "Contract completed. +" + std::to_string(payment) + " gold; giver reputation +3, organisation +2.";
    } else {
        statusMessage = "Proof accepted: +" + std::to_string(payment) + " gold. The fort contract remains active.";
    }
    return true;
}

// Offered and finished contracts don't count, so the answer turns false as soon as the contract
// leaves the Active state.
bool GameSession::HasActiveBasementContract(uint64_t buildingId) const {
    return std::any_of(quests.quests.begin(), quests.quests.end(), [buildingId](const Quest& quest) {
        return quest.state == QuestState::Active && quest.kind == kContractGuildBasement &&
               quest.targetId == buildingId;
    });
}

// The target id is tried as a settlement building first, then as a dungeon site. If neither knows
// it, the marker falls back to the giver's building.
WorldPosition GameSession::QuestMarkerPosition(const Quest& quest) {
    const SettlementWorld* settlements = Settlements();
    if (settlements != nullptr) {
        if (const SettlementBuilding* building = settlements->FindBuilding(quest.targetId)) return building->position;
    }
    if (const std::shared_ptr<const DungeonWorld> dungeons = DungeonWorldOf(GetMacroWorld())) {
        if (const DungeonSite* site = dungeons->FindSite(quest.targetId)) return site->position;
    }
    if (settlements != nullptr) {
        if (const SettlementBuilding* giver = settlements->FindBuilding(quest.giverBuildingId)) return giver->position;
    }
    // The reference check after loading keeps every giver's building, so
    // this is only reached for a quest of another world: the player's spot.
    return OutdoorPlayerPosition();
}

}  // namespace vantrel
