/*
 * Keeps the player's crime record with each faction: strikes open or worsen a case, and the fine,
 * the dismissal and the hostility check read it back. The open arrest demand is held only as a
 * faction id, so each use looks the case up again and copes with finding none.
 */
#include "town/survival/jail_cases.h"

#include <algorithm>

namespace vantrel {

void JailCases::NoteStrike(uint64_t factionId) {
    const auto it = cases.find(factionId);
    if (it == cases.end()) {
        if (cases.size() >= kMaxCases) return;
        cases.emplace(factionId, JailCase{JailCaseState::Demanded, 1, 0, nextCaseSerial++});
        return;
    }
    JailCase& existing = it->second;
    existing.offences = std::min(existing.offences + 1, JailCase::kMaxOffences);
    // A demanded, resisted or escaped case keeps its state; a jailed one becomes resisted, so
    // HasHostileCase starts to answer true.
    if (existing.state == JailCaseState::Jailed) existing.state = JailCaseState::Resisted;
}

uint32_t JailCases::PendingFine() const {
    if (pendingArrestCase == 0) return 0;
    const auto it = cases.find(pendingArrestCase);
    if (it == cases.end()) return 0;
    return static_cast<uint32_t>(it->second.offences) * JailCase::kFinePerOffence;
}

void JailCases::DismissArrestDemand() {
    if (pendingArrestCase != 0) {
        const auto it = cases.find(pendingArrestCase);
        if (it != cases.end() && it->second.state == JailCaseState::Demanded) {
            it->second.state = JailCaseState::Resisted;
        }
    }
    pendingArrestCase = 0;
}

bool JailCases::HasHostileCase(uint64_t factionId) const {
    if (factionId == 0) return false;
    const auto it = cases.find(factionId);
    return it != cases.end() &&
           (it->second.state == JailCaseState::Resisted || it->second.state == JailCaseState::Escaped);
}

}  // namespace vantrel
