/*
 * Drives QuestLog through the life of a quest and checks state, stage index, dates, cues and
 * carried items after each step. Quests enter as offered through Add, become active through
 * Accept, and end through CompleteStage or through one of the failing calls: a missed deadline, a
 * sold parcel or a lost contact. Tests mark objectives done and attach parcels by writing through
 * Find, since the log calls used here do not do that. The last test breaks one stored rule after
 * another in a valid log and checks what Validate says.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "tests/town/quests/quest_test_support.h"
#include "town/quests/quest_log.h"

namespace vantrel {
namespace {

using testing::DeliveryQuest;
using testing::FortContract;
using testing::LogWith;

constexpr uint64_t kMax64 = std::numeric_limits<uint64_t>::max();

// Ids count up from 1 and nextId stays one ahead of the last one given out. Add returns 0 when it
// refuses, so 0 can never be a quest's id.
TEST(QuestLog, AddAssignsIdsAndRefusesWhenFullOrSpent) {
    QuestLog log;
    EXPECT_EQ(log.Add(DeliveryQuest()), 1u);
    EXPECT_EQ(log.Add(DeliveryQuest()), 2u);
    EXPECT_EQ(log.nextId, 3u);
    EXPECT_EQ(log.Find(2)->id, 2u);
    EXPECT_EQ(log.Find(3), nullptr);

    QuestLog full;
    full.quests.resize(QuestLog::kMaxQuests);
    full.nextId = 5000;
    // A refused Add leaves both the list and nextId as they were, so no id is used up.
    EXPECT_EQ(full.Add(DeliveryQuest()), 0u);
    EXPECT_EQ(full.quests.size(), QuestLog::kMaxQuests);
    EXPECT_EQ(full.nextId, 5000u);

    // A next id of 0 would look like a refusal, and the largest value has no successor, so Add
    // refuses both even though the log is empty.
    for (uint64_t spent : {uint64_t{0}, kMax64}) {
        QuestLog log2;
        log2.nextId = spent;
        EXPECT_EQ(log2.Add(DeliveryQuest()), 0u);
        EXPECT_TRUE(log2.quests.empty());
    }
}

// The deadline keeps the second of the day and adds 30 days: accepted on day 5 at 50000, due on
// day 35 at 50000.
TEST(QuestLog, AcceptSetsThirtyDayDeadlineAndCue) {
    QuestLog log = LogWith(DeliveryQuest());
    std::vector<std::string> cues;
    ASSERT_TRUE(log.Accept(1, {5, 50000}, [&](const std::string& cue) { cues.push_back(cue); }));
    const Quest& q = *log.Find(1);
    EXPECT_EQ(q.state, QuestState::Active);
    EXPECT_EQ(q.acceptedAt, (GameDate{5, 50000}));
    EXPECT_EQ(q.deadlineAt, (GameDate{35, 50000}));
    EXPECT_EQ(cues, std::vector<std::string>{"quest.accept"});

    EXPECT_FALSE(log.Accept(1, {6, 0}));  // no longer offered
    EXPECT_FALSE(log.Accept(9, {6, 0}));  // absent

    QuestLog bad = LogWith(DeliveryQuest());
    // The copy shows that a refused Accept changes nothing, neither the state nor the dates.
    const QuestLog before = bad;
    EXPECT_FALSE(bad.Accept(1, {-1, 0}));
    // Seconds of a day run from 0 to 86399, so 86400 is the first one out of range.
    EXPECT_FALSE(bad.Accept(1, {0, 86400}));
    EXPECT_FALSE(bad.Accept(1, {std::numeric_limits<int64_t>::max() - 10, 0}));  // deadline past the calendar
    EXPECT_EQ(bad, before);
}

TEST(QuestLog, CompleteStageAdvancesThenCompletes) {
    Quest two = DeliveryQuest();
    // The second stage is a copy of the first with its objective still open, so finishing one does
    // not finish the other.
    two.stages.push_back(two.stages.front());
    QuestLog log = LogWith(two);
    EXPECT_FALSE(log.CompleteStage(1));  // offered
    ASSERT_TRUE(log.Accept(1, {0, 0}));
    EXPECT_FALSE(log.CompleteStage(1));  // objective not done
    EXPECT_EQ(log.Find(1)->stageIndex, 0u);

    std::vector<std::string> cues;
    const QuestCueSink sink = [&](const std::string& cue) { cues.push_back(cue); };
    log.Find(1)->stages[0].objectives[0].done = true;
    // False does not always mean refusal here: the quest moves on to stage 1, but the result is
    // true only when the last stage completes the quest. Look at stageIndex to tell the two apart.
    EXPECT_FALSE(log.CompleteStage(1, sink));
    EXPECT_EQ(log.Find(1)->stageIndex, 1u);
    EXPECT_EQ(log.Find(1)->state, QuestState::Active);

    log.Find(1)->stages[1].objectives[0].done = true;
    EXPECT_TRUE(log.CompleteStage(1, sink));
    EXPECT_EQ(log.Find(1)->state, QuestState::Completed);
    // A completed quest has a stage index equal to its stage count, here 2, one past the last
    // stage. Validate below relies on this.
    EXPECT_EQ(log.Find(1)->stageIndex, 2u);
    // The sink was passed to both successful calls, so the single cue shows that moving to the
    // next stage is silent.
    EXPECT_EQ(cues, std::vector<std::string>{"quest.complete"});
    EXPECT_FALSE(log.CompleteStage(1, sink));
    std::string error;
    EXPECT_TRUE(log.Validate(error));
}

// The deadline second itself is already too late: at 49999 the quest is still active, at 50000 it
// fails. The item id goes to the callback and is cleared in the objective, so the log no longer
// refers to an item it has let go.
TEST(QuestLog, FailOverdueAtTheDeadlineSecondReleasesCarriedItems) {
    QuestLog log = LogWith(DeliveryQuest());
    ASSERT_TRUE(log.Accept(1, {5, 50000}));
    log.Find(1)->stages[0].objectives[0].carriedItemId = 77;
    std::vector<uint64_t> released;
    const auto release = [&](uint64_t id) { released.push_back(id); };

    log.FailOverdue({35, 49999}, release);
    EXPECT_EQ(log.Find(1)->state, QuestState::Active);
    EXPECT_TRUE(released.empty());

    log.FailOverdue({35, 50000}, release);
    const Quest& q = *log.Find(1);
    EXPECT_EQ(q.state, QuestState::Failed);
    EXPECT_EQ(released, std::vector<uint64_t>{77});
    EXPECT_EQ(q.stages[0].objectives[0].carriedItemId, 0u);
    // Missing a deadline is an ordinary failure; the empty outcome and the unset flag tell it
    // apart from a withdrawal, which fills in both.
    EXPECT_TRUE(q.outcome.empty());
    EXPECT_FALSE(q.withdrawn);
}

// Both quests are active and carry different parcels, so the sale of 77 must end quest 1 and leave
// quest 2 with its parcel 78.
TEST(QuestLog, SellingTheParcelWithdrawsItsQuest) {
    QuestLog log;
    log.Add(DeliveryQuest());
    log.Add(DeliveryQuest());
    for (uint64_t id : {1, 2}) ASSERT_TRUE(log.Accept(id, {0, 0}));
    log.Find(1)->stages[0].objectives[0].carriedItemId = 77;
    log.Find(2)->stages[0].objectives[0].carriedItemId = 78;

    // An objective that carries nothing stores 0, so 0 stands for no item and must not end a
    // quest.
    EXPECT_EQ(log.FailForSoldItem(0), 0u);
    EXPECT_EQ(log.FailForSoldItem(77), 1u);
    const Quest& q = *log.Find(1);
    EXPECT_EQ(q.state, QuestState::Failed);
    EXPECT_TRUE(q.withdrawn);
    EXPECT_EQ(q.outcome, "Contract withdrawn: its contact is unavailable. No reputation penalty.");
    EXPECT_EQ(q.stages[0].objectives[0].carriedItemId, 0u);
    EXPECT_EQ(log.Find(2)->state, QuestState::Active);
    EXPECT_EQ(log.FailForSoldItem(77), 0u);  // already failed
}

// Losing resident 11, who gives both quests, ends only the contract. The delivery goes on without
// its giver, because only its recipient, resident 12, is still needed to finish it.
TEST(QuestLog, LostContactWithdrawsContractsAndObjectivesButNotTownQuestGivers) {
    QuestLog log;
    log.Add(DeliveryQuest());  // giver 11, recipient 12
    log.Add(FortContract());   // giver 11, contact 13
    for (uint64_t id : {1, 2}) ASSERT_TRUE(log.Accept(id, {0, 0}));
    // The copy proves that an id of 0 and an unknown resident leave the whole log unchanged, not
    // just the returned count.
    const QuestLog before = log;

    EXPECT_EQ(log.WithdrawForLostContact(0), 0u);
    EXPECT_EQ(log.WithdrawForLostContact(999), 0u);
    EXPECT_EQ(log, before);

    EXPECT_EQ(log.WithdrawForLostContact(11), 1u);  // only the contract's giver counts
    EXPECT_EQ(log.Find(1)->state, QuestState::Active);
    EXPECT_EQ(log.Find(2)->state, QuestState::Failed);
    EXPECT_TRUE(log.Find(2)->withdrawn);

    EXPECT_EQ(log.WithdrawForLostContact(12), 1u);  // the delivery's recipient
    EXPECT_EQ(log.Find(1)->state, QuestState::Failed);
}

// Ids come back in the order the quests were added. A resident counts as involved through an open
// objective or as a contract's contact, and only in active quests.
TEST(QuestLog, ListsByStateAndInvolvement) {
    QuestLog log;
    log.Add(DeliveryQuest());
    log.Add(FortContract());
    log.Add(DeliveryQuest());
    ASSERT_TRUE(log.Accept(2, {0, 0}));
    ASSERT_TRUE(log.Accept(3, {0, 0}));
    EXPECT_EQ(log.QuestIdsInState(QuestState::Offered), std::vector<uint64_t>{1});
    EXPECT_EQ(log.QuestIdsInState(QuestState::Active), (std::vector<uint64_t>{2, 3}));
    EXPECT_EQ(log.ActiveQuestsInvolving(13), std::vector<uint64_t>{2});  // the contract's contact
    EXPECT_EQ(log.ActiveQuestsInvolving(12), std::vector<uint64_t>{3});  // offered quest 1 is not listed
    log.Find(3)->stages[0].objectives[0].done = true;
    // Quest 3 is still active because CompleteStage has not run, yet its recipient has no open
    // objective left and drops out of the list.
    EXPECT_TRUE(log.ActiveQuestsInvolving(12).empty());
}

TEST(QuestLog, StateNames) {
    EXPECT_EQ(QuestStateName(QuestState::Offered), "OFFERED");
    EXPECT_EQ(QuestStateName(QuestState::Active), "ACTIVE");
    EXPECT_EQ(QuestStateName(QuestState::Completed), "COMPLETED");
    EXPECT_EQ(QuestStateName(QuestState::Failed), "FAILED");
    // A value outside the four states also reads as FAILED, so the name alone does not prove that
    // the stored state is valid.
    EXPECT_EQ(QuestStateName(static_cast<QuestState>(7)), "FAILED");
}

// A valid log of an active delivery and an offered contract, changed by one
// rule at a time.
struct ValidateCase {
    // Printed when an expectation fails, since all cases share the same two checks.
    const char* name;
    // Runs on a private copy of the base log, so a case cannot affect the ones after it.
    std::function<void(QuestLog&)> change;
    bool valid;
};

TEST(QuestLog, ValidateCases) {
    // Quest 1 is the delivery, active from day 5 to day 35; quest 2 is the contract, still
    // offered; the next id is 3. The cases depend on these values, for example when they set an id
    // to 3 or to 1.
    QuestLog base;
    base.Add(DeliveryQuest());
    base.Add(FortContract());
    ASSERT_TRUE(base.Accept(1, {5, 50000}));

    // The reference return types matter: without them these lambdas would return copies, and the
    // cases would change a temporary instead of the log.
    const auto quest = [](QuestLog& l) -> Quest& { return l.quests[0]; };
    const auto contract = [](QuestLog& l) -> Quest& { return l.quests[1]; };
    const auto objective = [](QuestLog& l) -> QuestObjective& { return l.quests[0].stages[0].objectives[0]; };
    // One byte over the limit for quest texts; a text of exactly the limit is accepted in a case
    // below.
    const std::string longText(kMaxQuestTextBytes + 1, 'x');

    const std::vector<ValidateCase> cases = {
        {"unchanged", [](QuestLog&) {}, true},
        {"empty log next id 1", [](QuestLog& l) { l = QuestLog{}; }, true},
        {"empty log next id 0",
         [](QuestLog& l) {
             l = QuestLog{};
             l.nextId = 0;
         },
         false},
        {"too many quests", [](QuestLog& l) { l.quests.resize(QuestLog::kMaxQuests + 1, l.quests[1]); }, false},
        {"contract kind 7", [&](QuestLog& l) { contract(l).kind = 7; }, false},
        {"organisation 4", [&](QuestLog& l) { contract(l).organisation = 4; }, false},
        {"proof pay 1e9", [&](QuestLog& l) { contract(l).proofPay = kMaxQuestGold; }, true},
        {"proof paid above 1e9", [&](QuestLog& l) { contract(l).proofPaid = kMaxQuestGold + 1; }, false},
        {"designated key 0", [&](QuestLog& l) { contract(l).designatedCreatures.push_back(0); }, false},
        {"designated repeated", [&](QuestLog& l) { contract(l).designatedCreatures.push_back(1001); }, false},
        {"513 designated",
         [&](QuestLog& l) {
             auto& keys = contract(l).designatedCreatures;
             // Keys from 2000 up cannot repeat the contract's 1001 to 1003, so only the length
             // rule is broken. The loop stops once the list is one entry over the limit.
             for (uint64_t k = 2000; keys.size() <= kMaxContractListEntries; ++k) keys.push_back(k);
         },
         false},
        {"issued proof of designated",
         [&](QuestLog& l) {
             // An issued proof pairs an item id with a creature key: item 55 stands for creature
             // 1002, which is among the designated ones.
             contract(l).issuedProofs = {{55, 1002}};
         },
         true},
        {"issued proof item 0",
         [&](QuestLog& l) {
             contract(l).issuedProofs = {{0, 1002}};
         },
         false},
        {"issued proof of stranger",
         [&](QuestLog& l) {
             // Item 55 is fine, but creature 4 was never designated for this contract.
             contract(l).issuedProofs = {{55, 4}};
         },
         false},
        {"issued proof already paid",
         [&](QuestLog& l) {
             contract(l).issuedProofs = {{55, 1002}};
             // Each creature pays once, so a key may not be listed as paid while a proof of it is
             // still out.
             contract(l).paidProofs = {1002};
         },
         false},
        {"paid proof of stranger", [&](QuestLog& l) { contract(l).paidProofs = {4}; }, false},
        {"outcome too long", [&](QuestLog& l) { contract(l).outcome = longText; }, false},
        {"id 0", [&](QuestLog& l) { quest(l).id = 0; }, false},
        {"id not below next id", [&](QuestLog& l) { contract(l).id = 3; }, false},
        {"two quests with the same id", [&](QuestLog& l) { contract(l).id = 1; }, false},
        {"empty template", [&](QuestLog& l) { quest(l).templateId.clear(); }, false},
        {"empty title", [&](QuestLog& l) { quest(l).title.clear(); }, false},
        {"empty description", [&](QuestLog& l) { quest(l).description.clear(); }, true},
        {"giver 0", [&](QuestLog& l) { quest(l).giverId = 0; }, false},
        {"giver building 0", [&](QuestLog& l) { quest(l).giverBuildingId = 0; }, false},
        {"giver settlement 0", [&](QuestLog& l) { quest(l).giverSettlementId = 0; }, false},
        {"reward above 1e9", [&](QuestLog& l) { quest(l).reward = kMaxQuestGold + 1; }, false},
        {"scope 3", [&](QuestLog& l) { quest(l).scope = static_cast<QuestScope>(3); }, true},
        {"scope 4", [&](QuestLog& l) { quest(l).scope = static_cast<QuestScope>(4); }, false},
        {"state 4", [&](QuestLog& l) { quest(l).state = static_cast<QuestState>(4); }, false},
        {"no stages", [&](QuestLog& l) { quest(l).stages.clear(); }, false},
        {"65 stages", [&](QuestLog& l) { quest(l).stages.resize(kMaxQuestStages + 1, quest(l).stages[0]); }, false},
        {"completed below the stage count", [&](QuestLog& l) { quest(l).state = QuestState::Completed; }, false},
        {"completed at the stage count",
         [&](QuestLog& l) {
             quest(l).state = QuestState::Completed;
             // All three changes belong together: a completed quest needs the index at the stage
             // count, which is 1 here, and every stage before that index done.
             quest(l).stageIndex = 1;
             objective(l).done = true;
         },
         true},
        {"active at the stage count",
         [&](QuestLog& l) {
             // The same index that a completed quest needs is refused for an active one, which
             // must still have a current stage.
             quest(l).stageIndex = 1;
             objective(l).done = true;
         },
         false},
        {"giver name too long", [&](QuestLog& l) { quest(l).giverName = longText; }, false},
        {"settlement name at the limit", [&](QuestLog& l) { quest(l).settlementName.resize(kMaxQuestTextBytes); },
         true},
        {"accepted equals deadline", [&](QuestLog& l) { quest(l).deadlineAt = quest(l).acceptedAt; }, false},
        {"deadline second 86400", [&](QuestLog& l) { quest(l).deadlineAt.second = 86400; }, false},
        {"accepted day negative", [&](QuestLog& l) { quest(l).acceptedAt.day = -1; }, false},
        {"offered times not examined",
         [&](QuestLog& l) {
             // Both parts would be refused in an active quest. An offered quest has not been
             // accepted yet, so its dates carry no meaning.
             contract(l).acceptedAt = {-5, 99999};
         },
         true},
        {"offered with stage index 1",
         [&](QuestLog& l) {
             // The added stage keeps index 1 within the stage count, so the refusal comes from the
             // offered state, which must start at stage 0.
             contract(l).stages.push_back(contract(l).stages[0]);
             contract(l).stageIndex = 1;
         },
         false},
        {"offered with a done objective", [&](QuestLog& l) { contract(l).stages[0].objectives[0].done = true; }, false},
        {"stage text too long", [&](QuestLog& l) { quest(l).stages[0].text = longText; }, false},
        {"no objectives", [&](QuestLog& l) { quest(l).stages[0].objectives.clear(); }, false},
        {"33 objectives",
         [&](QuestLog& l) {
             auto& list = quest(l).stages[0].objectives;
             list.resize(kMaxStageObjectives + 1, list[0]);
         },
         false},
        {"objective kind 2", [&](QuestLog& l) { objective(l).kind = 2; }, false},
        {"objective resident 0", [&](QuestLog& l) { objective(l).residentId = 0; }, false},
        {"objective building 0", [&](QuestLog& l) { objective(l).buildingId = 0; }, false},
        {"objective settlement 0", [&](QuestLog& l) { objective(l).settlementId = 0; }, false},
        {"empty item id", [&](QuestLog& l) { objective(l).itemId.clear(); }, false},
        {"item id of 129 bytes", [&](QuestLog& l) { objective(l).itemId.assign(129, 'a'); }, false},
        {"quantity 0", [&](QuestLog& l) { objective(l).quantity = 0; }, false},
        {"quantity 10001", [&](QuestLog& l) { objective(l).quantity = 10001; }, false},
        {"done current objective", [&](QuestLog& l) { objective(l).done = true; }, true},
        {"later stage done",
         [&](QuestLog& l) {
             Quest& x = quest(l);
             x.stages.push_back(x.stages[0]);
             // Stage 0 is current and stage 1 is already done; work may not be finished ahead of
             // the current stage.
             x.stages[1].objectives[0].done = true;
         },
         false},
        {"earlier stage not done",
         [&](QuestLog& l) {
             Quest& x = quest(l);
             x.stages.push_back(x.stages[0]);
             // The reverse case: the index has moved past stage 0 although its objective is still
             // open.
             x.stageIndex = 1;
         },
         false},
        {"carried parcel", [&](QuestLog& l) { objective(l).carriedItemId = 77; }, true},
        {"carried by a done objective",
         [&](QuestLog& l) {
             objective(l).carriedItemId = 77;
             // The carried id must be back to 0 once an objective is done, as nothing is left to
             // hand over.
             objective(l).done = true;
         },
         false},
        {"carried by a gather objective",
         [&](QuestLog& l) {
             objective(l).carriedItemId = 77;
             // Only a deliver objective may hold a parcel; the same item id on a gather objective
             // is refused.
             objective(l).kind = kObjectiveGather;
         },
         false},
        {"carried in a failed quest",
         [&](QuestLog& l) {
             objective(l).carriedItemId = 77;
             // The failing calls tested above clear the carried id, so a failed quest that still
             // holds one is inconsistent.
             quest(l).state = QuestState::Failed;
         },
         false},
    };
    for (const ValidateCase& test : cases) {
        QuestLog log = base;
        test.change(log);
        // Starting from a non-empty text shows that Validate clears the message for a valid log
        // instead of leaving the old one.
        std::string error = "previous";
        EXPECT_EQ(log.Validate(error), test.valid) << test.name;
        EXPECT_EQ(error, test.valid ? "" : "Invalid quest state") << test.name;
    }
}

}  // namespace
}  // namespace vantrel
