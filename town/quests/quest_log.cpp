/*
 * Moves the quests of a log from offer to end. Accept starts the deadline, CompleteStage advances
 * to completion, and a passed deadline, a sold item or a lost contact fails a quest. These steps
 * test the state first, so a completed or failed quest is not changed again. Failing also clears
 * the objectives' carried items, but only FailOverdue reports them to the caller.
 */
#include "town/quests/quest_log.h"

#include <limits>

#include "core/time/game_clock.h"

namespace vantrel {
namespace {

constexpr uint64_t kQuestDurationHours = 720;
constexpr std::string_view kWithdrawnOutcome = "Contract withdrawn: its contact is unavailable. No reputation penalty.";

void ForEachObjective(Quest& quest, const std::function<void(QuestObjective&)>& visit) {
    for (QuestStage& stage : quest.stages) {
        for (QuestObjective& objective : stage.objectives) visit(objective);
    }
}

// Fails the quest through no fault of the player. Carried items stay where
// they are; the objectives only stop pointing at them.
void Withdraw(Quest& quest) {
    quest.withdrawn = true;
    quest.outcome = kWithdrawnOutcome;
    quest.state = QuestState::Failed;
    ForEachObjective(quest, [](QuestObjective& objective) { objective.carriedItemId = 0; });
}

// True when an unfinished objective from the current stage on matches.
template <typename Match>
bool RemainingObjectiveMatches(const Quest& quest, Match match) {
    // Starting at the current stage ignores people and items that only past stages needed.
    for (size_t j = quest.stageIndex; j < quest.stages.size(); ++j) {
        for (const QuestObjective& objective : quest.stages[j].objectives) {
            if (!objective.done && match(objective)) return true;
        }
    }
    return false;
}

}  // namespace

std::vector<uint64_t> QuestLog::QuestIdsInState(QuestState state) const {
    std::vector<uint64_t> ids;
    for (const Quest& quest : quests) {
        if (quest.state == state) ids.push_back(quest.id);
    }
    return ids;
}

std::vector<uint64_t> QuestLog::ActiveQuestsInvolving(uint64_t residentId) const {
    std::vector<uint64_t> ids;
    for (const Quest& quest : quests) {
        // The index test protects the access to the current stage below. Later stages don't count
        // here, unlike in WithdrawForLostContact.
        if (quest.state != QuestState::Active || quest.stageIndex >= quest.stages.size()) continue;
        bool involved = quest.contactId == residentId;
        if (!involved) {
            for (const QuestObjective& objective : quest.stages[quest.stageIndex].objectives) {
                if (!objective.done && objective.residentId == residentId) {
                    involved = true;
                    break;
                }
            }
        }
        if (involved) ids.push_back(quest.id);
    }
    return ids;
}

uint64_t QuestLog::Add(Quest quest) {
    // 0 is the answer for a refused quest, so it can't be an id. The largest value is refused as
    // well, since counting past it would wrap to 0.
    if (quests.size() >= kMaxQuests || nextId == 0 || nextId == std::numeric_limits<uint64_t>::max()) return 0;
    quest.id = nextId;
    quests.push_back(std::move(quest));
    return nextId++;
}

bool QuestLog::Accept(uint64_t id, GameDate now, const QuestCueSink& cue) {
    Quest* quest = Find(id);
    if (quest == nullptr || quest->state != QuestState::Offered) return false;
    GameClock deadline;
    // The clock checks the date and carries the hours into days. Both calls come before any write,
    // so a failed Accept leaves the quest offered.
    if (!deadline.Restore(now.day, now.second) || !deadline.AdvanceHours(kQuestDurationHours)) return false;
    quest->acceptedAt = now;
    quest->deadlineAt = {deadline.day, deadline.second};
    quest->state = QuestState::Active;
    if (cue) cue("quest.accept");
    return true;
}

// True only when this call completes the whole quest. With two stages, the first success moves the
// index from 0 to 1 and returns false, just like a refusal; the second moves it to 2 and returns
// true.
bool QuestLog::CompleteStage(uint64_t id, const QuestCueSink& cue) {
    Quest* quest = Find(id);
    if (quest == nullptr || quest->state != QuestState::Active || quest->stageIndex >= quest->stages.size()) {
        return false;
    }
    for (const QuestObjective& objective : quest->stages[quest->stageIndex].objectives) {
        if (!objective.done) return false;
    }
    ++quest->stageIndex;
    if (quest->stageIndex != quest->stages.size()) return false;
    quest->state = QuestState::Completed;
    if (cue) cue("quest.complete");
    return true;
}

void QuestLog::FailOverdue(GameDate now, const std::function<void(uint64_t itemId)>& release) {
    for (Quest& quest : quests) {
        // A deadline equal to `now` is already overdue.
        if (quest.state != QuestState::Active || quest.deadlineAt > now) continue;
        quest.state = QuestState::Failed;
        // Goes through all stages, finished objectives included. `release` is called without a
        // test, so it must be set, and it must not add or remove quests during this loop.
        // `withdrawn` stays false, which sets this failure apart from Withdraw.
        ForEachObjective(quest, [&](QuestObjective& objective) {
            if (objective.carriedItemId == 0) return;
            release(objective.carriedItemId);
            objective.carriedItemId = 0;
        });
    }
}

size_t QuestLog::FailForSoldItem(uint64_t itemId) {
    size_t withdrawn = 0;
    for (Quest& quest : quests) {
        if (quest.state != QuestState::Active) continue;
        const bool needsItem = RemainingObjectiveMatches(quest, [&](const QuestObjective& objective) {
            // An objective without a parcel holds 0, so an item id of 0 must not match. Gather
            // objectives don't count, as they ask for a number of items and not one particular
            // instance.
            return objective.kind == kObjectiveDeliver && itemId != 0 && objective.carriedItemId == itemId;
        });
        if (!needsItem) continue;
        Withdraw(quest);
        ++withdrawn;
    }
    return withdrawn;
}

size_t QuestLog::WithdrawForLostContact(uint64_t residentId) {
    // 0 stands for no contact and would otherwise match contracts that have none.
    if (residentId == 0) return 0;
    size_t withdrawn = 0;
    for (Quest& quest : quests) {
        if (quest.state != QuestState::Active) continue;
        // A contract ends with the loss of its giver or contact whatever is already done. A town
        // quest ends only if an unfinished objective still needs the person, so it can outlive its
        // giver.
        const bool lostContract =
            quest.kind != kContractTownQuest && (quest.giverId == residentId || quest.contactId == residentId);
        const bool lostObjective = lostContract || RemainingObjectiveMatches(quest, [&](const QuestObjective& o) {
                                       return o.residentId == residentId;
                                   });
        if (!lostObjective) continue;
        Withdraw(quest);
        ++withdrawn;
    }
    return withdrawn;
}

}  // namespace vantrel
