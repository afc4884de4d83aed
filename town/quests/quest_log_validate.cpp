/*
 * Checks a whole log against the rules that loading relies on, without repairing anything. The
 * check descends from the log to each quest, its stages and their objectives, and stops at the
 * first rule broken. The next id and one set of ids seen so far are passed down, so a quest is
 * judged against the log as well as on its own. ReadText runs it on the scratch log before that
 * replaces the live one.
 */
#include <unordered_set>

#include "town/quests/quest_log.h"

namespace vantrel {
namespace {

// Sizes are in bytes, not characters, and the limit itself is allowed. Stage texts are checked in
// QuestValid.
bool TextsFit(const Quest& quest) {
    for (const std::string* text :
         {&quest.templateId, &quest.title, &quest.description, &quest.giverName, &quest.giverBuildingName,
          &quest.recipientName, &quest.recipientBuildingName, &quest.settlementName}) {
        if (text->size() > kMaxQuestTextBytes) return false;
    }
    return true;
}

bool ObjectiveValid(const Quest& quest, size_t stage, const QuestObjective& objective) {
    if (objective.kind > kObjectiveGather) return false;
    if (objective.residentId == 0 || objective.buildingId == 0 || objective.settlementId == 0) return false;
    if (objective.itemId.empty() || objective.itemId.size() > kMaxObjectiveItemIdBytes) return false;
    if (objective.quantity < 1 || objective.quantity > kMaxObjectiveQuantity) return false;
    // Stages before the current one are finished, later ones untouched.
    if (stage < quest.stageIndex && !objective.done) return false;
    // With stageIndex 1 of three stages, stage 0 must be all done, stage 1 may be mixed and stage
    // 2 must have nothing done.
    if (stage > quest.stageIndex && objective.done) return false;
    // An offer is at stage 0, its current stage, so the two checks above would let a finished
    // objective through.
    if (quest.state == QuestState::Offered && objective.done) return false;
    // Only a parcel still on its way may be carried.
    if (objective.carriedItemId != 0 &&
        (objective.kind != kObjectiveDeliver || quest.state != QuestState::Active || objective.done)) {
        return false;
    }
    return true;
}

bool QuestValid(const Quest& quest, uint64_t nextId, std::unordered_set<uint64_t>& seenIds) {
    if (!ContractFieldsValid(quest)) return false;
    // The insertion both records the id and detects a repeat, so each quest must be checked just
    // once per set. Ids must lie below nextId, or a later Add could hand out one already in use.
    if (quest.id == 0 || quest.id >= nextId || !seenIds.insert(quest.id).second) return false;
    if (quest.templateId.empty() || quest.title.empty()) return false;
    if (quest.giverId == 0 || quest.giverBuildingId == 0 || quest.giverSettlementId == 0) return false;
    // The enums are compared as numbers because a loaded value may match no enumerator.
    if (quest.reward > kMaxQuestGold || static_cast<uint32_t>(quest.scope) > 3 ||
        static_cast<uint32_t>(quest.state) > 3) {
        return false;
    }
    if (quest.stages.empty() || quest.stages.size() > kMaxQuestStages) return false;
    if (quest.stageIndex > quest.stages.size()) return false;
    // Works both ways: a completed quest has moved past its last stage, and no other state may
    // stand there.
    if ((quest.stageIndex == quest.stages.size()) != (quest.state == QuestState::Completed)) return false;
    if (!TextsFit(quest)) return false;
    // An offer's dates are not looked at, since Accept is what sets them.
    if (quest.state != QuestState::Offered) {
        if (!quest.acceptedAt.IsValid() || !quest.deadlineAt.IsValid()) return false;
        if (!(quest.acceptedAt < quest.deadlineAt)) return false;
    } else if (quest.stageIndex != 0) {
        return false;
    }
    for (size_t j = 0; j < quest.stages.size(); ++j) {
        const QuestStage& stage = quest.stages[j];
        if (stage.text.size() > kMaxQuestTextBytes) return false;
        if (stage.objectives.empty() || stage.objectives.size() > kMaxStageObjectives) return false;
        for (const QuestObjective& objective : stage.objectives) {
            if (!ObjectiveValid(quest, j, objective)) return false;
        }
    }
    return true;
}

}  // namespace

bool QuestLog::Validate(std::string& error) const {
    bool valid = nextId != 0 && quests.size() <= kMaxQuests;
    std::unordered_set<uint64_t> seenIds;
    // `valid` is part of the loop condition, so the first bad quest ends the scan.
    for (size_t i = 0; valid && i < quests.size(); ++i) valid = QuestValid(quests[i], nextId, seenIds);
    if (!valid) {
        error = "Invalid quest state";
        return false;
    }
    error.clear();
    return true;
}

}  // namespace vantrel
