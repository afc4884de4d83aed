#pragma once

#include <cstddef>
#include <cstdint>
#include <map>

namespace vantrel {

enum class JailCaseState : int32_t {
    Demanded = 1,  // an offence is on record; the faction's guards demand arrest
    Resisted = 2,  // the player resisted or walked away; the faction is hostile
    Jailed = 3,    // held in the cell
    Escaped = 4,   // left the cell; the faction is hostile
};

// The player's crime case with one faction (the faction id is its key).
struct JailCase {
    static constexpr int32_t kMaxOffences = 3;
    static constexpr uint32_t kFinePerOffence = 50;

    JailCaseState state = JailCaseState::Demanded;
    int32_t offences = 1;  // 1 to 3: the fine is 50 gold and the sentence one year per offence
    uint64_t castle = 0;   // building id of the castle holding the cell; 0 until jailed
    uint64_t serial = 0;   // never 0 once opened; seeds which skills decay in jail

    friend bool operator==(const JailCase&, const JailCase&) = default;
};

// The crime cases of the game session and what goes with them. Everything
// but the pending arrest demand travels in the saved game.
struct JailCases {
    static constexpr size_t kMaxCases = 10;
    static constexpr size_t kMaxPeakSkills = 21;

    std::map<uint64_t, JailCase> cases;           // faction id -> case
    uint64_t nextCaseSerial = 1;                  // raised by one for every case opened
    uint64_t pendingArrestCase = 0;               // faction whose arrest demand is open; 0 none; not saved
    std::map<uint16_t, int32_t> peakSkillLevels;  // skill id -> highest level reached, 1 to 100

    // The player struck a person of the faction: a first strike opens a
    // demanded case while fewer than 10 cases exist; further strikes add an
    // offence (up to 3) and turn a jailed player into a resisting one.
    void NoteStrike(uint64_t factionId);
    // Gold the open arrest demand asks: offences x 50; 0 without a demand or
    // when its case is gone.
    uint32_t PendingFine() const;
    // The arrest demand closed without an answer: a still-demanded case
    // counts as resisted. The demand is cleared either way.
    void DismissArrestDemand();
    // Whether the player's case with the faction makes it hostile (resisted
    // or escaped). Never for faction 0.
    bool HasHostileCase(uint64_t factionId) const;

    friend bool operator==(const JailCases&, const JailCases&) = default;
};

}  // namespace vantrel
