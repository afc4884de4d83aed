#pragma once

#include <cstdint>
#include <vector>

#include "sites/dungeon/dungeon_site.h"
#include "sites/settlement/population/settlement_population.h"
#include "town/quests/quest.h"
#include "town/quests/quest_log.h"

namespace vantrel {

class GameSession;
struct SettlementBuilding;

// The contracts an organisation townsperson offers the player now, OFFERED
// and without ids: Fighters Guild a basement and a fort, Mages Guild
// reagents and research, Temple a flower offering and a relic, each when the
// world has one to give. Nothing unless the player belongs to the giver's
// organisation and the giver's building exists. The same giver on the same
// day, with the same log and the same world, gets the same offers.
std::vector<Quest> GenerateContractOffers(GameSession& session, const HumanIdentity& giver);

// Sites of that kind within 6000 units of the giver's building on its
// landmass and not the target of an active quest, nearest first (ties in
// stored order).
std::vector<const DungeonSite*> NearbyDungeonSites(GameSession& session, const SettlementBuilding& giverBuilding,
                                                   DungeonKind kind);

// Some quest of the log is active with that target.
bool IsTargetOfActiveQuest(const QuestLog& log, uint64_t id);

// The spawn keys of the site's level encounters that are not recorded
// killed, in encounter order: what a fort or crypt contract designates.
// Listing the encounters gives new ones their tier marks.
std::vector<uint64_t> LivingEncounterKeys(GameSession& session, const DungeonSite& site);

}  // namespace vantrel
