/*
 * Builds the text lines that describe one quest from its log entry, the session's kill records and
 * item counts, the settlement world's organisations and the current clock. QuestJournalText looks
 * the quest up once, then appends lines in display order, and the quest's kind, state and stage
 * decide which optional lines appear. Stored dates go through ClockAt to be formatted, and an
 * active quest's deadline goes through TimeRemainingText, which works on plain day and second
 * numbers.
 */
#include "session/quests/quest_journal.h"

#include "rules/items/item_registry.h"
#include "session/game_session.h"
#include "sites/settlement/generation/settlement_world_build.h"
#include "sites/settlement/settlement_world.h"
#include "worldgen/history/world_date.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {
namespace {

// Stored quest dates are GameDate while FormatWorldDate is given a GameClock, so only day and
// second are carried over and the clock's other members, if any, keep their defaults.
GameClock ClockAt(const GameDate& date) {
    GameClock clock;
    clock.day = date.day;
    clock.second = date.second;
    return clock;
}

}  // namespace

std::string TimeRemainingText(int64_t nowDay, uint32_t nowSecond, int64_t deadlineDay, uint32_t deadlineSecond) {
    // Both seconds are widened to signed before subtracting, since an unsigned difference would
    // wrap when the deadline's time of day is earlier than now.
    int64_t seconds = static_cast<int64_t>(deadlineSecond) - static_cast<int64_t>(nowSecond);
    // Borrows a day when the seconds are negative. From day 10, second 80000 to day 12, second
    // 1000 the difference is -79000, so days is 2 - 1 = 1 and seconds becomes 7400: 1 day, 2
    // hours, 3 minutes.
    int64_t days = deadlineDay - nowDay - (seconds < 0 ? 1 : 0);
    // A deadline earlier on the same day also lands here, because the borrow makes days -1.
    if (days < 0) {
        days = 0;
        seconds = 0;
    } else if (seconds < 0) {
        seconds += kSecondsPerDay;
    }
    return "Time remaining: " + std::to_string(days) + " days, " + std::to_string(seconds / 3600) + " hours, " +
           std::to_string((seconds % 3600) / 60) + " minutes";
}

std::vector<std::string> QuestJournalText(GameSession& session, uint64_t questId) {
    const Quest* found = session.quests.Find(questId);
    if (found == nullptr) return {"No quests in this section."};
    // Works on a copy, so the lines don't depend on the log's entry staying in place during the
    // session calls below.
    const Quest quest = *found;
    std::vector<std::string> lines = {
        quest.title,
        std::string(QuestStateName(quest.state)),
        "Given by: " + quest.giverName,
        quest.giverBuildingName,
        "Settlement: " + quest.settlementName,
        session.DeliveryObjectiveText(questId),
        "Reward: " + std::to_string(quest.reward) + " Gold",
    };
    if (quest.kind != kContractTownQuest) {
        lines.push_back(quest.outcome);
        if (!quest.designatedCreatures.empty()) {
            size_t cleared = 0;
            // Progress is counted afresh from the session's kill records on each call; the quest
            // itself holds only the keys.
            for (uint64_t key : quest.designatedCreatures) cleared += session.IsRecordedKilled(key) ? 1 : 0;
            lines.push_back("Threats cleared: " + std::to_string(cleared) + " / " +
                            std::to_string(quest.designatedCreatures.size()));
        }
        if (quest.kind == kContractGuildFort) {
            lines.push_back("Rate: " + std::to_string(quest.proofPay) +
                            " gold per unpaid insignia. Paid: " + std::to_string(quest.proofPaid) + " gold.");
        }
        if (quest.kind == kContractGuildBasement) {
            lines.push_back(quest.residentThanked ? "Resident thanked you. Return to the guild."
                                                  : "Speak to the resident after the kill, then return here.");
        }
        if (quest.kind == kContractGuildResearch) {
            lines.push_back(quest.objectIssued ? "Papers issued: return the original papers."
                                               : "Meet the named tavern contact to obtain the papers.");
        }
    }
    if (quest.factionId != 0) {
        // The faction line is left out when there is no settlement world or it has no organisation
        // with this id.
        const SettlementWorld* settlements = SettlementWorldOf(session.GetMacroWorld());
        if (settlements != nullptr) {
            if (const auto faction = settlements->organisations.find(quest.factionId);
                faction != settlements->organisations.end()) {
                lines.push_back("Faction: " + faction->second.name);
            }
        }
    }
    // An offer has not been accepted, so it gets a fixed sentence instead of dates; other states
    // show both dates, and only an active quest a countdown.
    if (quest.state == QuestState::Offered) {
        lines.push_back("Deadline: 30 in-game days after acceptance");
    } else {
        lines.push_back("Accepted: " + FormatWorldDate(session.seed, ClockAt(quest.acceptedAt)));
        lines.push_back("Deadline: " + FormatWorldDate(session.seed, ClockAt(quest.deadlineAt)));
        if (quest.state == QuestState::Active) {
            lines.push_back(TimeRemainingText(session.clock.day, session.clock.second, quest.deadlineAt.day,
                                              quest.deadlineAt.second));
        }
    }
    // The bounds check keeps a stage index at or past the end from reading outside the stages;
    // such a quest lists no objectives.
    if (quest.state != QuestState::Failed && quest.stageIndex < quest.stages.size()) {
        for (const QuestObjective& objective : quest.stages[quest.stageIndex].objectives) {
            // An item missing from the registry is shown by its raw id.
            const ItemDefinition* item = session.itemRegistry.Find(objective.itemId);
            lines.push_back((item != nullptr ? item->name : objective.itemId) + ": " +
                            std::to_string(session.ObjectiveItemCount(objective)) + " / " +
                            std::to_string(objective.quantity));
            lines.push_back("Target NPC: " + std::to_string(objective.residentId) +
                            "  Building: " + std::to_string(objective.buildingId));
        }
    }
    lines.push_back("QuestID: " + std::to_string(quest.id) + "  Stage: " + std::to_string(quest.stageIndex));
    lines.push_back("Template: " + quest.templateId);
    lines.push_back("Giver NPC: " + std::to_string(quest.giverId) +
                    "  Settlement: " + std::to_string(quest.giverSettlementId));
    return lines;
}

}  // namespace vantrel
