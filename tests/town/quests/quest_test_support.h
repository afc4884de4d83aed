#pragma once

#include <cstdint>

#include "town/quests/quest_log.h"

namespace vantrel::testing {

// A valid offered delivery: one stage, one parcel objective.
inline Quest DeliveryQuest() {
    Quest q;
    q.templateId = "local_delivery";
    q.title = "Parcel for Edda";
    q.description = "Take the parcel to Edda Marrow.";
    q.giverName = "Ossan Hale";
    q.giverBuildingName = "Hale House";
    q.recipientName = "Edda Marrow";
    q.recipientBuildingName = "Marrow Cottage";
    q.settlementName = "Brackwater";
    q.giverId = 11;
    q.giverBuildingId = 21;
    q.giverSettlementId = 31;
    q.reward = 40;
    q.stages = {{"Deliver the parcel.", {{kObjectiveDeliver, 12, 22, 31, "quest_parcel", 1, 0, false}}}};
    return q;
}

// A valid offered fort contract with designated bandits.
inline Quest FortContract() {
    Quest q = DeliveryQuest();
    q.kind = kContractGuildFort;
    q.organisation = 2;
    q.templateId = "guild_fort";
    q.title = "Clear the fort";
    q.targetId = 901;
    q.contactId = 13;
    q.proofPay = 25;
    q.scope = QuestScope::Organisation;
    q.designatedCreatures = {1001, 1002, 1003};
    q.stages = {{"Bring back insignia.", {{kObjectiveGather, 13, 23, 31, "quest_proof", 3, 0, false}}}};
    return q;
}

// A log holding `quest` added as the only quest.
inline QuestLog LogWith(const Quest& quest) {
    QuestLog log;
    log.Add(quest);
    return log;
}

}  // namespace vantrel::testing
