#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "town/game_date.h"
#include "town/quests/quest.h"

namespace vantrel {

// Receives the sound cue of a quest change ("quest.accept", "quest.complete").
using QuestCueSink = std::function<void(const std::string&)>;

// Every town quest and contract of one game, offers and finished work alike,
// in the order they were added. The game session owns one; other code reaches
// quests through it by id and keeps no pointers into `quests` across
// anything that may add or remove quests. Main thread only.
struct QuestLog {
    static constexpr size_t kMaxQuests = 4096;

    std::vector<Quest> quests;
    uint64_t nextId = 1;  // the id the next added quest gets; only grows

    Quest* Find(uint64_t id) { return FindQuest(quests, id); }
    const Quest* Find(uint64_t id) const { return FindQuest(quests, id); }

    // Ids of the quests in that state, in log order.
    std::vector<uint64_t> QuestIdsInState(QuestState state) const;
    // Ids of active quests with a stage left whose contact is the resident,
    // or whose current stage has an unfinished objective about them.
    std::vector<uint64_t> ActiveQuestsInvolving(uint64_t residentId) const;

    // Gives the quest the next id and appends it; returns that id. 0 (and
    // no change) when the log is full or the id counter is spent.
    uint64_t Add(Quest quest);
    // Offered -> active: accepted now, due 720 game hours later at the same
    // second of the day. False, with no change, for a missing quest, one not
    // offered, a bad time or a deadline past the calendar's end.
    bool Accept(uint64_t id, GameDate now, const QuestCueSink& cue = {});
    // Moves an active quest whose current stage is all done to the next
    // stage. True only when that completed the quest; false also means
    // "moved on a stage" when the stage index rose.
    bool CompleteStage(uint64_t id, const QuestCueSink& cue = {});
    // Fails every active quest whose deadline is not later than now and
    // hands each carried item's instance id to `release` (required), which
    // decides what becomes of the item; the objectives forget it.
    void FailOverdue(GameDate now, const std::function<void(uint64_t itemId)>& release);
    // Withdraws every active quest that still needs the sold item delivered.
    // Returns how many were withdrawn.
    size_t FailForSoldItem(uint64_t itemId);
    // Withdraws every active contract whose giver or contact is the resident,
    // and every active quest with an unfinished objective about them. A town
    // quest outlives its giver. Returns how many were withdrawn.
    size_t WithdrawForLostContact(uint64_t residentId);

    // True when every quest obeys the record's rules; `error` is then
    // emptied. Otherwise `error` reads "Invalid quest state", whatever the
    // rule. Changes nothing else.
    bool Validate(std::string& error) const;

    // The whole log in its current text form, as saved games carry it.
    std::string WriteText() const;
    // Replaces the quests and the next id with those of `text` (any of the
    // three text forms) when it is complete and valid; otherwise returns
    // false and leaves the log exactly as it was. Only validation writes
    // `error`; other failures leave it alone.
    bool ReadText(std::string_view text, std::string& error);

    friend bool operator==(const QuestLog&, const QuestLog&) = default;
};

}  // namespace vantrel
