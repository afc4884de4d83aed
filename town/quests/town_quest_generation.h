#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "sites/settlement/population/settlement_population.h"
#include "town/quests/quest.h"

namespace vantrel {

class ItemRegistry;
class SettlementWorld;

// How many of one resource a gather quest may ask for.
struct ResourceRequest {
    std::string itemId;
    uint32_t minimum = 0;
    uint32_t maximum = 0;
};

// The parameters of one run of town-quest generation.
struct TownQuestRequest {
    uint32_t seniorTerms = 0;                   // must be 0
    QuestScope scope = QuestScope::Settlement;  // Settlement, or Faction for a discreet contact's work
    std::vector<std::string> templates;         // "local_delivery", "gather_resources", in order
    std::vector<ResourceRequest> resources;
    uint32_t deliveryReward = 0;  // gold
    uint32_t gatherBonus = 0;     // gold added to a gather reward
};

// The request every townsperson gets: a delivery for 8 gold and a gather of
// hides, meat (3 to 10) or ectoplasm (3 to 5) for 5 gold above its worth; a
// discreet contact (role 7) gives only faction deliveries, for 75 gold.
TownQuestRequest DefaultTownQuestRequest(const HumanIdentity& giver);

// A resident who may give or receive a town quest: lives and works as staff
// at an inn or guild hall that has an interior, in a known settlement, and
// `alive` says so of them.
bool IsTownQuestResident(const HumanIdentity& person, const SettlementWorld& settlements,
                         const std::function<bool(uint64_t residentId)>& alive);

// The town quests `giver` offers, OFFERED and without ids, one per template
// of the request that can be made. Deterministic in `seed`. Each template
// that cannot be made tells `reject` why ("Quest generation rejected: " and
// the reason) when it is set.
std::vector<Quest> GenerateTownQuests(const HumanIdentity& giver, const std::map<uint64_t, HumanIdentity>& population,
                                      const SettlementWorld& settlements, const ItemRegistry& items,
                                      const TownQuestRequest& request, uint64_t seed,
                                      const std::function<bool(uint64_t residentId)>& alive,
                                      const std::function<void(const std::string&)>& reject);

}  // namespace vantrel
