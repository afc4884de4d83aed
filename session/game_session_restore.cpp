// What the end of building a game brings back or brings forward: the spirit
// ally saved with the game, the once-only bookkeeping of records saved
// before the renewal schedules existed, and the peak skill levels.
#include <algorithm>

#include "session/game_session.h"
#include "town/survival/jail_sentence.h"

namespace vantrel {
namespace {

constexpr double kMigratedScheduleSeconds = 31104000.0;  // a game year ahead
constexpr size_t kMaxDungeonVisits = 16384;

}  // namespace

void GameSession::RestoreSavedAlly() {
    if (!refinement.migrated) {
        // Records saved before renewals were scheduled: what the player has
        // seen stays as it is for a year from now.
        const double now = AbsoluteGameTime();
        for (const auto& [id, container] : containers) {
            if (container.kind == kContainerChest) refinement.chestRenewal[id] = {now + kMigratedScheduleSeconds, 0};
            if (container.kind != kContainerChest && container.kind != kContainerCorpse) continue;
            for (const InventoryEntry& entry : container.contents) {
                if (const ItemInstance* item = itemStore.Find(entry.id))
                    refinement.storedQuantities[entry.id] = item->quantity;
            }
        }
        for (const auto& [key, state] : creatureStates) {
            if (state.dungeonId == 0) continue;
            if (refinement.dungeonVisits.size() >= kMaxDungeonVisits &&
                refinement.dungeonVisits.count(state.dungeonId) == 0)
                continue;
            refinement.dungeonVisits[state.dungeonId] = {now, 0};
        }
        refinement.migrated = true;
    }

    RaisePeakSkillLevels(profile.skills, refinement.jail.peakSkillLevels, JailCases::kMaxPeakSkills);

    if (refinement.allySeconds > 0.0f &&
        !SummonAlliedWolf(refinement.allyStrength, refinement.allySeconds)) {
        refinement.allySeconds = 0.0f;
        combatMessage = "Saved ally dismissed: no safe space. Daily cooldown unchanged.";
        combatMessageTime = 5.0f;
    }
    TickEffectEndTimers(0.0);
    PlacePrisonBed();
}

}  // namespace vantrel
