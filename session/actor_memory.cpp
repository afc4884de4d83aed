#include "session/actor_memory.h"

#include <algorithm>

namespace vantrel {

void RememberLimitedAttacks(FactionStanding& standing, uint64_t key, int32_t attacksLeft) {
    if (key == 0 || attacksLeft == kFreshLimitedAttacks) return;
    auto& attacks = standing.actorLimitedAttacks;
    // A full map takes no new actor: past its limit the standing, and with
    // it the whole game, could no longer be saved.
    if (attacks.size() >= FactionStanding::kMaxActorStates && attacks.count(key) == 0) return;
    attacks[key] = static_cast<uint32_t>(std::clamp<int32_t>(attacksLeft, 0, kFreshLimitedAttacks));
}

}  // namespace vantrel
