#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "town/game_date.h"

namespace vantrel {

// Where a quest stands. Values above 3 can come from a damaged text and are
// refused by validation.
enum class QuestState : uint32_t { Offered = 0, Active = 1, Completed = 2, Failed = 3 };

// Whose quest it is. 3 passes validation but nothing produces it.
enum class QuestScope : uint32_t { Settlement = 0, Organisation = 1, Faction = 2 };

// Contract kinds and the template each one carries; 0 is a town quest.
inline constexpr uint32_t kContractTownQuest = 0;
inline constexpr uint32_t kContractGuildBasement = 1;  // "guild_basement", target: building id
inline constexpr uint32_t kContractGuildReagents = 2;  // "guild_reagents"
inline constexpr uint32_t kContractTempleFlowers = 3;  // "temple_flowers"
inline constexpr uint32_t kContractGuildFort = 4;      // "guild_fort", target: fort dungeon site id
inline constexpr uint32_t kContractTempleRelic = 5;    // "temple_relic", target: crypt dungeon site id
inline constexpr uint32_t kContractGuildResearch = 6;  // "guild_research", target: building id
inline constexpr uint32_t kMaxContractKind = 6;

inline constexpr uint32_t kObjectiveDeliver = 0;  // hand a carried item to a person
inline constexpr uint32_t kObjectiveGather = 1;   // hand over a number of items of one definition

inline constexpr uint64_t kMaxQuestGold = 1'000'000'000;
inline constexpr size_t kMaxQuestTextBytes = 2048;
inline constexpr size_t kMaxContractListEntries = 512;
inline constexpr size_t kMaxQuestStages = 64;
inline constexpr size_t kMaxStageObjectives = 32;
inline constexpr size_t kMaxObjectiveItemIdBytes = 128;
inline constexpr uint32_t kMaxObjectiveQuantity = 10000;

// One thing to do in a stage: meet a person somewhere with an item.
struct QuestObjective {
    uint32_t kind = kObjectiveDeliver;  // 0 deliver, 1 gather
    uint64_t residentId = 0;            // person to meet, nonzero
    uint64_t buildingId = 0;            // where to meet them, nonzero
    uint64_t settlementId = 0;          // their settlement, nonzero
    std::string itemId;                 // item definition id, 1 to 128 bytes
    uint32_t quantity = 0;              // 1 to 10000
    uint64_t carriedItemId = 0;         // instance the player carries for it (the parcel); 0 = none
    bool done = false;

    friend bool operator==(const QuestObjective&, const QuestObjective&) = default;
};

struct QuestStage {
    std::string text;                        // at most 2048 bytes
    std::vector<QuestObjective> objectives;  // 1 to 32

    friend bool operator==(const QuestStage&, const QuestStage&) = default;
};

// A town quest or an organisation contract, from offer to its end. The
// contract fields stay zero, false or empty in a town quest.
struct Quest {
    // Contract fields.
    uint32_t kind = kContractTownQuest;  // contract kind, 0 to 6
    uint32_t organisation = 0;           // 0 none, 1 Temple, 2 Fighters Guild, 3 Mages Guild
    uint64_t targetId = 0;               // building id or dungeon site id, by kind
    uint64_t contactId = 0;              // resident id of the contact; 0 = none
    uint64_t boundItemId = 0;            // item instance handed over for the contract; 0 = none
    uint64_t proofPay = 0;               // gold per redeemed proof, at most 1e9
    uint64_t proofPaid = 0;              // gold paid for proofs so far, at most 1e9
    bool residentThanked = false;
    bool objectIssued = false;
    bool rewardGranted = false;
    bool failureProcessed = false;
    bool withdrawn = false;                     // failed through no fault of the player: no reputation penalty
    std::vector<uint64_t> designatedCreatures;  // spawn keys, nonzero and unique, at most 512
    std::map<uint64_t, uint64_t> issuedProofs;  // proof item instance -> designated creature key
    std::set<uint64_t> paidProofs;              // designated creature keys already paid for
    std::string outcome;                        // the last word on the quest, at most 2048 bytes

    // Common fields.
    uint64_t id = 0;  // nonzero, unique in the log, below its next id
    std::string templateId;
    std::string title;
    std::string description;
    std::string giverName;
    std::string giverBuildingName;
    std::string recipientName;
    std::string recipientBuildingName;
    std::string settlementName;
    uint64_t giverId = 0;
    uint64_t giverBuildingId = 0;
    uint64_t giverSettlementId = 0;
    uint64_t reward = 0;     // gold, at most 1e9
    uint64_t factionId = 0;  // the organisation the giver works for; nonzero only in faction scope
    QuestScope scope = QuestScope::Settlement;
    uint32_t seniorTerms = 0;  // 1 for a contract offered on senior terms
    QuestState state = QuestState::Offered;
    uint64_t stageIndex = 0;  // the current stage; the stage count exactly when completed
    GameDate acceptedAt{0, 28800};
    GameDate deadlineAt{0, 28800};
    std::vector<QuestStage> stages;  // 1 to 64

    friend bool operator==(const Quest&, const Quest&) = default;
};

// "OFFERED", "ACTIVE", "COMPLETED"; "FAILED" for every other value.
std::string_view QuestStateName(QuestState state);

// The contract-field rules of validation: kind, organisation, proof gold,
// list sizes, outcome length, and the proof bookkeeping (issued proofs name
// designated creatures not yet paid for; paid ones are designated).
bool ContractFieldsValid(const Quest& quest);

// The first quest with that id, or null.
Quest* FindQuest(std::vector<Quest>& quests, uint64_t id);
const Quest* FindQuest(const std::vector<Quest>& quests, uint64_t id);

}  // namespace vantrel
