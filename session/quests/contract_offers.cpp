/*
 * Works out which contracts a giver can offer at this moment. GenerateContractOffers checks the
 * giver and the player's membership, makes one seed and one context, and passes them to the
 * functions of the organisation concerned. Those search the session and the generated world for
 * targets and append a quest for each kind they can fill, so an offer without a target is simply
 * left out. LivingEncounterKeys may renew a dungeon site on the way, so asking for offers is not a
 * pure read.
 */
#include "session/quests/contract_offers.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "actors/creatures/dungeon_creatures.h"
#include "core/math/hash.h"
#include "rules/items/item_registry.h"
#include "session/game_session.h"
#include "session/interior/interior_space.h"
#include "sites/building/settlement_building.h"
#include "sites/dungeon/dungeon_creature_spots.h"
#include "sites/dungeon/dungeon_macro.h"
#include "sites/dungeon/dungeon_world.h"
#include "sites/dungeon/prefab_generator.h"
#include "sites/settlement/generation/settlement_world_build.h"
#include "sites/settlement/settlement_world.h"
#include "town/contracts/contract_templates.h"
#include "worldgen/terrain/macro_landform.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {
namespace {

constexpr double kContractSiteReach = 6000.0;
// The limits a dungeon interior is built with: the layouts examined here are
// the ones the player walks.
constexpr DungeonGenerationLimits kContractLayoutLimits{12, 64, 256, 32, 4, 4, 0.85f, 0.6f};
constexpr uint32_t kReagentPerUndead = 2;
// Three living undead of a kind, at 2 each, reach this.
constexpr uint32_t kReagentEnough = 6;
constexpr uint32_t kTemple = 1;
constexpr uint32_t kFightersGuild = 2;
constexpr uint32_t kMagesGuild = 3;

// Adds at most two offers: a basement contract and a fort contract. A household qualifies when a
// resident of the giver's settlement, not recorded killed, lives in a house that no active quest
// has as its target.
void FightersGuildOffers(GameSession& session, const ContractContext& context, uint64_t seed,
                         std::vector<Quest>& offers) {
    const SettlementWorld& settlements = *context.settlements;
    std::vector<std::pair<const HumanIdentity*, const SettlementBuilding*>> households;
    for (const auto& [id, person] : session.population->Identities()) {
        if (person.settlementIdentity != context.giver.settlementIdentity || person.postKind != kPostResident) {
            continue;
        }
        const SettlementBuilding* house = settlements.FindBuilding(person.homeBuildingId);
        if (house == nullptr || house->kind != kBuildingHouse || IsTargetOfActiveQuest(session.quests, house->id) ||
            session.IsRecordedKilled(id)) {
            continue;
        }
        households.emplace_back(&person, house);
    }
    if (!households.empty()) {
        // The seed picks the household, so repeating the call gives the same one while the list is
        // unchanged: with 3 households and seed 10 it is index 1.
        const auto& [resident, house] = households[seed % households.size()];
        offers.push_back(BasementOffer(context, *resident, *house));
    }
    // The nearest fort that still has living bandits.
    for (const DungeonSite* fort : NearbyDungeonSites(session, *context.building, DungeonKind::AbandonedFort)) {
        // An empty list also covers a fort whose renewal failed; the search then goes on to the
        // next nearest.
        std::vector<uint64_t> bandits = LivingEncounterKeys(session, *fort);
        if (bandits.empty()) continue;
        offers.push_back(FortOffer(context, fort->id, bandits));
        break;
    }
}

// Adds at most three offers: one for each of the two reagents and a research errand to an
// innkeeper of another settlement. ReagentOffer gets the counted supply as its budget and may
// decline, in which case nothing is appended.
void MagesGuildOffers(GameSession& session, const ContractContext& context, uint64_t seed, std::vector<Quest>& offers) {
    // The living undead of nearby crypts give 2 each, spectres ectoplasm and
    // the rest bonemeal; the walk stops once both would do for a contract.
    uint32_t bonemeal = 0;
    uint32_t ectoplasm = 0;
    for (const DungeonSite* crypt : NearbyDungeonSites(session, *context.building, DungeonKind::Crypt)) {
        const DungeonLayout layout = GenerateDungeonLayout(*crypt, kContractLayoutLimits);
        for (const CreatureSpawnRecord& record : session.ListLevelEncounters(layout)) {
            if (session.IsRecordedKilled(record.key)) continue;
            // The slot decides the kind. One ghost among four living undead adds 2 ectoplasm and 6
            // bonemeal.
            const bool spectral =
                DungeonCreatureKindFor(layout, static_cast<uint32_t>(record.slot)) == CreatureKind::Ghost;
            (spectral ? ectoplasm : bonemeal) += kReagentPerUndead;
        }
        if (bonemeal >= kReagentEnough && ectoplasm >= kReagentEnough) break;
    }
    // What the player already carries counts towards the supply.
    for (const InventoryEntry& entry : session.inventory.List()) {
        const ItemInstance* item = session.inventory.Find(entry.id);
        if (item == nullptr) continue;
        if (item->definitionId == "bonemeal") bonemeal += item->quantity;
        if (item->definitionId == "ectoplasm") ectoplasm += item->quantity;
    }
    // The totals are copied into the pairs here, so the counting above must be finished. An item
    // id the registry does not know is skipped.
    for (const auto& [itemId, budget] :
         {std::pair<std::string, uint32_t>{"bonemeal", bonemeal}, {"ectoplasm", ectoplasm}}) {
        const ItemDefinition* definition = session.itemRegistry.Find(itemId);
        Quest offer;
        if (definition != nullptr && ReagentOffer(context, itemId, definition->name, budget, seed, offer)) {
            offers.push_back(std::move(offer));
        }
    }

    std::vector<std::pair<uint64_t, const HumanIdentity*>> innkeepers;
    for (const auto& [id, person] : session.population->Identities()) {
        if (person.role == kRoleInnkeeper && !session.IsRecordedKilled(id) &&
            person.settlementIdentity != context.giver.settlementIdentity) {
            // Hashing id and seed together gives a mixed order that repeats for the same seed; the
            // stable sort below keeps equal hashes in the order of Identities().
            innkeepers.emplace_back(HashMix64(id ^ seed), &person);
        }
    }
    std::stable_sort(innkeepers.begin(), innkeepers.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Settlements found to have no port link. Innkeepers may share a settlement, and this saves
    // asking about the same one again.
    std::set<int32_t> tried;
    for (const auto& [hash, holder] : innkeepers) {
        if (tried.contains(holder->settlementIndex)) continue;
        if (!session.IslandsLinkedByPorts(context.giver.settlementIndex, holder->settlementIndex)) {
            tried.insert(holder->settlementIndex);
            continue;
        }
        const SettlementBuilding* home = context.settlements->FindBuilding(holder->homeBuildingId);
        // The first innkeeper with a link ends the search, also when the home building is not
        // found; then there is no research offer.
        if (home != nullptr) offers.push_back(ResearchOffer(context, *holder, *home));
        break;
    }
}

// The Temple's flower offering: a species of which at least two grow around
// the temple's tile or are carried, chosen by the seed among those in item
// id order.
void TempleFlowerOffer(GameSession& session, const ContractContext& context, uint64_t seed,
                       std::vector<Quest>& offers) {
    std::vector<std::pair<std::string, int32_t>> eligible;
    for (const auto& [itemId, count] : session.CountAvailableFlowers(context.building->position.Tile())) {
        if (count >= 2) eligible.emplace_back(itemId, count);
    }
    if (eligible.empty()) return;
    // With 4 eligible species and seed 10 this takes index 2, and the same one again while the
    // seed and the list stay as they are.
    const auto& [itemId, count] = eligible[seed % eligible.size()];
    const ItemDefinition* definition = session.itemRegistry.Find(itemId);
    if (definition == nullptr) return;
    offers.push_back(FlowerOffer(context, itemId, definition->name, static_cast<uint32_t>(count)));
}

// The Temple's relic contract: the nearest crypt that still has living
// undead.
void TempleRelicOffer(GameSession& session, const ContractContext& context, std::vector<Quest>& offers) {
    for (const DungeonSite* crypt : NearbyDungeonSites(session, *context.building, DungeonKind::Crypt)) {
        std::vector<uint64_t> undead = LivingEncounterKeys(session, *crypt);
        if (undead.empty()) continue;
        offers.push_back(RelicOffer(context, crypt->id, undead));
        break;
    }
}

}  // namespace

// Gives the keys in the order of ListLevelEncounters. An empty result means that none are left
// alive or that the renewal failed, and the callers here pass over the site either way. Kills are
// read after the renewal, so the answer describes the renewed site.
std::vector<uint64_t> LivingEncounterKeys(GameSession& session, const DungeonSite& site) {
    // The site the player stands in is taken as it is; any other is renewed
    // first when it was left a year ago, and one the renewal cannot find
    // yields nothing.
    const bool inside = session.currentInterior && session.CurrentSpaceKey().id == site.id;
    if (!inside && !session.RenewDungeonSite(site.id)) return {};
    const DungeonLayout layout = GenerateDungeonLayout(site, kContractLayoutLimits);
    std::vector<uint64_t> keys;
    for (const CreatureSpawnRecord& record : session.ListLevelEncounters(layout))
        if (!session.IsRecordedKilled(record.key)) keys.push_back(record.key);
    return keys;
}

// Compares the id alone, be it a building's or a dungeon site's. Quests in another state do not
// count, so a target is free again once its quest is no longer active.
bool IsTargetOfActiveQuest(const QuestLog& log, uint64_t id) {
    return std::any_of(log.quests.begin(), log.quests.end(),
                       [id](const Quest& quest) { return quest.state == QuestState::Active && quest.targetId == id; });
}

// Lists the sites of one kind that are within reach, on the giver's landmass and not the target of
// an active quest, nearest first. The pointers lead into the site list of the session's dungeon
// world and own nothing.
std::vector<const DungeonSite*> NearbyDungeonSites(GameSession& session, const SettlementBuilding& giverBuilding,
                                                   DungeonKind kind) {
    MacroWorld& macro = session.GetMacroWorld();
    const std::shared_ptr<const DungeonWorld> dungeons = DungeonWorldOf(macro);
    if (dungeons == nullptr) return {};
    const MacroLandform* landform = macro.Landform();
    std::vector<std::pair<double, const DungeonSite*>> kept;
    for (const DungeonSite& site : dungeons->Sites()) {
        if (site.kind != kind || IsTargetOfActiveQuest(session.quests, site.id)) continue;
        const double distance = WorldPosition::PlanarDistance(giverBuilding.position, site.position);
        // Written as a negation so that a NaN distance is dropped along with 6000 and beyond.
        if (!(distance < kContractSiteReach)) continue;
        // A short planar distance may still cross water, so the landmasses are compared too.
        // Without a landform this test is skipped.
        if (landform != nullptr &&
            landform->CellAt(giverBuilding.position).landmass != landform->CellAt(site.position).landmass) {
            continue;
        }
        kept.emplace_back(distance, &site);
    }
    // Stable, so equally distant sites keep their stored order and the same
    // giver gets the same offers.
    std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<const DungeonSite*> sites;
    for (const auto& [distance, site] : kept) sites.push_back(site);
    return sites;
}

// Returns nothing unless the giver's organisation has the player as a member, the giver's home
// building is found and there is a population. The helpers use building, settlements and
// population without testing them again, so these checks must stay ahead of them.
std::vector<Quest> GenerateContractOffers(GameSession& session, const HumanIdentity& giver) {
    const uint32_t organisation = session.OrganisationOf(giver);
    const SettlementWorld* settlements = SettlementWorldOf(session.GetMacroWorld());
    const SettlementBuilding* building =
        settlements == nullptr ? nullptr : settlements->FindBuilding(giver.homeBuildingId);
    if (organisation == 0 || !session.IsOrganisationMember(organisation) || building == nullptr ||
        !session.population) {
        return {};
    }
    // Day, next quest number and giver make the seed, so asking again on the same day picks alike
    // from the same candidates until nextId moves on.
    const uint64_t seed = HashMix64(static_cast<uint64_t>(session.clock.day) ^ session.quests.nextId ^ giver.id);
    // The last field is 0 below a reputation of 6 and 1 from 6 on.
    const ContractContext context{giver, building, settlements, organisation,
                                  session.OrganisationReputation(organisation) >= 6 ? 1u : 0u};
    std::vector<Quest> offers;
    if (organisation == kFightersGuild) FightersGuildOffers(session, context, seed, offers);
    if (organisation == kMagesGuild) MagesGuildOffers(session, context, seed, offers);
    if (organisation == kTemple) {
        TempleFlowerOffer(session, context, seed, offers);
        TempleRelicOffer(session, context, offers);
    }
    return offers;
}

}  // namespace vantrel
