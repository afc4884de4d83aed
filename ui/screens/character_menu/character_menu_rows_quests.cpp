// The World Map page's quest lists: the tracked quest, the current ones and
// the completed ones.
#include <string_view>

#include "session/game_session.h"
#include "session/quests/quest_journal.h"
#include "ui/screens/character_menu/character_menu_rows.h"

namespace vantrel {

namespace {

// Lines of the journal text meant for development, not for the player.
bool IsDevelopmentLine(std::string_view line) {
    for (const std::string_view prefix : {"QuestID:", "Template:", "Giver NPC:", "Target NPC:"}) {
        if (line.starts_with(prefix)) return true;
    }
    return false;
}

void QuestRow(GameSession& session, uint64_t id, CharacterMenuRows& rows) {
    const Quest* quest = session.quests.Find(id);
    if (quest == nullptr) return;
    std::vector<std::string> details;
    for (std::string& line : QuestJournalText(session, id)) {
        if (!IsDevelopmentLine(line)) details.push_back(std::move(line));
    }
    // The journal text may have changed the log; look the quest up again.
    quest = session.quests.Find(id);
    if (quest == nullptr) return;
    if (!quest->recipientName.empty()) details.push_back("Recipient: " + quest->recipientName);
    if (!quest->recipientBuildingName.empty()) details.push_back("Destination: " + quest->recipientBuildingName);
    for (const QuestStage& stage : quest->stages) {
        if (!stage.text.empty()) details.push_back(stage.text);
    }
    rows.Add(quest->title + " [" + std::string(QuestStateName(quest->state)) + "]", std::move(details), quest->id);
}

}  // namespace

void BuildQuestRows(GameSession& session, const CharacterMenuState& menu, int32_t subPage, CharacterMenuRows& rows) {
    std::vector<uint64_t> ids;
    switch (subPage) {
        case 2: {
            const Quest* tracked = menu.trackedQuestId != 0 ? session.quests.Find(menu.trackedQuestId) : nullptr;
            if (tracked != nullptr && tracked->state == QuestState::Active) ids.push_back(tracked->id);
            break;
        }
        case 3: {
            ids = session.quests.QuestIdsInState(QuestState::Active);
            const std::vector<uint64_t> failed = session.quests.QuestIdsInState(QuestState::Failed);
            ids.insert(ids.end(), failed.begin(), failed.end());
            break;
        }
        case 4: ids = session.quests.QuestIdsInState(QuestState::Completed); break;
        default: return;  // the two maps have no rows
    }
    for (const uint64_t id : ids) QuestRow(session, id, rows);
}

}  // namespace vantrel
