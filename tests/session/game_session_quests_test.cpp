/*
 * Checks the life of a quest through the session: being offered, accepted, turned in, cancelled,
 * expired, shown in the journal and validated after loading. Most town tests first choose a
 * conversation partner with Talk, because offers, acceptance, turning in and cancelling depend on
 * who is being spoken to. The helpers put gather quests and guild contracts straight into the
 * quest list, which skips that conversation. Quests hold only ids of items and residents, so the
 * tests also look at the item store, inventory, containers and world items to see that both sides
 * agree.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "session/quests/quest_journal.h"
#include "tests/session/quest_town_fixture.h"
#include "tests/support/session_fixture.h"
#include "town/services/conversation.h"

namespace vantrel {
namespace {

using testing::MakeFlatSession;
using testing::QuestSession;

// A gather quest of `giver` for `count` of an item, accepted now.
uint64_t AddGather(GameSession& session, const HumanIdentity& giver, const std::string& item, uint32_t count,
                   uint64_t reward) {
    Quest quest;
    quest.templateId = "gather_resources";
    quest.title = "Gather";
    quest.giverId = giver.id;
    quest.giverBuildingId = giver.homeBuildingId;
    quest.giverSettlementId = giver.settlementIdentity;
    quest.reward = reward;
    // One stage with one objective. The giver is also the one who receives the goods, so the quest
    // can be turned in while still talking to the giver.
    quest.stages.push_back(
        {"Return the requested resources",
         {{kObjectiveGather, giver.id, giver.homeBuildingId, giver.settlementIdentity, item, count, 0, false}}});
    const uint64_t id = session.quests.Add(quest);
    // Accepts on the quest list itself and not through the session's AcceptQuest, so no partner or
    // carrying capacity comes into it. The clock supplies the acceptance date.
    EXPECT_TRUE(session.quests.Accept(id, {session.clock.day, session.clock.second}));
    return id;
}

// Puts separate stacks of an item into the first inventory slots.
void CarryStacks(GameSession& session, const std::string& item, std::initializer_list<uint32_t> stacks) {
    // Each stack is first created in the item store, and the inventory then receives only slots
    // and ids. Restoring the list as a whole keeps stacks of the same item apart. A failed
    // assertion leaves this helper but not the test that called it.
    std::vector<InventoryEntry> slots;
    std::string error;
    for (uint32_t quantity : stacks) {
        const uint64_t id = session.itemStore.Create(session.itemRegistry, item, quantity, error);
        ASSERT_NE(id, 0u) << error;
        // The list's size before the push is the next free slot, so stacks 3 and 4 land in slots 0
        // and 1.
        slots.push_back({static_cast<uint32_t>(slots.size()), id});
    }
    ASSERT_TRUE(session.inventory.Restore(slots, error)) << error;
}

constexpr uint64_t kGiver = 41;

// An active fort contract of the Fighters Guild with one insignia carried.
uint64_t AddFortContract(GameSession& session, uint64_t& proof) {
    std::string error;
    EXPECT_TRUE(session.inventory.AddNew(session.itemRegistry, "quest_proof", 1, error)) << error;
    // Taking the front entry finds the insignia only if the inventory was empty before, so this
    // helper must run before anything else is carried.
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
    // Ties the insignia to creature 77, which is also the designated one. This entry is how the
    // session knows which item to take back when the contract ends.
    quest.issuedProofs = {{proof, 77}};
    quest.stages.push_back({"Complete the assignment", {{kObjectiveGather, kGiver, 2, 3, "quest_proof", 1, 0, false}}});
    const uint64_t id = session.quests.Add(quest);
    EXPECT_TRUE(session.quests.Accept(id, {session.clock.day, session.clock.second}));
    return id;
}

// An expired contract costs one point with the giver and one with the organisation, and its
// insignia must vanish from every place that refers to it.
TEST(GameSessionQuests, AFailedContractIsSettledOnceWithItsPenalty) {
    auto session = MakeFlatSession();
    uint64_t proof = 0;
    const uint64_t id = AddFortContract(*session, proof);
    // The same insignia is also entered in a container and among the world items. Settling the
    // contract has to clear these references along with the inventory, or they would point to an
    // item that no longer exists.
    session->containers[5].id = 5;
    session->containers[5].contents = {{0, proof}};
    session->worldItems[proof] = {proof, {}, 0};

    session->ExpireQuests();  // not due yet
    EXPECT_EQ(session->quests.Find(id)->state, QuestState::Active);
    // 720 hours are 30 days, which brings the contract to its deadline.
    ASSERT_TRUE(session->clock.AdvanceHours(720));
    // Expiry may run many times after the deadline. The later passes must find failureProcessed
    // set, otherwise the reputation below would be -3 and not -1.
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
    // A contact is named but nobody exists who could be it. The clock has not moved, so the
    // contract ends for this reason and not because of its deadline.
    session->quests.Find(id)->contactId = 55;
    session->ExpireQuests();
    const Quest& withdrawn = *session->quests.Find(id);
    EXPECT_EQ(withdrawn.state, QuestState::Failed);
    // The state is Failed just as for an expired contract. This flag is what tells the two apart.
    EXPECT_TRUE(withdrawn.withdrawn);
    EXPECT_EQ(withdrawn.outcome, "Contract withdrawn: the resident or contact is unavailable. No penalty.");
    EXPECT_EQ(session->OrganisationReputation(2), 0);
    // The giver has no entry at all, not even one of zero. The insignia is still taken back.
    EXPECT_FALSE(session->factionStanding.personReputation.contains(kGiver));
    EXPECT_EQ(session->itemStore.Find(proof), nullptr);
}

// Three cases: a record at zero health, a record with health left, and no record. Only the first
// is a kill, so a creature nobody has recorded counts as alive.
TEST(GameSessionQuests, OnlyARecordWithNoHealthLeftCountsAsKilled) {
    auto session = MakeFlatSession();
    session->creatureStates[3].health = 0;
    session->creatureStates[4].health = 12;
    EXPECT_TRUE(session->IsRecordedKilled(3));
    EXPECT_FALSE(session->IsRecordedKilled(4));
    EXPECT_FALSE(session->IsRecordedKilled(5));
}

TEST(GameSessionQuests, AnInnkeeperOffersADeliveryAndAGatherWithConsecutiveIds) {
    QuestSession town;
    const HumanIdentity& innkeeper = town.Person(town.town.innA, kRoleInnkeeper);
    town.Talk(innkeeper);
    ASSERT_TRUE(town.session->PartnerOffersService(kServiceWork));
    const std::vector<uint64_t> offers = town.session->RefreshQuestOffers();
    // The delivery comes first and the gather second. Other tests rely on this order when they
    // take the front offer as the delivery.
    ASSERT_EQ(offers.size(), 2u);
    EXPECT_EQ(offers[1], offers[0] + 1);
    EXPECT_EQ(town.session->quests.Find(offers[0])->templateId, "local_delivery");
    EXPECT_EQ(town.session->quests.Find(offers[1])->templateId, "gather_resources");
    // Asked again, the same offers stand.
    EXPECT_EQ(town.session->RefreshQuestOffers(), offers);

    // An offer whose recipient died is retired and fresh ones are made.
    const uint64_t recipient = town.session->quests.Find(offers[0])->stages[0].objectives[0].residentId;
    // Zero health in the saved record is enough for the resident to count as dead.
    town.session->creatureStates[recipient].health = 0;
    const std::vector<uint64_t> fresh = town.session->RefreshQuestOffers();
    EXPECT_EQ(town.session->quests.Find(offers[0]), nullptr);
    ASSERT_FALSE(fresh.empty());
    // The gather offer did not depend on the dead recipient, so it keeps its id and moves to the
    // front.
    EXPECT_EQ(fresh.front(), offers[1]);
}

TEST(GameSessionQuests, AcceptingADeliveryHandsOverTheParcelWithAThirtyDayDeadline) {
    QuestSession town;
    const HumanIdentity& innkeeper = town.Person(town.town.innA, kRoleInnkeeper);
    town.Talk(innkeeper);
    // The offer must be fetched while talking to its giver, since that is also who has to hand it
    // out.
    const uint64_t delivery = town.session->RefreshQuestOffers().front();
    town.session->clock.day = 10;
    town.session->clock.second = 14 * 3600;
    // A parcel weighs 0.1: exactly at capacity is still carried.
    town.session->economy.carryCapacity = 0.05f;
    // The refusal must change nothing: the offer stays open and no parcel is left in the
    // inventory, so the same offer can be accepted once there is room.
    EXPECT_FALSE(town.session->AcceptQuest(delivery));
    EXPECT_EQ(town.session->statusMessage, "Too heavy for the parcel");
    EXPECT_EQ(town.session->quests.Find(delivery)->state, QuestState::Offered);
    EXPECT_TRUE(town.session->inventory.List().empty());
    town.session->economy.carryCapacity = 0.1f;
    ASSERT_TRUE(town.session->AcceptQuest(delivery)) << town.session->statusMessage;
    EXPECT_EQ(town.session->statusMessage, "Quest accepted - 30 days remaining");
    const Quest& quest = *town.session->quests.Find(delivery);
    EXPECT_EQ(quest.state, QuestState::Active);
    EXPECT_EQ(quest.acceptedAt, (GameDate{10, 14 * 3600}));
    // Day 10 plus 30 gives day 40, at the same second of the day.
    EXPECT_EQ(quest.deadlineAt, (GameDate{40, 14 * 3600}));
    // Accepting creates the parcel and writes its id into the objective. Turning in and cancelling
    // can then remove exactly this item.
    const uint64_t parcel = quest.stages[0].objectives[0].carriedItemId;
    ASSERT_NE(town.session->inventory.Find(parcel), nullptr);
    EXPECT_EQ(town.session->ObjectiveItemCount(quest.stages[0].objectives[0]), 1u);

    // The giver is not the recipient; the recipient takes the parcel and pays.
    EXPECT_FALSE(town.session->TurnInQuest(delivery));
    EXPECT_EQ(town.session->statusMessage, "This is not the quest recipient");
    // Moves the conversation to the recipient. Nothing else changes between the refused attempt
    // and the one that succeeds.
    town.Talk(*town.session->population->Find(quest.stages[0].objectives[0].residentId));
    ASSERT_TRUE(town.session->TurnInQuest(delivery)) << town.session->statusMessage;
    EXPECT_EQ(town.session->statusMessage, "QUEST COMPLETED +8 Gold");
    EXPECT_EQ(town.session->economy.gold, 8u);
    EXPECT_EQ(town.session->inventory.Find(parcel), nullptr);
    EXPECT_EQ(town.session->quests.Find(delivery)->state, QuestState::Completed);
}

// Both partners are innkeepers, so the refusal depends on the person and not on the role.
TEST(GameSessionQuests, OnlyTheGiverOfAnOfferCanHandItOut) {
    QuestSession town;
    town.Talk(town.Person(town.town.innA, kRoleInnkeeper));
    const uint64_t offer = town.session->RefreshQuestOffers().front();
    town.Talk(town.Person(town.town.innB, kRoleInnkeeper));
    EXPECT_FALSE(town.session->AcceptQuest(offer));
    EXPECT_EQ(town.session->statusMessage, "Quest offer unavailable");
}

TEST(GameSessionQuests, AGatherTakesWholeStacksInSlotOrderAndPays) {
    QuestSession town;
    const HumanIdentity& giver = town.Person(town.town.innA, kRoleInnkeeper);
    town.Talk(giver);
    // Slot 0 holds 3 and slot 1 holds 4. The quest for 5 empties the first stack and takes 2 from
    // the second, leaving 2.
    CarryStacks(*town.session, "meat", {3, 4});
    const uint64_t id = AddGather(*town.session, giver, "meat", 5, 12);
    ASSERT_TRUE(town.session->TurnInQuest(id)) << town.session->statusMessage;
    EXPECT_EQ(town.session->statusMessage, "QUEST COMPLETED +12 Gold");
    const std::vector<InventoryEntry> left = town.session->inventory.List();
    ASSERT_EQ(left.size(), 1u);
    // The remaining stack keeps its slot and does not move up into the empty one.
    EXPECT_EQ(left[0].slot, 1u);
    EXPECT_EQ(town.session->inventory.Find(left[0].id)->quantity, 2u);
}

TEST(GameSessionQuests, ARewardPastTheGoldLimitIsRefusedAndKeepsTheItems) {
    QuestSession town;
    const HumanIdentity& giver = town.Person(town.town.innA, kRoleInnkeeper);
    town.Talk(giver);
    CarryStacks(*town.session, "meat", {5});
    const uint64_t id = AddGather(*town.session, giver, "meat", 5, 12);
    // The limit is 1,000,000,000. With the reward of 12 this would make 1,000,000,002, so payment
    // is refused. The later 999,999,988 lands exactly on the limit and is allowed.
    town.session->economy.gold = 999'999'990;
    const std::vector<InventoryEntry> before = town.session->inventory.List();
    EXPECT_FALSE(town.session->TurnInQuest(id));
    EXPECT_EQ(town.session->statusMessage, "Gold limit reached");
    // The goods must not be taken before it is certain that the reward fits, or the player would
    // lose them for nothing.
    EXPECT_EQ(town.session->inventory.List(), before);
    EXPECT_EQ(town.session->quests.Find(id)->state, QuestState::Active);
    town.session->economy.gold = 999'999'988;
    EXPECT_TRUE(town.session->TurnInQuest(id));
    EXPECT_EQ(town.session->economy.gold, 1'000'000'000u);
}

TEST(GameSessionQuests, CancellingATownQuestTakesTheParcelWithoutPenalty) {
    QuestSession town;
    const HumanIdentity& giver = town.Person(town.town.innA, kRoleInnkeeper);
    town.Talk(giver);
    const uint64_t delivery = town.session->RefreshQuestOffers().front();
    ASSERT_TRUE(town.session->AcceptQuest(delivery));
    town.Talk(town.Person(town.town.innB, kRoleInnkeeper));
    // Another innkeeper cannot cancel it. The delivery stays active, so the giver can still do so
    // afterwards.
    EXPECT_FALSE(town.session->CancelQuest(delivery));
    EXPECT_EQ(town.session->statusMessage, "Cancel with the original giver.");
    town.Talk(giver);
    ASSERT_TRUE(town.session->CancelQuest(delivery));
    EXPECT_EQ(town.session->statusMessage, "Quest cancelled. No reward was paid.");
    EXPECT_EQ(town.session->quests.Find(delivery)->state, QuestState::Failed);
    EXPECT_TRUE(town.session->inventory.List().empty());
    // Unlike an expired guild contract, this leaves no reputation entry for anybody, although the
    // state is Failed in both cases.
    EXPECT_TRUE(town.session->factionStanding.personReputation.empty());
}

TEST(GameSessionQuests, JournalOfAnOfferedDelivery) {
    QuestSession town;
    const HumanIdentity& giver = town.Person(town.town.innA, kRoleInnkeeper);
    town.Talk(giver);
    const uint64_t id = town.session->RefreshQuestOffers().front();
    // A copy, so the expected lines are built from the quest as it was offered.
    const Quest quest = *town.session->quests.Find(id);
    const QuestObjective& parcel = quest.stages[0].objectives[0];
    const std::vector<std::string> expected = {
        "Local Delivery",
        "OFFERED",
        "Given by: " + giver.fullName,
        quest.giverBuildingName,
        "Settlement: Millbrook",
        "Deliver the sealed parcel to " + quest.recipientName + " at " + quest.recipientBuildingName + ".",
        "Reward: 8 Gold",
        "Deadline: 30 in-game days after acceptance",
        "Parcel [Quest Item]: 0 / 1",
        "Target NPC: " + std::to_string(parcel.residentId) + "  Building: " + std::to_string(parcel.buildingId),
        "QuestID: " + std::to_string(id) + "  Stage: 0",
        "Template: local_delivery",
        "Giver NPC: " + std::to_string(giver.id) + "  Settlement: " + std::to_string(giver.settlementIdentity),
    };
    EXPECT_EQ(QuestJournalText(*town.session, id), expected);
    // An unknown id yields one line of text and not an empty list, so the page has something to
    // show.
    EXPECT_EQ(QuestJournalText(*town.session, 9999), std::vector<std::string>{"No quests in this section."});

    // Accepted: the dates and the time left; failed: no counts.
    ASSERT_TRUE(town.session->AcceptQuest(id));
    // One hour of the thirty days is used up, which leaves 29 days and 23 hours.
    town.session->clock.second += 3600;
    std::vector<std::string> lines = QuestJournalText(*town.session, id);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // line begins with this text. The single deadline line of the offer has become three, which
    // moves the parcel count from index 8 to 10.
    EXPECT_EQ(lines[7].rfind("Accepted: Year ", 0), 0u);
    EXPECT_EQ(lines[8].rfind("Deadline: Year ", 0), 0u);
    EXPECT_EQ(lines[9], "Time remaining: 29 days, 23 hours, 0 minutes");
    EXPECT_EQ(lines[10], "Parcel [Quest Item]: 1 / 1");
    // Goes past the thirty days. The state changes only when ExpireQuests runs, hence the call
    // before the journal is read again.
    town.session->clock.day += 31;
    town.session->ExpireQuests();
    lines = QuestJournalText(*town.session, id);
    EXPECT_EQ(lines[1], "FAILED");
    EXPECT_EQ(lines.size(), 12u);
}

TEST(GameSessionQuests, TimeRemainingCountsDownToZero) {
    // Seconds left over are dropped: the first case has 5 minutes and 30 seconds and shows 5. The
    // second crosses midnight: 86400 - 50000 + 40000 = 76400 seconds, or 21 hours and 13 minutes.
    // The last two are past due, one by a single second, and stop at zero without going negative.
    const struct {
        int64_t nowDay;
        uint32_t nowSecond;
        int64_t dueDay;
        uint32_t dueSecond;
        const char* text;
    } cases[] = {
        {10, 3600, 13, 3600 + 2 * 3600 + 5 * 60 + 30, "Time remaining: 3 days, 2 hours, 5 minutes"},
        {10, 50000, 11, 40000, "Time remaining: 0 days, 21 hours, 13 minutes"},
        {12, 100, 11, 40000, "Time remaining: 0 days, 0 hours, 0 minutes"},
        {11, 40001, 11, 40000, "Time remaining: 0 days, 0 hours, 0 minutes"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TimeRemainingText(c.nowDay, c.nowSecond, c.dueDay, c.dueSecond), c.text);
    }
}

TEST(GameSessionQuests, ALoadedQuestNamingAMissingResidentIsRefused) {
    QuestSession town;
    const HumanIdentity& giver = town.Person(town.town.innA, kRoleInnkeeper);
    const uint64_t id = AddGather(*town.session, giver, "meat", 5, 12);
    // The quest is sound as built, so the exceptions below come from the ids that are changed
    // afterwards.
    EXPECT_NO_THROW(town.session->ValidateQuestReferences());
    town.session->quests.Find(id)->stages[0].objectives[0].residentId = 12345;
    try {
        town.session->ValidateQuestReferences();
        // Reached only if nothing was thrown. Without it, a missing exception would let the test
        // pass.
        ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Quest objective identity missing");
    }
    town.session->quests.Find(id)->giverId = 12345;
    EXPECT_THROW(town.session->ValidateQuestReferences(), std::invalid_argument);
    town.session->population.reset();
    try {
        town.session->ValidateQuestReferences();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Quest population unavailable");
    }
}

}  // namespace
}  // namespace vantrel
