/*
 * Builds the quests a giver can offer from a request and a seed. GenerateTownQuests first checks
 * the giver and scope, then walks the requested templates in order; each gives one offer or is
 * reported and skipped. Both kinds start from GiverQuest and then add their own texts, reward and
 * single stage. IsTownQuestResident gates the giver and the recipients, and the later building and
 * settlement lookups depend on it having passed. Choices come from hashes of the seed, so equal
 * input gives equal offers.
 */
#include "town/quests/town_quest_generation.h"

#include <algorithm>

#include "core/math/hash.h"
#include "rules/items/item_registry.h"
#include "sites/building/settlement_building.h"
#include "sites/settlement/settlement_world.h"

namespace vantrel {
namespace {

// Mixed into the seed so that the choice of resource and the amount come from different hashes.
// With a shared hash the amount would be tied to the resource picked.
constexpr uint64_t kTagGather = TagValue("GATH");
constexpr uint64_t kTagQuantity = TagValue("QUAN");

// A fixed list on top of the registry check: an item that exists but is not named here cannot be
// asked for.
bool IsGatherResource(const std::string& id) {
    return id == "hide" || id == "meat" || id == "ectoplasm";
}

// The fields every generated quest takes from its giver.
Quest GiverQuest(const HumanIdentity& giver, const SettlementWorld& settlements, const TownQuestRequest& request,
                 const std::string& templateId) {
    Quest quest;
    quest.templateId = templateId;
    quest.giverId = giver.id;
    quest.giverBuildingId = giver.homeBuildingId;
    quest.giverSettlementId = giver.settlementIdentity;
    quest.giverName = giver.fullName;
    // Neither the building pointer nor the settlement index is checked here, so the giver must
    // already have passed IsTownQuestResident.
    quest.giverBuildingName = settlements.FindBuilding(giver.homeBuildingId)->DisplayName();
    quest.settlementName = settlements.settlements[static_cast<size_t>(giver.settlementIndex)].name;
    quest.scope = request.scope;
    // The faction is recorded just for faction work; a settlement quest carries 0 even if its
    // giver belongs to an organisation.
    quest.factionId = request.scope == QuestScope::Faction ? giver.organisationId : 0;
    quest.seniorTerms = request.seniorTerms;
    return quest;
}

}  // namespace

TownQuestRequest DefaultTownQuestRequest(const HumanIdentity& giver) {
    TownQuestRequest request;
    request.templates = {"local_delivery", "gather_resources"};
    request.resources = {{"hide", 3, 10}, {"meat", 3, 10}, {"ectoplasm", 3, 5}};
    request.deliveryReward = 8;
    request.gatherBonus = 5;
    // Replaces the template list, so the resources and gather bonus set above stay in the request
    // but go unused.
    if (giver.role == kRoleDiscreetContact) {
        request.scope = QuestScope::Faction;
        request.templates = {"local_delivery"};
        request.deliveryReward = 75;
    }
    return request;
}

bool IsTownQuestResident(const HumanIdentity& person, const SettlementWorld& settlements,
                         const std::function<bool(uint64_t residentId)>& alive) {
    const SettlementBuilding* home = settlements.FindBuilding(person.homeBuildingId);
    // The null test must come first, as the rest reads through `home`. `alive` is called without a
    // check and must be set, unlike `reject`. The last two tests make settlementIndex usable as an
    // index for the callers.
    return home != nullptr && home->HasInterior() && (home->kind == kBuildingInn || home->kind == kBuildingGuildHall) &&
           person.postKind == kPostStaff && alive(person.id) && person.settlementIndex >= 0 &&
           static_cast<size_t>(person.settlementIndex) < settlements.settlements.size();
}

std::vector<Quest> GenerateTownQuests(const HumanIdentity& giver, const std::map<uint64_t, HumanIdentity>& population,
                                      const SettlementWorld& settlements, const ItemRegistry& items,
                                      const TownQuestRequest& request, uint64_t seed,
                                      const std::function<bool(uint64_t residentId)>& alive,
                                      const std::function<void(const std::string&)>& reject) {
    auto rejected = [&reject](const std::string& reason) {
        if (reject) reject("Quest generation rejected: " + reason);
    };
    const bool discreet = giver.role == kRoleDiscreetContact;
    const bool scopeKnown = request.scope == QuestScope::Settlement || request.scope == QuestScope::Faction;
    // Any failure here refuses the whole request with one message. Faction work needs a discreet
    // contact or a guild leader, so an innkeeper asking for it gets no offers.
    if (request.seniorTerms != 0 || !scopeKnown || !IsTownQuestResident(giver, settlements, alive) ||
        (request.scope == QuestScope::Faction && !discreet && giver.role != kRoleGuildLeader)) {
        rejected("source or scope unavailable");
        return {};
    }

    std::vector<Quest> offers;
    for (const std::string& templateId : request.templates) {
        if (templateId == "local_delivery") {
            std::vector<const HumanIdentity*> candidates;
            // The map is walked in id order, so the candidates line up the same way each time. A
            // container without a fixed order would let the same seed pick a different recipient.
            for (const auto& [id, person] : population) {
                // Housemates are left out along with the giver, so a parcel has to go to another
                // building.
                if (id == giver.id || person.homeBuildingId == giver.homeBuildingId ||
                    !IsTownQuestResident(person, settlements, alive)) {
                    continue;
                }
                // A discreet contact works for its organisation (the secret
                // society), not for the city it lives in: its parcels go to
                // the society's contacts in other settlements.
                const bool fits =
                    discreet ? person.role == kRoleDiscreetContact && person.organisationId == giver.organisationId
                             : person.role == kRoleInnkeeper && person.settlementIdentity == giver.settlementIdentity;
                if (fits) candidates.push_back(&person);
            }
            if (candidates.empty()) {
                rejected("Delivery: no second living, accessible tavern in this settlement");
                continue;
            }
            if (items.Find("quest_parcel") == nullptr) {
                rejected("Delivery: Parcel definition missing");
                continue;
            }
            // The modulo needs a non-empty list, which the check above ensures. With 3 candidates,
            // a hash of 10 picks index 1.
            const HumanIdentity& recipient = *candidates[HashMix64(seed) % candidates.size()];
            Quest quest = GiverQuest(giver, settlements, request, templateId);
            quest.title = discreet ? "Discreet Delivery" : "Local Delivery";
            quest.recipientName = recipient.fullName;
            quest.recipientBuildingName = settlements.FindBuilding(recipient.homeBuildingId)->DisplayName();
            quest.description =
                "Deliver the sealed parcel to " + quest.recipientName + " at " + quest.recipientBuildingName;
            // Innkeepers were matched on the giver's settlement, so this adds a place name only
            // for discreet deliveries that leave it.
            if (recipient.settlementIdentity != giver.settlementIdentity) {
                quest.description +=
                    " in " + settlements.settlements[static_cast<size_t>(recipient.settlementIndex)].name;
            }
            quest.description += ".";
            quest.reward = request.deliveryReward;
            // The values follow the field order of QuestObjective. The carried item is 0 and done
            // is false, as validation demands of an offer.
            quest.stages.push_back({"Deliver Parcel",
                                    {{kObjectiveDeliver, recipient.id, recipient.homeBuildingId,
                                      recipient.settlementIdentity, "quest_parcel", 1, 0, false}}});
            offers.push_back(std::move(quest));
        } else if (templateId == "gather_resources") {
            std::vector<const ResourceRequest*> qualifying;
            for (const ResourceRequest& resource : request.resources) {
                // A minimum of 1 or more, not above the maximum, keeps the range below from being
                // empty. An unfit resource is reported on its own and does not stop the others
                // from qualifying.
                if (items.Find(resource.itemId) != nullptr && IsGatherResource(resource.itemId) &&
                    resource.minimum >= 1 && resource.minimum <= resource.maximum && resource.maximum <= 10) {
                    qualifying.push_back(&resource);
                } else {
                    rejected("Gather: requested resource is not currently obtainable: " + resource.itemId);
                }
            }
            if (qualifying.empty()) continue;
            const ResourceRequest& chosen = *qualifying[HashMix64(seed ^ kTagGather) % qualifying.size()];
            // Adding 1 makes the maximum reachable. For 3 to 10 the range is 8, so a hash of 21
            // leaves 5 and asks for 3 + 5 = 8.
            const uint32_t count = chosen.minimum + static_cast<uint32_t>(HashMix64(seed ^ kTagQuantity) %
                                                                          (chosen.maximum - chosen.minimum + 1));
            // The pointer cannot be null, because only resources found in the registry got into
            // `qualifying`.
            const ItemDefinition& item = *items.Find(chosen.itemId);
            const std::string number = std::to_string(count);
            Quest quest = GiverQuest(giver, settlements, request, templateId);
            quest.title = "Gather " + number + " " + item.name;
            quest.recipientName = giver.fullName;
            quest.recipientBuildingName = quest.giverBuildingName;
            quest.description = "Bring " + number + " " + item.name + " to " + giver.fullName + ".";
            // Half the item's value, rounded down but at least 1, so cheap items still pay. Four
            // items of value 5 with a bonus of 5 give 4 * 2 + 5 = 13 gold.
            const uint32_t each = static_cast<uint32_t>(std::max<int32_t>(1, item.value / 2));
            quest.reward = static_cast<uint32_t>(count * each + request.gatherBonus);
            // The objective names the giver and the giver's own building, since the goods are
            // brought back there.
            quest.stages.push_back({"Return the requested resources",
                                    {{kObjectiveGather, giver.id, giver.homeBuildingId, giver.settlementIdentity,
                                      chosen.itemId, count, 0, false}}});
            offers.push_back(std::move(quest));
        } else {
            // An unknown name costs only its own place in the list; the remaining templates are
            // still tried.
            rejected("unknown template: " + templateId);
        }
    }
    return offers;
}

}  // namespace vantrel
