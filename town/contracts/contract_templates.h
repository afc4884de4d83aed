#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sites/settlement/population/settlement_population.h"
#include "town/quests/quest.h"

namespace vantrel {

class SettlementWorld;
struct SettlementBuilding;

// The spawn key of the creature in the basement of a house under the
// basement contract `questId`; odd, so never 0.
uint64_t BasementCreatureKey(uint64_t questId, uint64_t worldSeed, uint64_t houseId);

// Who offers a contract and on what terms: the part of every offer that is
// the same for all six kinds. The building and the settlements must outlive
// the context.
struct ContractContext {
    HumanIdentity giver;
    const SettlementBuilding* building = nullptr;  // the giver's home building; never null
    const SettlementWorld* settlements = nullptr;  // never null
    uint32_t organisation = 0;                     // 1 Temple, 2 Fighters Guild, 3 Mages Guild
    uint32_t seniorTerms = 0;                      // 1: reputation 6 or more with the organisation
};

// The name of the settlement at `index`; empty for an index outside the
// world.
std::string SettlementNameAt(const SettlementWorld& settlements, int32_t index);

// A fresh OFFERED contract with the header every kind shares: kind,
// template, title, organisation, senior terms, scope 1, the giver and the
// giver's building as giver and recipient, the settlement's name.
Quest BeginContractOffer(const ContractContext& context, uint32_t kind, const std::string& templateId,
                         const std::string& title);
// Appends the one stage of a contract: return `quantity` of `itemId` to the
// giver.
void AddReturnStage(Quest& quest, const ContractContext& context, const std::string& itemId, uint32_t quantity);

// Fighters Guild: clear the creature in a resident's basement (35 gold, 65
// on senior terms, where a skeleton warrior waits instead of a rat).
Quest BasementOffer(const ContractContext& context, const HumanIdentity& resident, const SettlementBuilding& house);
// Fighters Guild: an insignia from each living bandit of a fort, 8 gold
// each (12 on senior terms).
Quest FortOffer(const ContractContext& context, uint64_t fortId, const std::vector<uint64_t>& livingBandits);
// Mages Guild: up to 2 (5 on senior terms) plus the seed's low bit of a
// reagent, capped at what the world and the player can supply; nothing
// when `available` is 0. Pays 5 (8) gold each and 12 more.
bool ReagentOffer(const ContractContext& context, const std::string& itemId, const std::string& itemName,
                  uint32_t available, uint64_t seed, Quest& offer);
// Mages Guild: fetch sealed papers from an innkeeper on another island (150
// gold, 220 on senior terms).
Quest ResearchOffer(const ContractContext& context, const HumanIdentity& holder, const SettlementBuilding& holderHome);
// Temple: up to 2 (5 on senior terms) of a flower species, of which
// `available` (2 or more) grow nearby or are carried; 3 (5) gold each and
// 10 more.
Quest FlowerOffer(const ContractContext& context, const std::string& flowerId, const std::string& flowerName,
                  uint32_t available);
// Temple: cleanse a crypt of its living undead and bring back the relic: 4
// gold per undead and 60 (100 on senior terms).
Quest RelicOffer(const ContractContext& context, uint64_t cryptId, const std::vector<uint64_t>& livingUndead);

}  // namespace vantrel
