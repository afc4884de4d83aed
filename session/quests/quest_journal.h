#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vantrel {

class GameSession;

// The lines the journal and the offer screen show for one quest, in display
// order: title, state, giver, instruction, reward, contract progress,
// faction, dates and time left, the current stage's counts and targets, and
// the ids. "No quests in this section." alone for an unknown id. Reads only.
std::vector<std::string> QuestJournalText(GameSession& session, uint64_t questId);

// "Time remaining: D days, H hours, M minutes" until `deadline` from `now`;
// all 0 once it has passed.
std::string TimeRemainingText(int64_t nowDay, uint32_t nowSecond, int64_t deadlineDay, uint32_t deadlineSecond);

}  // namespace vantrel
