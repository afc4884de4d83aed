#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/support/session_fixture.h"

namespace vantrel {
namespace {

using testing::MakeFlatSession;

constexpr uint64_t kGiver = 41;

// An active fort contract of the Fighters Guild with one insignia carried.
uint64_t AddFortContract(GameSession& session, uint64_t& proof) {
    std::string error;
    EXPECT_TRUE(session.inventory.AddNew(session.itemRegistry, "quest_proof", 1, error)) << error;
    proof = session.inventory.List().front().id;
    Quest quest;
    quest.kind = kContractGuildFort;
    quest.organisation = 2;
    quest.templateId = "guild_fort";
    quest.scope = QuestScope::Organisation;
    quest.giverId = kGiver;
    quest.targetId = 900;
    quest.proofPay = 8;
    quest.designatedCreatures = {77};
    quest.issuedProofs = {{proof, 77}};
    quest.stages.push_back({"Complete the assignment", {{kObjectiveGather, kGiver, 2, 3, "quest_proof", 1, 0, false}}});
    const uint64_t id = session.quests.Add(quest);
    EXPECT_TRUE(session.quests.Accept(id, {session.clock.day, session.clock.second}));
    return id;
}

TEST(GameSessionQuests, AFailedContractIsSettledOnceWithItsPenalty) {
    auto session = MakeFlatSession();
    uint64_t proof = 0;
    const uint64_t id = AddFortContract(*session, proof);
    session->containers[5].id = 5;
    session->containers[5].contents = {{0, proof}};
    session->worldItems[proof] = {proof, {}, 0};

    session->ExpireQuests();  // not due yet
    EXPECT_EQ(session->quests.Find(id)->state, QuestState::Active);
    ASSERT_TRUE(session->clock.AdvanceHours(720));
    for (int pass = 0; pass < 3; ++pass) session->ExpireQuests();

    const Quest& failed = *session->quests.Find(id);
    EXPECT_EQ(failed.state, QuestState::Failed);
    EXPECT_TRUE(failed.failureProcessed);
    EXPECT_TRUE(failed.issuedProofs.empty());
    EXPECT_EQ(failed.outcome, "Contract expired or cancelled. Giver and organisation reputation -1.");
    EXPECT_EQ(session->statusMessage, failed.outcome);
    EXPECT_EQ(session->factionStanding.personReputation[kGiver], -1);
    EXPECT_EQ(session->OrganisationReputation(2), -1);
    EXPECT_EQ(session->itemStore.Find(proof), nullptr);
    EXPECT_EQ(session->inventory.Find(proof), nullptr);
    EXPECT_TRUE(session->containers[5].contents.empty());
    EXPECT_FALSE(session->worldItems.contains(proof));
}

TEST(GameSessionQuests, AContractWhoseContactIsGoneIsWithdrawnWithoutPenalty) {
    auto session = MakeFlatSession();  // no population: nobody can be the contact
    uint64_t proof = 0;
    const uint64_t id = AddFortContract(*session, proof);
    session->quests.Find(id)->contactId = 55;
    session->ExpireQuests();
    const Quest& withdrawn = *session->quests.Find(id);
    EXPECT_EQ(withdrawn.state, QuestState::Failed);
    EXPECT_TRUE(withdrawn.withdrawn);
    EXPECT_EQ(withdrawn.outcome, "Contract withdrawn: the resident or contact is unavailable. No penalty.");
    EXPECT_EQ(session->OrganisationReputation(2), 0);
    EXPECT_FALSE(session->factionStanding.personReputation.contains(kGiver));
    EXPECT_EQ(session->itemStore.Find(proof), nullptr);
}

TEST(GameSessionQuests, OnlyARecordWithNoHealthLeftCountsAsKilled) {
    auto session = MakeFlatSession();
    session->creatureStates[3].health = 0;
    session->creatureStates[4].health = 12;
    EXPECT_TRUE(session->IsRecordedKilled(3));
    EXPECT_FALSE(session->IsRecordedKilled(4));
    EXPECT_FALSE(session->IsRecordedKilled(5));
}

}  // namespace
}  // namespace vantrel
